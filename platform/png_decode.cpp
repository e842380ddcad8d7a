// PNG map pictures through the stb reader (compiled in platform/stb_impl.cpp).

#include "platform/internal/png_decode.h"

#include <stb_image.h>

#include <climits>
#include <cstdint>
#include <cstring>

namespace {

// Any non-zero 16-bit value stays non-zero: only exact black is free ground.
uint32_t Narrow(uint16_t value) {
    const uint32_t high = value >> 8;
    return high == 0 && value != 0 ? 1 : high;
}

} // namespace

bool LooksLikePng(const void* data, size_t size) {
    static const unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return size >= sizeof SIGNATURE && std::memcmp(data, SIGNATURE, sizeof SIGNATURE) == 0;
}

bool DecodePng(const void* data, size_t size, DecodedBmp& result, std::string& error) {
    result = DecodedBmp{};
    if (size > INT_MAX) {
        error = "PNG file too large";
        return false;
    }
    const auto* bytes = static_cast<const stbi_uc*>(data);
    const int length = static_cast<int>(size);
    int w = 0;
    int h = 0;
    int channels = 0;
    if (stbi_info_from_memory(bytes, length, &w, &h, &channels) == 0) {
        error = std::string("unreadable PNG header (") + stbi_failure_reason() + ")";
        return false;
    }
    if (w < 1 || h < 1 || w > BMP_MAX_SIDE || h > BMP_MAX_SIDE ||
        uint64_t(w) * uint64_t(h) > BMP_MAX_PIXELS) {
        error = "PNG too large";
        return false;
    }
    std::vector<DWORD> pixels(size_t(w) * size_t(h));
    if (stbi_is_16_bit_from_memory(bytes, length) != 0) {
        stbi_us* rgb = stbi_load_16_from_memory(bytes, length, &w, &h, &channels, 3);
        if (rgb == nullptr) {
            error = std::string("corrupt PNG (") + stbi_failure_reason() + ")";
            return false;
        }
        const stbi_us* in = rgb;
        for (DWORD& pixel : pixels) {
            pixel = (Narrow(in[0]) << 16) | (Narrow(in[1]) << 8) | Narrow(in[2]);
            in += 3;
        }
        stbi_image_free(rgb);
    } else {
        stbi_uc* rgb = stbi_load_from_memory(bytes, length, &w, &h, &channels, 3);
        if (rgb == nullptr) {
            error = std::string("corrupt PNG (") + stbi_failure_reason() + ")";
            return false;
        }
        const stbi_uc* in = rgb;
        for (DWORD& pixel : pixels) {
            pixel = (DWORD(in[0]) << 16) | (DWORD(in[1]) << 8) | in[2];
            in += 3;
        }
        stbi_image_free(rgb);
    }
    result.width = w;
    result.height = h;
    result.pixels = std::move(pixels);
    return true;
}
