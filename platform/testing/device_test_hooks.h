#pragma once
// Hooks into the software device for tests only; the program never calls them.

#include "platform/direct3d.h"

// Lowers the largest texture size the device reports and accepts, so a test
// can stand in for a smaller device. D3DERR_INVALIDCALL for 0 or a size above
// the device's own limit.
HRESULT LimitMaxTextureSize(IDirect3DDevice8* device, UINT size);
// The number of DrawPrimitive calls that drew, and the primitive count of the
// latest, so a test can see how a caller batches its drawing.
HRESULT GetDrawPrimitiveCounts(IDirect3DDevice8* device, UINT* calls, UINT* lastPrimitiveCount);
