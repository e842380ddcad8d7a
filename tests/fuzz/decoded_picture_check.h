#pragma once
// What every picture decoder's fuzz target asks of a decoded picture: sides
// within the caps, one pixel word for each pixel, and every word read (so that
// the address checker vouches for the whole buffer) with the unused top byte
// clear. Any fault aborts, which libFuzzer reports as a crash.

#include <cstddef>
#include <cstdlib>

#include "platform/internal/bmp_decode.h"

inline void CheckDecodedPicture(const DecodedBmp& decoded, size_t maxPixels) {
    if (decoded.width < 1 || decoded.height < 1 || decoded.width > BMP_MAX_SIDE ||
        decoded.height > BMP_MAX_SIDE ||
        static_cast<size_t>(decoded.width) * decoded.height > maxPixels ||
        decoded.pixels.size() != static_cast<size_t>(decoded.width) * decoded.height) {
        std::abort();
    }
    DWORD seen = 0;
    for (DWORD pixel : decoded.pixels) {
        seen |= pixel;
    }
    if ((seen & 0xFF000000) != 0) {
        std::abort();
    }
}
