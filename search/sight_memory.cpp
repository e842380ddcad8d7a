/*
 * Builds the direction memory with all eight octants of SIGHT_SLOPES + 1 entries empty and
 * reciprocals for axes up to 1400, and empties it by resetting only the entries listed as filled.
 */
#include "search/sight_memory.h"

SightMemory::SightMemory() : blockers_(8 * (SIGHT_SLOPES + 1), NO_BLOCKER) {
    filled_.reserve(blockers_.size());
    Reserve(800 + 600);
}

void SightMemory::Reserve(uint32_t longestAxis) {
    // Axis distances stay below the grid's sides; the table covers them.
    const size_t size = size_t(longestAxis) + 1;
    if (reciprocal_.size() >= size) {
        return;
    }
    reciprocal_.resize(size, 0);
    // Blocker takes the slope as minor * reciprocal_[major] >> 32, so minor 1, major 3 gives 42,
    // and minor <= major keeps it within 0..128.
    for (uint64_t m = 1; m < reciprocal_.size(); m++) {
        reciprocal_[m] = (static_cast<uint64_t>(SIGHT_SLOPES) << 32) / m;
    }
}

void SightMemory::Forget() {
    for (uint32_t index : filled_) {
        blockers_[index] = NO_BLOCKER;
    }
    filled_.clear();
}
