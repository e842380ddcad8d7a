/*
 * FrameCapture registers itself as the fallback presenter while it lives and unregisters on
 * destruction, so each present of a device without a presenter of its own lands in Show. Frame and
 * TextLine empty the pixel buffer, draw, and read what Show copied in during the present. A buffer
 * still empty afterwards means nothing of frame size was presented, and both then throw.
 */
#include "tools/frame_capture.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "globals/platform_objects.h"
#include "globals/settings.h"
#include "render/render.h"
#include "render/text_font.h"

FrameCapture::FrameCapture() {
    SetFallbackPresenter(this);
    SetPointAndLineVertices();
}

FrameCapture::~FrameCapture() {
    SetFallbackPresenter(nullptr);
}

void FrameCapture::Show(const void* pixels, UINT width, UINT height, UINT pitch) {
    // A present of any other size is ignored and leaves the buffer empty, which makes Frame or
    // TextLine throw.
    if (width != FRAME_WIDTH || height != FRAME_HEIGHT) {
        return;
    }
    pixels_.resize(size_t(width) * height);
    // Copied row by row because the source pitch can be wider than width * 4 bytes.
    for (UINT y = 0; y < height; y++) {
        std::memcpy(&pixels_[size_t(y) * width],
                    static_cast<const BYTE*>(pixels) + size_t(y) * pitch,
                    size_t(width) * sizeof(uint32_t));
    }
}

const std::vector<uint32_t>& FrameCapture::Frame() {
    pixels_.clear();
    RenderWithoutSearch();
    if (pixels_.empty()) {
        throw std::runtime_error("the frame was not presented");
    }
    return pixels_;
}

const std::vector<uint32_t>& FrameCapture::TextLine(const std::string& text) {
    pixels_.clear();
    D3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00000000, 0.0f, 0);
    D3DDevice->BeginScene();
    D3DDevice->SetVertexShader(SCREEN_VERTEX_FVF);
    // The text is cut at TEXT_BUFFER_SIZE; without an overlay font the frame stays black.
    std::snprintf(TextBuffer, TEXT_BUFFER_SIZE, "%s", text.c_str());
    if (OverlayFont != nullptr) {
        OverlayFont->DrawString(4.0f, 2.0f, 0xFFFFFFFF, TextBuffer);
    }
    D3DDevice->Present(nullptr, nullptr, nullptr, nullptr);
    D3DDevice->EndScene();
    if (pixels_.empty()) {
        throw std::runtime_error("the frame was not presented");
    }
    return pixels_;
}
