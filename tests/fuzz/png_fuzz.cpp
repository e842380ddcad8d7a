// libFuzzer target for the PNG reader behind LoadImageA (our walk over the
// chunks, then the stb reader): any input must either decode to a consistent
// picture or be refused with a one-line reason, never crash, touch memory it
// does not own, or unpack image data far past what its header declares.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "decoded_picture_check.h"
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
    CheckDecodedPicture(decoded, BMP_MAX_PIXELS);
    return 0;
}
