// libFuzzer target for the PNG reader behind LoadImageA (our walk over the
// chunks, then the stb reader): any input must either decode to a consistent
// picture or be refused with a one-line reason, never crash, touch memory it
// does not own, or unpack image data far past what its header declares.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/internal/png_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DecodedBmp decoded;
    std::string error;
    if (!DecodePng(data, size, decoded, error)) {
        if (error.empty() || !decoded.pixels.empty()) {
            std::abort();
        }
        // The reason is one line of printable text, whatever the file held.
        for (char c : error) {
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                std::abort();
            }
        }
        return 0;
    }
    if (decoded.width < 1 || decoded.height < 1 || decoded.width > BMP_MAX_SIDE ||
        decoded.height > BMP_MAX_SIDE ||
        static_cast<size_t>(decoded.width) * decoded.height > BMP_MAX_PIXELS ||
        decoded.pixels.size() != static_cast<size_t>(decoded.width) * decoded.height) {
        std::abort();
    }
    // Reading every pixel lets the address checker vouch for the whole buffer;
    // the unused top byte must always be clear.
    DWORD seen = 0;
    for (DWORD pixel : decoded.pixels) {
        seen |= pixel;
    }
    if ((seen & 0xFF000000) != 0) {
        std::abort();
    }
    return 0;
}
