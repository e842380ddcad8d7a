/*
 * Test hooks that reach the software device's state through D3DDeviceAccess: one sets its texture
 * size limit, one reads its draw counters; null arguments give D3DERR_INVALIDCALL.
 */
#include "platform/testing/device_test_hooks.h"

#include "platform/internal/d3d_device_state.h"

HRESULT LimitMaxTextureSize(IDirect3DDevice8* device, UINT size) {
    // Rejecting 0 and sizes above the default keeps the limit between 1 and
    // DEFAULT_MAX_TEXTURE_SIZE.
    if (device == nullptr || size == 0 || size > DEFAULT_MAX_TEXTURE_SIZE) {
        return D3DERR_INVALIDCALL;
    }
    D3DDeviceAccess::State(device)->maxTextureSize = size;
    return S_OK;
}

HRESULT GetDrawPrimitiveCounts(IDirect3DDevice8* device, UINT* calls, UINT* lastPrimitiveCount) {
    if (device == nullptr || calls == nullptr || lastPrimitiveCount == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    const D3DDeviceState* state = D3DDeviceAccess::State(device);
    *calls = state->drawPrimitiveCalls;
    *lastPrimitiveCount = state->lastPrimitiveCount;
    return S_OK;
}
