#include "tools/path_measure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

PathMeasure MeasurePathPoints(const PathPoint* list) {
    PathMeasure measure;
    for (uint32_t i = 0; !EndsList(list, i); i++) {
        if (i > 0) {
            const uint32_t dx =
                list[i].x > list[i - 1].x ? list[i].x - list[i - 1].x : list[i - 1].x - list[i].x;
            const uint32_t dy =
                list[i].y > list[i - 1].y ? list[i].y - list[i - 1].y : list[i - 1].y - list[i].y;
            const uint32_t diagonal = std::min(dx, dy);
            const uint32_t straight = std::max(dx, dy) - diagonal;
            measure.cost += uint64_t(STRAIGHT_COST) * straight + uint64_t(DIAGONAL_COST) * diagonal;
            measure.length += double(straight) + std::sqrt(2.0) * double(diagonal);
        }
        measure.points++;
    }
    return measure;
}

std::string PathMeasureJson(SearchOutcome outcome, const PathPoint* list) {
    if (outcome != SearchOutcome::FOUND) {
        return ",\"cost\":null,\"length\":null";
    }
    const PathMeasure measure = MeasurePathPoints(list);
    char text[96];
    std::snprintf(text, sizeof text, ",\"cost\":%llu,\"length\":%.9g",
                  static_cast<unsigned long long>(measure.cost), measure.length);
    return text;
}
