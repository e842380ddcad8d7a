/*
 * Wraps the grid map loader's parse and format, throwing a parse fault's message as a
 * MapFormatError.
 */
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
    return FormatGridMap(map);
}
