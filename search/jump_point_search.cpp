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
//
// The straight scans are read from a table of where each one stops
// (StraightJumps, kept up to date on every edit). The diagonal scans step
// cell by cell and start the two straight scans from every cell they reach.
//
// For drawing, the jump points are the cells put on the open list, and the
// scanned cells those the scans stepped onto (RulesResult::visited and
// scanned).

#include <array>
#include <bit>
#include <cstdlib>
#include <numbers>

#include "search/rules_search.h"

namespace {

// Bits of the directions to scan from an expanded node.
constexpr uint32_t DIRECTION_COUNT = 8;
struct Direction {
    int32_t dx;
    int32_t dy;
};
// Straight ones first, in the order of StraightJumps, then the diagonals; the
// bit of direction k is 1 << k.
constexpr Direction DIRECTIONS[DIRECTION_COUNT] = {{0, -1},  {0, 1},  {-1, 0}, {1, 0},
                                                   {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
constexpr uint32_t STRAIGHT_BITS = 0xF;
static_assert(DIRECTIONS[StraightJumps::UP].dy == -1 && DIRECTIONS[StraightJumps::DOWN].dy == 1 &&
              DIRECTIONS[StraightJumps::LEFT].dx == -1 && DIRECTIONS[StraightJumps::RIGHT].dx == 1);

// The bit of direction (dx, dy), by (dy + 1) * 3 + dx + 1.
constexpr std::array<uint32_t, 9> BITS = [] {
    std::array<uint32_t, 9> bits{};
    for (uint32_t k = 0; k < DIRECTION_COUNT; k++) {
        bits[size_t((DIRECTIONS[k].dy + 1) * 3 + DIRECTIONS[k].dx + 1)] = 1u << k;
    }
    return bits;
}();

constexpr uint32_t Bit(int32_t dx, int32_t dy) {
    return BITS[size_t((dy + 1) * 3 + dx + 1)];
}

} // namespace

void RulesSearch::RunJumpPoints(const RulesQuery& query, RulesResult& result) {
    using H = SearchHeuristic;
    auto run = [&]<H HEURISTIC>() {
        query.record ? JumpPoints<HEURISTIC, true>(query, result)
                     : JumpPoints<HEURISTIC, false>(query, result);
    };
    WithHeuristic(query.heuristic, run);
}

void RulesSearch::RecordScanned(uint32_t index, RulesResult& result) {
    if (ScanStamps[index] != Generation) {
        ScanStamps[index] = Generation;
        result.scanned.push_back({Cells.X(index), Cells.Y(index)});
    }
}

template <bool RECORD>
uint32_t RulesSearch::JumpStraight(uint32_t index, int32_t x, int32_t y, uint32_t direction,
                                   RulesResult& result) {
    const int32_t dx = DIRECTIONS[direction].dx;
    const int32_t dy = DIRECTIONS[direction].dy;
    uint32_t goalSteps = ~0u;
    if (dy == 0 ? GoalY == y && (GoalX - x) * dx > 0 : GoalX == x && (GoalY - y) * dy > 0) {
        goalSteps = uint32_t(std::abs(GoalX - x) + std::abs(GoalY - y));
    }
    uint32_t walked = 0;
    const uint32_t steps = Jumps.Scan(index, direction, goalSteps, walked);
    result.scannedSteps += walked;
    if constexpr (RECORD) {
        for (uint32_t k = 1; k <= walked; k++) {
            RecordScanned(Cells.Index(uint32_t(x + dx * int32_t(k)), uint32_t(y + dy * int32_t(k))),
                          result);
        }
    }
    return steps;
}

template <bool RECORD>
uint32_t RulesSearch::JumpDiagonal(uint32_t index, int32_t x, int32_t y, uint32_t direction,
                                   RulesResult& result) {
    const uint8_t* cells = Cells.Cells();
    const int32_t dx = DIRECTIONS[direction].dx;
    const int32_t dy = DIRECTIONS[direction].dy;
    // The straight scans from each cell reached: along its row, then its
    // column.
    const uint32_t across = dx > 0 ? StraightJumps::RIGHT : StraightJumps::LEFT;
    const uint32_t along = dy > 0 ? StraightJumps::DOWN : StraightJumps::UP;
    const int32_t vertical = dy * int32_t(Cells.Stride());
    const int32_t step = vertical + dx;
    uint32_t at = index;
    uint32_t count = 0;
    for (;;) {
        if (cells[at + uint32_t(dx)] != 0 || cells[at + uint32_t(vertical)] != 0 ||
            cells[at + uint32_t(step)] != 0) {
            result.scannedSteps += count;
            return 0;
        }
        at += uint32_t(step);
        x += dx;
        y += dy;
        count++;
        if constexpr (RECORD) {
            RecordScanned(at, result);
        }
        if (at == GoalIndex || JumpStraight<RECORD>(at, x, y, across, result) != 0 ||
            JumpStraight<RECORD>(at, x, y, along, result) != 0) {
            result.scannedSteps += count;
            return count;
        }
    }
}

template <SearchHeuristic H, bool RECORD>
void RulesSearch::JumpPoints(const RulesQuery& query, RulesResult& result) {
    const uint8_t* cells = Cells.Cells();
    const uint32_t stride = Cells.Stride();
    const uint32_t start = Cells.Index(query.start.x, query.start.y);
    Frame frame = MakeFrame(1.0, result);
    RadixOpen.Clear();
    RadixOpenList::Cursor open(RadixOpen);
    Reach<H, false, RECORD>(frame, open, start, int32_t(query.start.x), int32_t(query.start.y),
                            PathCost{}, start);
    OpenEntry top;
    while (open.Pop(top)) {
        if (top.steps != Records[top.node].g) {
            continue; // left behind when a cheaper path was found
        }
        if (top.node == GoalIndex) {
            result.status = RulesStatus::FOUND;
            TracePath(top.node, result);
            break;
        }
        if (Records[top.node].stamp == Generation + 1) {
            result.reopened++;
        }
        Records[top.node].stamp = Generation + 1;
        result.expanded++;
        result.jumpPoints++;
        if constexpr (RECORD) {
            RecordExpansion(top.node, top,
                            top.steps.Value() + Estimate<H>(uint32_t(std::abs(top.x - GoalX)),
                                                            uint32_t(std::abs(top.y - GoalY))),
                            result);
        }

        // The directions to scan: all from the start; otherwise the natural
        // and forced ones of the direction the node was reached in.
        const uint32_t i = top.node;
        const int32_t x = top.x;
        const int32_t y = top.y;
        uint32_t directions = 0;
        if (Records[i].parent == i) {
            directions = (1u << DIRECTION_COUNT) - 1;
        } else {
            const int32_t dx = DIRECTIONS[Arrival[i]].dx;
            const int32_t dy = DIRECTIONS[Arrival[i]].dy;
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

        // Straight directions first, then the diagonals, each in the scan
        // order.
        const auto reach = [&](uint32_t k, uint32_t steps, PathCost cost) {
            const int32_t nx = x + DIRECTIONS[k].dx * int32_t(steps);
            const int32_t ny = y + DIRECTIONS[k].dy * int32_t(steps);
            const uint32_t next = Cells.Index(uint32_t(nx), uint32_t(ny));
            if (Reach<H, false, RECORD>(frame, open, next, nx, ny, cost, i)) {
                Arrival[next] = uint8_t(k);
            }
        };
        for (uint32_t left = directions & STRAIGHT_BITS; left != 0; left &= left - 1) {
            const uint32_t k = uint32_t(std::countr_zero(left));
            const uint32_t steps = JumpStraight<RECORD>(i, x, y, k, result);
            if (steps != 0) {
                reach(k, steps, top.steps.Plus(steps, 0));
            }
        }
        for (uint32_t left = directions & ~STRAIGHT_BITS; left != 0; left &= left - 1) {
            const uint32_t k = uint32_t(std::countr_zero(left));
            const uint32_t steps = JumpDiagonal<RECORD>(i, x, y, k, result);
            if (steps != 0) {
                reach(k, steps, top.steps.Plus(0, steps));
            }
        }
    }
    open.End();
    result.generated = frame.generated;
}
