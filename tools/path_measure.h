#pragma once
// The cost and length of the path the workbench shows, for the JSON lines of
// the search commands: measured on PathPoints as its readers see it (goal
// first, up to the end entry), segment by segment.

#include <cstdint>
#include <string>

#include "search/grid_search.h"

struct PathMeasure {
    uint32_t points = 0;
    // In the search's own units: each segment as its cheapest 8-connected
    // walk, 3 per straight step and 4 per diagonal step. For an unfiltered
    // path of single steps this is the goal node's g.
    uint64_t cost = 0;
    // The octile length: 1 per straight step, sqrt(2) per diagonal step.
    double length = 0;
};

PathMeasure MeasurePathPoints(const PathPoint* list);

// ,"cost":C,"length":L for the path of a search that found one, with null for
// both after any other outcome (the path shown then is an earlier search's).
std::string PathMeasureJson(SearchOutcome outcome, const PathPoint* list);
