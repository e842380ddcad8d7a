// The straight-line test between two cells: the segment is sampled at evenly
// spaced parameter values in single precision and every sample is rounded to a
// cell. The exact float sequence decides which cells are tested, so each
// operation below is written out and the build forbids fused multiply-adds.
// The result is only whether some sampled cell is blocked, so the samples may
// be tested in any order.

#include <cstddef>
#include <cstdlib>

#include "search/grid_search.h"
#include "search/sample_parameters.h"

int32_t GridSearch::RoundToCell(float v) {
    int32_t r = static_cast<int32_t>(v);
    float f = v - static_cast<float>(r);
    return f < 0.5f ? r : r + 1;
}

namespace {

// The samples of one segment: the walk's parameter values (sample_parameters.h),
// the last of them also from the compact tail table, and the end points as
// floats.
struct Segment {
    const float* parameters;
    const float* tail;
    std::ptrdiff_t count;
    std::ptrdiff_t tailStart; // the first sample whose value is in tail
    float fx1, fy1, fx2, fy2;
};

// The parameter values of the segment between two distinct cells. The segment
// is cut into dx + dy intervals, so each interval moves the sample by at most
// one cell along each axis; when the sum passes 1 early, the second cell is
// never sampled.
Segment MakeSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t intervals) {
    const std::ptrdiff_t count = SampleCount(intervals);
    const std::ptrdiff_t tail = SAMPLE_TAIL;
    const std::ptrdiff_t tailStart = count > tail ? count - tail : 0;
    return Segment{SampleParameters(intervals).data(),
                   SampleTail(intervals),
                   count,
                   tailStart,
                   static_cast<float>(x1),
                   static_cast<float>(y1),
                   static_cast<float>(x2),
                   static_cast<float>(y2)};
}

// No blocked sample, from FirstBlocked.
constexpr std::ptrdiff_t NO_SAMPLE = -1;

} // namespace

// The cell of sample k, as an entry of the sight memory.
static inline uint32_t SampleCell(GridSearch& search, const Segment& s, std::ptrdiff_t k) {
    const float t = k >= s.tailStart ? s.tail[s.count - 1 - k] : s.parameters[k];
    const float a = 1.0f - t;
    const float sx = a * s.fx1 + s.fx2 * t;
    const float sy = a * s.fy1 + s.fy2 * t;
    return SightMemory::Pack(static_cast<uint32_t>(search.RoundToCell(sx)),
                             static_cast<uint32_t>(search.RoundToCell(sy)));
}

static inline bool CellBlocked(const GridSearch& search, uint32_t cell) {
    return (search.Cells[cell >> 16][cell & 0xFFFF] & CELL_BLOCKED) != 0;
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
        if (CellBlocked(search, SampleCell(search, s, k))) {
            return k;
        }
    }
    for (std::ptrdiff_t first = 0; first < SAMPLE_STRIDE && first < denseEnd; first++) {
        for (std::ptrdiff_t k = denseEnd - 1 - first; k >= 0; k -= SAMPLE_STRIDE) {
            if (CellBlocked(search, SampleCell(search, s, k))) {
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
        return (Cells[x1][y1] & CELL_BLOCKED) == 0;
    }
    const Segment s = MakeSegment(x1, y1, x2, y2, static_cast<uint32_t>(dx + dy));
    return FindBlockedSample(*this, s) == NO_SAMPLE;
}

bool GridSearch::GoalInSight(int32_t x, int32_t y, int32_t goalX, int32_t goalY) {
    const int32_t dx = std::abs(x - goalX);
    const int32_t dy = std::abs(y - goalY);
    if (dx + dy == 0) {
        return (Cells[x][y] & CELL_BLOCKED) == 0;
    }
    const uint32_t intervals = static_cast<uint32_t>(dx + dy);
    const Segment s = MakeSegment(x, y, goalX, goalY, intervals);

    // The samples nearest the cell remembered for this direction first. Its
    // place along the segment is measured on the longer axis, where samples
    // advance by dx / (dx + dy) or dy / (dx + dy) of a cell each.
    uint32_t& blocker = Sight.Blocker(x - goalX, y - goalY);
    if (blocker != NO_BLOCKER) {
        const int32_t bx = static_cast<int32_t>(blocker >> 16);
        const int32_t by = static_cast<int32_t>(blocker & 0xFFFF);
        const bool wide = dx >= dy;
        const int32_t length = wide ? dx : dy;
        const int32_t along = wide ? (goalX > x ? bx - x : x - bx) : (goalY > y ? by - y : y - by);
        if (along >= 0 && along <= length) {
            // along * intervals stays below 1400 * 1400: a 32-bit division,
            // several times faster than a 64-bit one here.
            const std::ptrdiff_t centre = static_cast<std::ptrdiff_t>(
                (static_cast<uint32_t>(along) * intervals + static_cast<uint32_t>(length / 2)) /
                static_cast<uint32_t>(length));
            constexpr std::ptrdiff_t OFFSETS[] = {0, 1, -1, 2, -2};
            for (std::ptrdiff_t offset : OFFSETS) {
                const std::ptrdiff_t k = centre + offset;
                if (k < 0 || k >= s.count) {
                    continue;
                }
                const uint32_t cell = SampleCell(*this, s, k);
                if (CellBlocked(*this, cell)) {
                    Sight.Remember(blocker, cell);
                    return false;
                }
            }
        }
    }

    const std::ptrdiff_t k = FindBlockedSample(*this, s);
    if (k == NO_SAMPLE) {
        return true;
    }
    Sight.Remember(blocker, SampleCell(*this, s, k));
    return false;
}
