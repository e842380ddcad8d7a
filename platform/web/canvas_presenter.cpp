#include "platform/web/canvas_presenter.h"

#include <emscripten.h>

// Draws width x height RGBA pixels at the canvas's top-left corner, and tells
// the page a frame was presented.
// The body is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, PutCanvasPixels, (const void* rgba, int width, int height), {
    const canvas = Module['canvas'];
    const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    canvas.getContext('2d').putImageData(new ImageData(pixels, width, height), 0, 0);
    if (Module['onFrame']) {
        Module['onFrame']();
    }
});
// clang-format on

void CanvasPresenter::Show(const void* pixels, UINT width, UINT height, UINT pitch) {
    // X8R8G8B8 words (0x00RRGGBB) become R, G, B, opaque A bytes.
    rgba_.resize(size_t{width} * height);
    for (UINT y = 0; y < height; y++) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const BYTE*>(pixels) + size_t{y} * pitch);
        uint32_t* out = rgba_.data() + size_t{y} * width;
        for (UINT x = 0; x < width; x++) {
            const uint32_t p = row[x];
            out[x] = 0xFF000000u | ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
        }
    }
    PutCanvasPixels(rgba_.data(), static_cast<int>(width), static_cast<int>(height));
}
