// PNG files through the stb reader and writer (compiled in platform/stb_impl.cpp),
// with the file input and output done here so a failed read or write is seen.

#include "platform/png_file.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <climits>
#include <cstdio>
#include <cstring>

namespace {

// Write callback for the stb encoder: it receives the vector as context and appends each piece the
// encoder hands it, so the vector ends up holding the whole file.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<BYTE>*>(context);
    const auto* bytes = static_cast<const BYTE*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

bool WriteFile(const char* path, const std::vector<BYTE>& bytes) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        return false;
    }
    // The result of fwrite is taken first, and fflush and fclose are still checked, because an
    // error buffered until flush or close would otherwise go unseen; fclose runs whatever happened
    // before it.
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    written = std::fflush(file) == 0 && written;
    return std::fclose(file) == 0 && written;
}

bool ReadFile(const char* path, std::vector<BYTE>& bytes) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    BYTE chunk[65536];
    size_t got = 0;
    // Reads in 64 KiB pieces until fread returns 0; ferror then tells a clean end of file from a
    // failed read.
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    bool read = std::ferror(file) == 0;
    return std::fclose(file) == 0 && read;
}

} // namespace

bool EncodePixelsPng(const void* pixels, UINT width, UINT height, UINT pitch,
                     std::vector<BYTE>& encoded) {
    // The encoder works in int: its filtered rows, a filter byte and three
    // bytes a pixel each, and what it makes of them must fit with room.
    if (pixels == nullptr || width == 0 || height == 0 || width > INT_MAX / 4 ||
        pitch < width * 4 ||
        (uint64_t(width) * 3 + 1) * height > static_cast<uint64_t>(INT_MAX / 2)) {
        // Example: 1000 x 1000 needs (3 * 1000 + 1) * 1000 = 3,001,000 bytes, well under INT_MAX /
        // 2; the width bound also keeps width * 4 from wrapping in the pitch check.
        return false;
    }
    // X8R8G8B8 words, 0x00RRGGBB, become opaque RGB bytes.
    std::vector<BYTE> rgb(static_cast<size_t>(width) * height * 3);
    for (UINT y = 0; y < height; ++y) {
        // Source rows start pitch bytes apart, so any padding past width * 4 is skipped; output
        // rows are packed at width * 3.
        const BYTE* row = static_cast<const BYTE*>(pixels) + static_cast<size_t>(y) * pitch;
        BYTE* out = rgb.data() + static_cast<size_t>(y) * width * 3;
        for (UINT x = 0; x < width; ++x) {
            uint32_t pixel;
            // memcpy reads the word without assuming it is aligned, since pitch need not be a
            // multiple of 4.
            std::memcpy(&pixel, row + static_cast<size_t>(x) * 4, sizeof pixel);
            *out++ = static_cast<BYTE>(pixel >> 16);
            *out++ = static_cast<BYTE>(pixel >> 8);
            *out++ = static_cast<BYTE>(pixel);
        }
    }
    // Cleared first because AppendBytes only appends; the stride passed is the packed width * 3.
    encoded.clear();
    return stbi_write_png_to_func(AppendBytes, &encoded, static_cast<int>(width),
                                  static_cast<int>(height), 3, rgb.data(),
                                  static_cast<int>(width * 3)) != 0;
}

bool WritePixelsPng(const void* pixels, UINT width, UINT height, UINT pitch, const char* path) {
    std::vector<BYTE> encoded;
    // Short-circuits: nothing is encoded for a null path, and no file is opened when encoding
    // fails.
    return path != nullptr && EncodePixelsPng(pixels, width, height, pitch, encoded) &&
           WriteFile(path, encoded);
}

bool WriteSurfacePng(IDirect3DSurface8* surface, const char* path) {
    D3DSURFACE_DESC desc{};
    if (surface == nullptr || path == nullptr || FAILED(surface->GetDesc(&desc)) ||
        desc.Format != D3DFMT_X8R8G8B8) {
        return false;
    }
    D3DLOCKED_RECT locked{};
    if (FAILED(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
        return false;
    }
    bool written = WritePixelsPng(locked.pBits, desc.Width, desc.Height,
                                  static_cast<UINT>(locked.Pitch), path);
    // Unlocked whether or not the write worked, so the surface is never left locked.
    surface->UnlockRect();
    return written;
}

bool ReadPngPixels(const char* path, std::vector<uint32_t>& pixels, UINT& width, UINT& height) {
    std::vector<BYTE> file;
    // An empty file or one over INT_MAX bytes is refused before the reader, which takes an int
    // length.
    if (path == nullptr || !ReadFile(path, file) || file.empty() || file.size() > INT_MAX) {
        return false;
    }
    int w = 0;
    int h = 0;
    int channels = 0;
    // Asking for 3 components gets RGB whatever the file holds; channels receives the file's own
    // count and is not used.
    stbi_uc* rgb =
        stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &channels, 3);
    if (rgb == nullptr) {
        return false;
    }
    std::vector<uint32_t> read(static_cast<size_t>(w) * static_cast<size_t>(h));
    const stbi_uc* in = rgb;
    for (uint32_t& pixel : read) {
        pixel = (static_cast<uint32_t>(in[0]) << 16) | (static_cast<uint32_t>(in[1]) << 8) | in[2];
        in += 3;
    }
    stbi_image_free(rgb);
    width = static_cast<UINT>(w);
    height = static_cast<UINT>(h);
    // The outputs are assigned only after a successful decode, so a failure leaves them as they
    // were.
    pixels = std::move(read);
    return true;
}
