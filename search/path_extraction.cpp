// Path extraction and the filtering pass. A point list ends at the first entry
// whose x is 0; every writer also leaves x = 0 in the two entries after the end
// entry, as far as the array reaches, because the filter looks two entries ahead.

#include <algorithm>
#include <cmath>

#include "search/grid_search.h"

// Writes x = 0 at index and at the two entries after it, as far as the list reaches.
static void WriteEndEntries(std::vector<PathPoint>& list, uint32_t index) {
    for (size_t k = index; k < size_t(index) + 3 && k < list.size(); k++) {
        list[k].x = 0;
    }
}

void GridSearch::ExtractPath(uint32_t goalX, uint32_t goalY) {
    PathCount = 0;
    if (StraightLineFound) {
        StraightLineFound = false;
        PathPoints[0] = {goalX, goalY};
        PathCount = 1;
    }
    // A chain longer than the list (the workbench's holds 999 points and the
    // end entry) keeps the points nearest the goal.
    const uint32_t capacity = static_cast<uint32_t>(PathPoints.size());
    while (CurrentNode != nullptr && PathCount + 1 < capacity) {
        PathPoints[PathCount] = {CurrentNode->x, CurrentNode->y};
        CurrentNode = CurrentNode->parent;
        PathCount++;
    }
    CurrentNode = nullptr;
    WriteEndEntries(PathPoints, PathCount);

    if (Options.advancedFiltering) {
        AdvancedFilter();
    }
}

void GridSearch::AdvancedFilter() {
    // Up to ten passes while the list holds at least three points. There is no
    // early stop: a pass that drops nothing is simply repeated.
    for (LoopJ = 0; LoopJ < 10 && !EndsList(PathPoints, 2); LoopJ++) {
        // Step 1: walk the list, keeping a point and skipping the next one
        // whenever the points on either side of it see each other.
        PathCount = 0;
        LoopI = 0;
        while (!EndsList(PathPoints, LoopI + 2)) {
            FilterPoints[PathCount] = PathPoints[LoopI];
            PathCount++;
            const PathPoint& near = PathPoints[LoopI];
            const PathPoint& far = PathPoints[LoopI + 2];
            if (LineOfSight(static_cast<int32_t>(near.x), static_cast<int32_t>(near.y),
                            static_cast<int32_t>(far.x), static_cast<int32_t>(far.y))) {
                LoopI += 2;
            } else {
                LoopI += 1;
            }
        }

        // Step 2: the last one or two entries close the pass, whatever they
        // hold; an end entry copied here ends the list. Entries past the
        // array are end entries.
        FilterPoints[PathCount] = PathPoints[LoopI];
        const size_t capacity = PathPoints.size();
        if (PathCount + 1 < capacity) {
            FilterPoints[PathCount + 1] =
                LoopI + 1 < capacity ? PathPoints[LoopI + 1] : PathPoint{0, 0};
        }
        if (PathCount + 2 < capacity) {
            FilterPoints[PathCount + 2].x = 0;
        }

        // Step 3: copy the filtered list back.
        for (LoopK = 0; !EndsList(FilterPoints, LoopK); LoopK++) {
            PathPoints[LoopK] = FilterPoints[LoopK];
        }
        WriteEndEntries(PathPoints, LoopK);
    }
}

PathMeasure MeasurePathPoints(const std::vector<PathPoint>& list) {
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
