// Grid map files as pictures: each map cell k x k pixels, so the map fills as
// much of the 800 x 600 grid as whole cells allow and, at cell size k, each
// map cell is one grid cell.

#include "platform/internal/grid_map_decode.h"

#include <algorithm>

#include "platform/grid_map.h"

bool DecodeGridMap(const void* data, size_t size, DecodedBmp& result, UINT& cellSize,
                   std::string& error) {
    result = DecodedBmp{};
    GridMap map;
    if (!ParseGridMap(std::string_view(static_cast<const char*>(data), size), map, error)) {
        error = "grid map " + error;
        return false;
    }
    const uint32_t k = GridMapCellSize(map.width, map.height);
    const uint64_t width = uint64_t(map.width) * k;
    const uint64_t height = uint64_t(map.height) * k;
    if (width * height > BMP_MAX_PIXELS) {
        error = "grid map too large (" + std::to_string(map.width) + " x " +
                std::to_string(map.height) + " cells; at most 8388608)";
        return false;
    }
    result.width = static_cast<LONG>(width);
    result.height = static_cast<LONG>(height);
    result.pixels.resize(size_t(width * height));
    for (uint32_t y = 0; y < map.height; y++) {
        DWORD* top = result.pixels.data() + size_t(y) * k * width;
        for (uint32_t x = 0; x < map.width; x++) {
            const DWORD colour = GridMapCellColour(map.terrain[size_t(y) * map.width + x]);
            std::fill_n(top + size_t(x) * k, k, colour);
        }
        for (uint32_t row = 1; row < k; row++) {
            std::copy_n(top, width, top + size_t(row) * width);
        }
    }
    cellSize = k;
    return true;
}
