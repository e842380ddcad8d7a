#include "tools/movingai_map.h"

GridMap ParseMovingAiMap(const std::string& text) {
    GridMap map;
    std::string error;
    if (!ParseGridMap(text, map, error)) {
        throw MapFormatError(error);
    }
    return map;
}

std::string FormatMovingAiMap(const GridMap& map) {
    std::string out = "type octile\nheight " + std::to_string(map.height) + "\nwidth " +
                      std::to_string(map.width) + "\nmap\n";
    for (uint32_t y = 0; y < map.height; y++) {
        for (uint32_t x = 0; x < map.width; x++) {
            out += map.Blocked(x, y) ? '@' : '.';
        }
        out += '\n';
    }
    return out;
}
