/*
 * Formats a search's path cost and length as JSON fields to append to a line.
 */
#include "tools/path_measure.h"

#include <cstdio>

std::string PathMeasureJson(const SearchResult& result) {
    if (result.status != SearchOutcome::FOUND) {
        return ",\"cost\":null,\"length\":null";
    }
    // %.9g keeps nine significant digits, so a length of 1.41421356237 prints as 1.41421356.
    char text[96];
    std::snprintf(text, sizeof text, ",\"cost\":%llu,\"length\":%.9g",
                  static_cast<unsigned long long>(result.cost), result.length);
    return text;
}
