#include "tools/movingai_map.h"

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
