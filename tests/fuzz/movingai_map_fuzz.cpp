// libFuzzer target for the grid map reader: any text must either parse into a
// consistent map or be refused with a MapFormatError. A map that parses must
// survive being written out and read again, and its bitmap must decode to
// black exactly on the passable cells. Any other exception escapes and is
// reported as a crash.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/internal/bmp_decode.h"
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
    std::vector<uint8_t> file = MovingAiMapBitmap(map);
    DecodedBmp picture;
    std::string error;
    if (!DecodeBmp(file.data(), file.size(), picture, error) ||
        picture.width != static_cast<LONG>(map.width) ||
        picture.height != static_cast<LONG>(map.height)) {
        std::abort();
    }
    for (size_t i = 0; i < map.blocked.size(); i++) {
        if ((picture.pixels[i] == 0) == map.blocked[i]) {
            std::abort();
        }
    }
    return 0;
}
