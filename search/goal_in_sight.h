#pragma once
// The straight-line check towards the goal, made for every node a search
// expands when the check is on. Its common case is inline, so that it compiles
// into the search loop without a call: the cell the sight memory holds for the
// ray's direction is mostly blocked and sampled again by the new ray, and
// integer arithmetic finds that out in a few dozen instructions. Every other
// case goes to GoalInSightByWalk (line_of_sight.cpp), which answers any ray.

#include <cstdint>
#include <cstdlib>

#include "search/grid_search.h"
#include "search/sample_cell.h"

// No sample is near the cell asked about: its place lies beyond an end.
constexpr uint32_t OUTSIDE_SEGMENT = 0xFFFFFFFFu;

// The samples of the segment from (x, y) to the goal (x - u, y - v), (u, v)
// not (0, 0), cut into |u| + |v| intervals, nearest the place of the cell
// `near` along the segment: centre, the nearest, and next, its neighbour on
// the side where the place lies; or centre OUTSIDE_SEGMENT. The place is measured on the longer
// axis, where samples advance by (longer axis distance) / (|u| + |v|) of a
// cell each, at least half a cell and at most one: the samples whose cell is
// level with `near` on that axis lie within half a cell of the place, so they
// are centre and at most one more, next.
struct NearSamples {
    uint32_t centre;
    uint32_t next;
};

inline NearSamples NearestSamples(int32_t x, int32_t y, int32_t u, int32_t v, uint32_t near) {
    const int32_t dx = std::abs(u);
    const int32_t dy = std::abs(v);
    const bool wide = dx >= dy;
    const int32_t length = wide ? dx : dy;
    const int32_t from = wide ? x : y;
    const int32_t at = static_cast<int32_t>(wide ? near >> 16 : near & 0xFFFF);
    // The goal lies towards lower coordinates when the offset is positive.
    const int32_t along = (wide ? u : v) > 0 ? from - at : at - from;
    if (along < 0 || along > length) {
        return NearSamples{OUTSIDE_SEGMENT, OUTSIDE_SEGMENT};
    }
    // along * (dx + dy) / length + 1/2 as (2 along (dx + dy) + length) / (2 length),
    // whose numerator stays below 2 * 800 * 1400 + 800 < 2^22, in 40-bit fixed
    // point: the whole part is the nearest sample, and a fraction of a half
    // or more means the place lies beyond it, so the other one is after it.
    // The fixed point is high by less than 2^-18, which can only pick the
    // wrong side for a place that close to a sample, at the cost of a walk at
    // worst.
    const uint32_t numerator = static_cast<uint32_t>(2 * along * (dx + dy) + length);
    const uint64_t scaled = numerator * HALVED_RECIPROCALS.of[2 * length];
    const uint32_t centre = static_cast<uint32_t>(scaled >> 40);
    const uint32_t after = static_cast<uint32_t>(scaled >> 39) & 1;
    return NearSamples{centre, centre + 2 * after - 1};
}

// A blocked cell among the samples `near` (in that order) of the segment from
// (x, y) to the goal cut into n intervals, as an entry of the sight memory, or
// NO_BLOCKER. Only the samples before the goal's own whose cell ExactCell
// settles are tested, so NO_BLOCKER proves nothing.
inline uint32_t ExactBlockedSampleNear(const GridSearch& search, uint32_t x, uint32_t y,
                                       uint32_t goalX, uint32_t goalY, uint32_t n,
                                       NearSamples near) {
    const auto blockedCell = [&](uint32_t k) {
        uint32_t cellX;
        uint32_t cellY;
        if (k < n && ExactCell(x, goalX, n, k, cellX) && ExactCell(y, goalY, n, k, cellY) &&
            search.IsBlocked(cellX, cellY)) {
            return SightMemory::Pack(cellX, cellY);
        }
        return NO_BLOCKER;
    };
    // next wraps past n when centre is 0 and it is before it, and is skipped.
    const uint32_t cell = blockedCell(near.centre);
    return cell != NO_BLOCKER ? cell : blockedCell(near.next);
}

inline bool GridSearch::GoalInSight(int32_t x, int32_t y, int32_t goalX, int32_t goalY) {
    const int32_t u = x - goalX;
    const int32_t v = y - goalY;
    if (u == 0 && v == 0) {
        return !IsBlocked(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
    }
    // The integer shortcuts below hold for the workbench's grid; a larger one
    // walks every ray plainly.
    if (!workbenchSized_) {
        return WalkLineOfSight(x, y, goalX, goalY);
    }
    // The cell remembered for this direction: rays that close together
    // mostly meet the same obstacle, and mostly the very cell remembered.
    uint32_t& blocker = Sight.Blocker(u, v);
    if (blocker != NO_BLOCKER) {
        const NearSamples near = NearestSamples(x, y, u, v, blocker);
        if (near.centre != OUTSIDE_SEGMENT) {
            const uint32_t n = static_cast<uint32_t>(std::abs(u) + std::abs(v));
            const uint32_t cell = ExactBlockedSampleNear(
                *this, static_cast<uint32_t>(x), static_cast<uint32_t>(y),
                static_cast<uint32_t>(goalX), static_cast<uint32_t>(goalY), n, near);
            if (cell != NO_BLOCKER) {
                Sight.Replace(blocker, cell);
                return false;
            }
        }
    }
    return GoalInSightByWalk(x, y, goalX, goalY, blocker);
}
