// The straight-line test between two cells: the segment is sampled at evenly
// spaced parameter values in single precision and every sample is rounded to a
// cell. The exact float sequence decides which cells are tested; sample_cell.h
// works each sample's cell out so that it is always the cell of that float
// sequence. The result is only whether some sampled cell is blocked, so the
// samples may be tested in any order.

#include <cstddef>
#include <cstdlib>

#include "search/goal_in_sight.h"
#include "search/grid_search.h"
#include "search/sample_cell.h"
#include "search/sample_parameters.h"

int32_t GridSearch::RoundToCell(float v) {
    return RoundedCell(v);
}

namespace {

// One segment of the walk: its end cells and its number of intervals and of
// samples. The segment is cut into dx + dy intervals, so each interval moves
// the sample by at most one cell along each axis; when the sum passes 1
// early, the second cell is never sampled.
struct Segment {
    uint32_t x1, y1, x2, y2;
    uint32_t intervals;
    std::ptrdiff_t count;
};

Segment MakeSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t intervals) {
    return Segment{static_cast<uint32_t>(x1),
                   static_cast<uint32_t>(y1),
                   static_cast<uint32_t>(x2),
                   static_cast<uint32_t>(y2),
                   intervals,
                   static_cast<std::ptrdiff_t>(SampleCount(intervals))};
}

// The walk's parameter value of sample k: from the compact tail table near
// the segment's end, from the segment's own table elsewhere.
inline float SampleValue(const Segment& s, std::ptrdiff_t k) {
    const std::ptrdiff_t fromEnd = s.count - 1 - k;
    return fromEnd < std::ptrdiff_t(SAMPLE_TAIL) ? SampleTail(s.intervals)[fromEnd]
                                                 : SampleParameters(s.intervals)[k];
}

// No blocked sample, from FindBlockedSample.
constexpr std::ptrdiff_t NO_SAMPLE = -1;

} // namespace

// The cell of sample k, as an entry of the sight memory: from the exact
// point where that gives the walk's cell, else from the walk's parameter value.
static inline uint32_t SampleCell(const Segment& s, std::ptrdiff_t k) {
    uint32_t x;
    uint32_t y;
    const uint32_t uk = static_cast<uint32_t>(k);
    if (ExactCell(s.x1, s.x2, s.intervals, uk, x) && ExactCell(s.y1, s.y2, s.intervals, uk, y)) {
        return SightMemory::Pack(x, y);
    }
    const float t = SampleValue(s, k);
    return SightMemory::Pack(
        static_cast<uint32_t>(WalkCell(t, static_cast<float>(s.x1), static_cast<float>(s.x2))),
        static_cast<uint32_t>(WalkCell(t, static_cast<float>(s.y1), static_cast<float>(s.y2))));
}

static inline bool CellBlocked(const GridSearch& search, uint32_t cell) {
    return search.IsBlocked(cell >> 16, cell & 0xFFFF);
}

// Some blocked sample of the segment, or NO_SAMPLE. The samples nearest the
// second cell (for the searches, the goal, where the rays of many nodes meet
// and thin walls around the goal cut every one of them) are tested one by one
// first, from the second cell back, so the sample found there is the blocked
// one nearest the goal. Elsewhere obstacles span many samples, so a pass over
// every SAMPLE_STRIDE-th sample meets one after a fraction of the walk; the
// passes after it test the samples in between.
static std::ptrdiff_t FindBlockedSample(GridSearch& search, const Segment& s) {
    constexpr std::ptrdiff_t DENSE_SAMPLES = 48;
    constexpr std::ptrdiff_t SAMPLE_STRIDE = 16;
    const std::ptrdiff_t denseEnd = s.count > DENSE_SAMPLES ? s.count - DENSE_SAMPLES : 0;
    for (std::ptrdiff_t k = s.count - 1; k >= denseEnd; k--) {
        if (CellBlocked(search, SampleCell(s, k))) {
            return k;
        }
    }
    for (std::ptrdiff_t first = 0; first < SAMPLE_STRIDE && first < denseEnd; first++) {
        for (std::ptrdiff_t k = denseEnd - 1 - first; k >= 0; k -= SAMPLE_STRIDE) {
            if (CellBlocked(search, SampleCell(s, k))) {
                return k;
            }
        }
    }
    return NO_SAMPLE;
}

bool GridSearch::LineOfSight(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const int32_t dx = std::abs(x1 - x2);
    const int32_t dy = std::abs(y1 - y2);

    // One sample when both cells are the same: the first cell itself. Taking it
    // here keeps the step from dividing by zero.
    if (dx + dy == 0) {
        return !IsBlocked(static_cast<uint32_t>(x1), static_cast<uint32_t>(y1));
    }
    if (!workbenchSized_) {
        return WalkLineOfSight(x1, y1, x2, y2);
    }
    const Segment s = MakeSegment(x1, y1, x2, y2, static_cast<uint32_t>(dx + dy));
    return FindBlockedSample(*this, s) == NO_SAMPLE;
}

// A blocked sample among the few nearest `centre`, as an entry of the sight
// memory, or NO_BLOCKER.
static uint32_t BlockedSampleAround(const GridSearch& search, const Segment& s,
                                    std::ptrdiff_t centre) {
    static constexpr std::ptrdiff_t OFFSETS[] = {0, 1, -1, 2, -2};
    for (std::ptrdiff_t offset : OFFSETS) {
        const std::ptrdiff_t k = centre + offset;
        if (k < 0 || k >= s.count) {
            continue;
        }
        const uint32_t cell = SampleCell(s, k);
        if (CellBlocked(search, cell)) {
            return cell;
        }
    }
    return NO_BLOCKER;
}

bool GridSearch::GoalInSightByWalk(int32_t x, int32_t y, int32_t goalX, int32_t goalY,
                                   uint32_t& blocker) {
    const int32_t dx = std::abs(x - goalX);
    const int32_t dy = std::abs(y - goalY);
    const Segment s = MakeSegment(x, y, goalX, goalY, static_cast<uint32_t>(dx + dy));

    // The samples around the remembered cell again, each with the walk's own
    // value where integer arithmetic cannot settle its cell, and two more on
    // either side; or, when this direction has no cell yet, around the cell
    // of a direction next to it.
    const uint32_t hint = blocker != NO_BLOCKER ? blocker : Sight.NearbyBlocker(blocker);
    if (hint != NO_BLOCKER) {
        const uint32_t centre = NearestSamples(x, y, x - goalX, y - goalY, hint).centre;
        if (centre != OUTSIDE_SEGMENT) {
            const uint32_t cell =
                BlockedSampleAround(*this, s, static_cast<std::ptrdiff_t>(centre));
            if (cell != NO_BLOCKER) {
                Sight.Remember(blocker, cell);
                return false;
            }
        }
    }

    const std::ptrdiff_t k = FindBlockedSample(*this, s);
    if (k == NO_SAMPLE) {
        return true;
    }
    Sight.Remember(blocker, SampleCell(s, k));
    return false;
}

bool GridSearch::WalkLineOfSight(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
    // The samples in order, the parameter accumulated as it goes: the float
    // sequence the tables hold, for segments of any length on any grid.
    const uint32_t n = static_cast<uint32_t>(std::abs(x1 - x2) + std::abs(y1 - y2));
    if (n == 0) {
        return !IsBlocked(static_cast<uint32_t>(x1), static_cast<uint32_t>(y1));
    }
    const float step = 1.0f / static_cast<float>(n);
    const float ax = static_cast<float>(x1);
    const float bx = static_cast<float>(x2);
    const float ay = static_cast<float>(y1);
    const float by = static_cast<float>(y2);
    for (float t = 0.0f; t <= 1.0f; t = t + step) {
        if (IsBlocked(static_cast<uint32_t>(WalkCell(t, ax, bx)),
                      static_cast<uint32_t>(WalkCell(t, ay, by)))) {
            return false;
        }
    }
    return true;
}
