#include "search/sight_memory.h"

#include "search/grid_search.h"

SightMemory::SightMemory()
    : blockers_(8 * (SIGHT_SLOPES + 1), NO_BLOCKER), reciprocal_(GRID_COLUMNS + GRID_ROWS + 1, 0) {
    // Axis distances stay below the grid's sides; the table covers their sum.
    for (uint64_t m = 1; m < reciprocal_.size(); m++) {
        reciprocal_[m] = (static_cast<uint64_t>(SIGHT_SLOPES) << 32) / m;
    }
    filled_.reserve(blockers_.size());
}

void SightMemory::Forget() {
    for (uint32_t index : filled_) {
        blockers_[index] = NO_BLOCKER;
    }
    filled_.clear();
}
