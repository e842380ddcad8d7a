// State blocks: a block remembers which states were set while it was
// recorded. Capturing reads the device's current values of exactly those
// states into it; applying sets them on the device, stage textures included.

#include "platform/internal/d3d_device_state.h"

namespace {

// Copies the flagged states from one set of values to another.
void CopyFlagged(const D3DStateBlock& flags, const D3DStateValues& from, D3DStateValues* to) {
    for (DWORD state = 0; state < D3DRS_STATE_COUNT; ++state) {
        if (flags.renderSet[state]) {
            to->render[state] = from.render[state];
        }
    }
    for (DWORD stage = 0; stage < D3D_TEXTURE_STAGES; ++stage) {
        for (DWORD state = 0; state < D3DTSS_STATE_COUNT; ++state) {
            if (flags.stageSet[stage][state]) {
                to->stage[stage][state] = from.stage[stage][state];
            }
        }
        if (flags.textureSet[stage]) {
            // HoldTexture adds a reference to the incoming texture and releases the one the slot
            // held, so each block and the device own their own texture references.
            HoldTexture(&to->texture[stage], from.texture[stage]);
        }
    }
}

D3DStateBlock* FindBlock(D3DDeviceState* state, DWORD token) {
    // Tokens count from 1: token N names blocks[N-1], and 0 or anything past the end finds null. A
    // deleted block leaves an empty slot, so its token also finds null.
    if (token == 0 || token > state->blocks.size()) {
        return nullptr;
    }
    return state->blocks[token - 1].get();
}

} // namespace

HRESULT IDirect3DDevice8::BeginStateBlock() {
    if (state_->recording) {
        return D3DERR_INVALIDCALL;
    }
    // A non-null recording block is what puts the device in recording mode. The setters check it,
    // and capture, apply and delete refuse to run while it exists.
    state_->recording = std::make_unique<D3DStateBlock>();
    return S_OK;
}

HRESULT IDirect3DDevice8::EndStateBlock(DWORD* token) {
    if (!state_->recording || token == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    state_->blocks.push_back(std::move(state_->recording));
    *token = static_cast<DWORD>(state_->blocks.size());
    return S_OK;
}

HRESULT IDirect3DDevice8::CaptureStateBlock(DWORD token) {
    D3DStateBlock* block = FindBlock(state_, token);
    if (block == nullptr || state_->recording) {
        return D3DERR_INVALIDCALL;
    }
    // Only the states flagged while recording are read, so the block's other values stay as they
    // are.
    CopyFlagged(*block, state_->current, &block->values);
    return S_OK;
}

HRESULT IDirect3DDevice8::ApplyStateBlock(DWORD token) {
    D3DStateBlock* block = FindBlock(state_, token);
    if (block == nullptr || state_->recording) {
        return D3DERR_INVALIDCALL;
    }
    CopyFlagged(*block, block->values, &state_->current);
    // Applying changes the device's current values, so the raster summary must be rebuilt.
    // RefreshRasterState does that and clears the flag.
    state_->rasterStale = true;
    return S_OK;
}

HRESULT IDirect3DDevice8::DeleteStateBlock(DWORD token) {
    D3DStateBlock* block = FindBlock(state_, token);
    if (block == nullptr || state_->recording) {
        return D3DERR_INVALIDCALL;
    }
    // The block's texture references are released before it is dropped. Slots that hold null are
    // skipped by HoldTexture.
    for (IDirect3DTexture8*& texture : block->values.texture) {
        HoldTexture(&texture, nullptr);
    }
    state_->blocks[token - 1].reset();
    return S_OK;
}
