// libFuzzer target for the BMP decoder behind LoadImageA: any input must either
// decode to a consistent picture or be refused with a reason, never crash or
// touch memory it does not own.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "decoded_picture_check.h"
#include "platform/internal/bmp_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DecodedBmp decoded;
    std::string error;
    if (!DecodeBmp(data, size, decoded, error)) {
        if (error.empty() || !decoded.pixels.empty()) {
            std::abort();
        }
        return 0;
    }
    CheckDecodedPicture(decoded, SIZE_MAX);
    return 0;
}
