// libFuzzer target for the grid map reader: any text must either parse into a
// consistent map or be refused with a MapFormatError. A map that parses must
// survive being written out and read again, and its picture must be black
// exactly on the passable cells, k x k pixels each. Any other exception escapes and is
// reported as a crash.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/internal/grid_map_decode.h"
#include "tools/movingai_map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GridMap map;
    try {
        map = ParseMovingAiMap(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const MapFormatError& error) {
        if (std::string(error.what()).rfind("line ", 0) != 0) {
            std::abort();
        }
        return 0;
    }
    if (map.width < 1 || map.height < 1 ||
        map.blocked.size() != static_cast<size_t>(map.width) * map.height) {
        std::abort();
    }
    if (ParseMovingAiMap(FormatMovingAiMap(map)).blocked != map.blocked) {
        std::abort();
    }
    DecodedBmp picture;
    UINT k = 0;
    std::string error;
    if (!DecodeGridMap(data, size, picture, k, error)) {
        // Only a picture over the pixel cap is refused after a good parse.
        if (uint64_t(map.width) * map.height <= BMP_MAX_PIXELS) {
            std::abort();
        }
        return 0;
    }
    if (k != GridMapCellSize(map.width, map.height) ||
        picture.width != static_cast<LONG>(map.width * k) ||
        picture.height != static_cast<LONG>(map.height * k)) {
        std::abort();
    }
    for (uint32_t y = 0; y < map.height * k; y++) {
        for (uint32_t x = 0; x < map.width * k; x++) {
            if ((picture.pixels[size_t(y) * picture.width + x] == 0) == map.Blocked(x / k, y / k)) {
                std::abort();
            }
        }
    }
    return 0;
}
