// Jump point search under the benchmark rules: A* whose nodes are the jump
// points, the cells where an optimal path may have to turn, found by scanning
// straight and diagonal lines from each expanded node.
//
// Because a diagonal step needs both its side cells free, the pruning differs
// from the corner-cutting variant:
// - Moving straight, a cell is a jump point when a cell beside it is free and
//   the cell behind that one (beside the cell we came from) is blocked: the
//   free side cell, and the diagonal past it, can then only be reached
//   optimally through this cell. Its successors are the straight direction
//   and, per such side, the side direction and the diagonal between the two.
// - Moving diagonally, no cell has forced neighbours (both cells beside the
//   step were free), so a cell on the diagonal is a jump point only when a
//   straight scan from it along either component direction finds one. Its
//   successors are the two straight components and the diagonal.
// - The goal is always a jump point; the start has all eight directions.
// A scan stops without a jump point at a blocked cell, and a diagonal scan
// also where its next step would pass a blocked side cell.

#include <numbers>

#include "search/rules_search.h"

namespace {

// Bits of the directions to scan from an expanded node.
constexpr uint32_t DIRECTION_COUNT = 8;
struct Direction {
    int32_t dx;
    int32_t dy;
};
// Straight ones first, then the diagonals; the bit of direction k is 1 << k.
constexpr Direction DIRECTIONS[DIRECTION_COUNT] = {{0, -1},  {0, 1},  {-1, 0}, {1, 0},
                                                   {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

constexpr uint32_t Bit(int32_t dx, int32_t dy) {
    for (uint32_t k = 0; k < DIRECTION_COUNT; k++) {
        if (DIRECTIONS[k].dx == dx && DIRECTIONS[k].dy == dy) {
            return 1u << k;
        }
    }
    return 0;
}

int32_t Sign(int32_t value) {
    return (value > 0) - (value < 0);
}

} // namespace

void RulesSearch::RunJumpPoints(const RulesQuery& query, RulesResult& result) {
    using H = SearchHeuristic;
    auto run = [&]<H HEURISTIC>() {
        query.record ? JumpPoints<HEURISTIC, true>(query, result)
                     : JumpPoints<HEURISTIC, false>(query, result);
    };
    switch (query.heuristic) {
    case H::OCTILE:
        run.template operator()<H::OCTILE>();
        break;
    case H::EUCLIDEAN:
        run.template operator()<H::EUCLIDEAN>();
        break;
    case H::CHEBYSHEV:
        run.template operator()<H::CHEBYSHEV>();
        break;
    case H::ZERO:
        run.template operator()<H::ZERO>();
        break;
    }
}

void RulesSearch::RecordScanned(uint32_t index, RulesResult& result) {
    if (ScanStamps[index] != Generation) {
        ScanStamps[index] = Generation;
        result.scanned.push_back({Cells.X(index), Cells.Y(index)});
    }
}

template <bool RECORD>
uint32_t RulesSearch::JumpStraight(uint32_t from, int32_t step, int32_t side, uint32_t& steps,
                                   RulesResult& result) {
    // step: the index difference of one step; side: of one cell sideways.
    const uint8_t* cells = Cells.Cells();
    uint32_t at = from;
    uint32_t count = 0;
    for (;;) {
        at += uint32_t(step);
        if (cells[at] != 0) {
            result.scannedSteps += count;
            return 0;
        }
        count++;
        if constexpr (RECORD) {
            RecordScanned(at, result);
        }
        const uint32_t back = at - uint32_t(step);
        if (at == GoalIndex || (cells[at - side] == 0 && cells[back - side] != 0) ||
            (cells[at + side] == 0 && cells[back + side] != 0)) {
            result.scannedSteps += count;
            steps = count;
            return at;
        }
    }
}

template <bool RECORD>
uint32_t RulesSearch::JumpDiagonal(uint32_t from, int32_t dx, int32_t dy, uint32_t& steps,
                                   RulesResult& result) {
    const uint8_t* cells = Cells.Cells();
    const int32_t stride = int32_t(Cells.Stride());
    const int32_t vertical = dy * stride;
    const int32_t step = vertical + dx;
    uint32_t at = from;
    uint32_t count = 0;
    for (;;) {
        if (cells[at + uint32_t(dx)] != 0 || cells[at + uint32_t(vertical)] != 0 ||
            cells[at + uint32_t(step)] != 0) {
            result.scannedSteps += count;
            return 0;
        }
        at += uint32_t(step);
        count++;
        if constexpr (RECORD) {
            RecordScanned(at, result);
        }
        uint32_t ignored = 0;
        if (at == GoalIndex || JumpStraight<RECORD>(at, dx, stride, ignored, result) != 0 ||
            JumpStraight<RECORD>(at, vertical, 1, ignored, result) != 0) {
            result.scannedSteps += count;
            steps = count;
            return at;
        }
    }
}

template <SearchHeuristic H, bool RECORD>
void RulesSearch::JumpPoints(const RulesQuery& query, RulesResult& result) {
    const uint8_t* cells = Cells.Cells();
    const uint32_t stride = Cells.Stride();
    const uint32_t start = Cells.Index(query.start.x, query.start.y);
    MonotoneOpenList& open = MonotoneOpen;
    Frame frame = MakeFrame(1.0, result);
    open.Clear();
    Reach<H, false, RECORD>(frame, open, start, int32_t(query.start.x), int32_t(query.start.y), 0.0,
                            start);
    while (!open.Empty()) {
        const OpenEntry top = open.Pop();
        if (top.g != Costs[top.node]) {
            continue; // left behind when a cheaper path was found
        }
        if (top.node == GoalIndex) {
            result.status = RulesStatus::FOUND;
            TracePath(top.node, result);
            break;
        }
        if (Stamps[top.node] == Generation + 1) {
            result.reopened++;
        }
        Stamps[top.node] = Generation + 1;
        result.expanded++;
        result.jumpPoints++;

        // The directions to scan: all from the start; otherwise the natural
        // and forced ones of the direction the node was reached in.
        const uint32_t i = top.node;
        const int32_t x = top.x;
        const int32_t y = top.y;
        uint32_t directions = 0;
        if (Parents[i] == i) {
            directions = (1u << DIRECTION_COUNT) - 1;
        } else {
            const int32_t dx = Sign(x - int32_t(Cells.X(Parents[i])));
            const int32_t dy = Sign(y - int32_t(Cells.Y(Parents[i])));
            directions = Bit(dx, dy);
            if (dx != 0 && dy != 0) {
                directions |= Bit(dx, 0) | Bit(0, dy);
            } else if (dx != 0) {
                const uint32_t back = i - uint32_t(dx);
                if (cells[i - stride] == 0 && cells[back - stride] != 0) {
                    directions |= Bit(0, -1) | Bit(dx, -1);
                }
                if (cells[i + stride] == 0 && cells[back + stride] != 0) {
                    directions |= Bit(0, 1) | Bit(dx, 1);
                }
            } else {
                const uint32_t back = i - uint32_t(dy * int32_t(stride));
                if (cells[i - 1] == 0 && cells[back - 1] != 0) {
                    directions |= Bit(-1, 0) | Bit(-1, dy);
                }
                if (cells[i + 1] == 0 && cells[back + 1] != 0) {
                    directions |= Bit(1, 0) | Bit(1, dy);
                }
            }
        }

        for (uint32_t k = 0; k < DIRECTION_COUNT; k++) {
            if ((directions & (1u << k)) == 0) {
                continue;
            }
            const Direction d = DIRECTIONS[k];
            uint32_t steps = 0;
            uint32_t found = 0;
            double length = 0;
            if (d.dx != 0 && d.dy != 0) {
                found = JumpDiagonal<RECORD>(i, d.dx, d.dy, steps, result);
                length = steps * std::numbers::sqrt2;
            } else {
                const int32_t step = d.dx != 0 ? d.dx : d.dy * int32_t(stride);
                const int32_t side = d.dx != 0 ? int32_t(stride) : 1;
                found = JumpStraight<RECORD>(i, step, side, steps, result);
                length = steps;
            }
            if (found != 0) {
                Reach<H, false, RECORD>(frame, open, found, x + d.dx * int32_t(steps),
                                        y + d.dy * int32_t(steps), top.g + length, i);
            }
        }
    }
    result.generated = frame.generated;
}
