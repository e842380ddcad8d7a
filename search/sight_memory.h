#pragma once
// What the straight-line checks of one search remember between calls: for each
// direction from the goal, the blocked cell the last check in that direction
// met. Every check of a search looks towards the same goal, so rays from nodes
// in about the same direction share their blocked cells near the goal; the
// check tests the samples around a remembered cell first. A remembered cell is
// only a hint about where to look: the answer comes from the samples alone,
// whatever the memory holds.

#include <cstddef>
#include <cstdint>
#include <vector>

// Directions per octant, by the ratio of the shorter to the longer axis. Finer
// directions fill more slowly, and the first check in each pays a whole walk;
// coarser ones more often remember a cell the next ray misses. Timed over the
// benchmark maps, the checks cost less the coarser the memory down to 64, and
// 128 gave the best worst case.
constexpr uint32_t SIGHT_SLOPES = 128;
// An empty entry of the memory.
constexpr uint32_t NO_BLOCKER = 0xFFFFFFFFu;

class SightMemory {
  public:
    SightMemory();
    // Room for directions whose longer axis reaches longestAxis cells.
    void Reserve(uint32_t longestAxis);

    // Empties every entry; a search calls it before its first check. Only the
    // entries filled since the last call are written.
    void Forget();

    // The entry of the direction (u, v) from the goal to a cell, (u, v) not (0, 0).
    uint32_t& Blocker(int32_t u, int32_t v) {
        const uint32_t au = static_cast<uint32_t>(u < 0 ? -u : u);
        const uint32_t av = static_cast<uint32_t>(v < 0 ? -v : v);
        const uint32_t major = au >= av ? au : av;
        const uint32_t minor = au >= av ? av : au;
        const uint32_t slope =
            static_cast<uint32_t>((static_cast<uint64_t>(minor) * reciprocal_[major]) >> 32);
        const uint32_t octant = (u < 0 ? 4u : 0u) | (v < 0 ? 2u : 0u) | (av > au ? 1u : 0u);
        return blockers_[octant * (SIGHT_SLOPES + 1) + slope];
    }

    // The cell remembered for one of the directions next to that of an entry
    // Blocker returned (the next slopes in the same octant, nearest first), or
    // NO_BLOCKER.
    uint32_t NearbyBlocker(const uint32_t& entry) const {
        const std::ptrdiff_t index = &entry - blockers_.data();
        const std::ptrdiff_t slope = index % (SIGHT_SLOPES + 1);
        for (std::ptrdiff_t step : {1, -1, 2, -2}) {
            if (slope + step >= 0 && slope + step <= std::ptrdiff_t(SIGHT_SLOPES) &&
                blockers_[size_t(index + step)] != NO_BLOCKER) {
                return blockers_[size_t(index + step)];
            }
        }
        return NO_BLOCKER;
    }

    // Stores a blocked cell in an entry that Blocker returned.
    void Remember(uint32_t& entry, uint32_t cell) {
        if (entry == NO_BLOCKER) {
            filled_.push_back(static_cast<uint32_t>(&entry - blockers_.data()));
        }
        entry = cell;
    }

    // Stores a blocked cell in an entry that Blocker returned and that holds
    // a cell already.
    void Replace(uint32_t& entry, uint32_t cell) { entry = cell; }

    // A cell as an entry.
    static uint32_t Pack(uint32_t x, uint32_t y) { return x << 16 | y; }

  private:
    std::vector<uint32_t> blockers_;
    // The entries filled since the last Forget, each once; room for all of
    // them is reserved, so a search never allocates.
    std::vector<uint32_t> filled_;
    std::vector<uint64_t> reciprocal_; // SIGHT_SLOPES * 2^32 / m, by m
};
