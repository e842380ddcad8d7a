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
// The straight scans read eight cells at a time (ScanLine): along rows in the
// grid's own bytes, along columns in a transposed copy, so that both read
// consecutive bytes. The diagonal scans step cell by cell and start the two
// straight scans from every cell they reach.
//
// For drawing, the jump points are the cells put on the open list, and the
// scanned cells those the scans stepped onto (RulesResult::visited and
// scanned).

#include <array>
#include <bit>
#include <cstring>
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

namespace {

// Byte k of a loaded word is the cell k bytes on in memory.
static_assert(std::endian::native == std::endian::little);

uint64_t Load8(const uint8_t* bytes) {
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Steps along a line of cell bytes (a row of the grid, or a column of its
// transposed copy) from index at in direction dir (+1 or -1), side being the
// index difference to the neighbouring line. Returns the number of steps to
// the first cell that is a jump point (the goal, goalSteps away when it lies
// ahead on this line, or a cell with a forced neighbour), or 0 when a blocked
// cell comes first; walked is the number of free cells stepped onto.
//
// Eight cells at a time: a word of the line, of the lines on both sides and
// of the same shifted one cell back, whose bytes are 0 or 1, give a word whose
// nonzero bytes are the cells that stop the scan.
uint32_t ScanLine(const uint8_t* line, uint32_t at, int32_t dir, uint32_t side, uint32_t goalSteps,
                  uint32_t& walked) {
    for (uint32_t done = 0;; done += 8) {
        // The eight cells done + 1 ... done + 8 steps away, nearest first in
        // byte order going forward, last going back.
        const uint8_t* first = dir > 0 ? line + at + done + 1 : line + at - done - 8;
        const uint8_t* behind = first - dir;
        const uint64_t here = Load8(first);
        const uint64_t stop = here | (Load8(behind - side) & ~Load8(first - side)) |
                              (Load8(behind + side) & ~Load8(first + side));
        uint32_t steps = ~0u;
        bool blocked = false;
        if (stop != 0) {
            const uint32_t byte = dir > 0 ? uint32_t(std::countr_zero(stop)) / 8
                                          : 7 - uint32_t(std::countl_zero(stop)) / 8;
            steps = done + (dir > 0 ? byte + 1 : 8 - byte);
            blocked = ((here >> (8 * byte)) & 0xFF) != 0;
        } else if (goalSteps > done + 8) {
            continue;
        }
        if (goalSteps <= steps) {
            walked = goalSteps;
            return goalSteps;
        }
        walked = blocked ? steps - 1 : steps;
        return blocked ? 0 : steps;
    }
}

} // namespace

template <bool RECORD>
uint32_t RulesSearch::JumpStraight(int32_t x, int32_t y, int32_t dx, int32_t dy,
                                   RulesResult& result) {
    uint32_t walked = 0;
    uint32_t steps = 0;
    if (dy == 0) {
        const uint32_t goalSteps =
            GoalY == y && (GoalX - x) * dx > 0 ? uint32_t(std::abs(GoalX - x)) : ~0u;
        steps = ScanLine(RowBytes.data() + SCAN_PAD, Cells.Index(uint32_t(x), uint32_t(y)), dx,
                         Cells.Stride(), goalSteps, walked);
    } else {
        const uint32_t goalSteps =
            GoalX == x && (GoalY - y) * dy > 0 ? uint32_t(std::abs(GoalY - y)) : ~0u;
        const uint32_t columnStride = Cells.Height() + 2;
        steps = ScanLine(ColumnBytes.data() + SCAN_PAD,
                         (uint32_t(x) + 1) * columnStride + uint32_t(y) + 1, dy, columnStride,
                         goalSteps, walked);
    }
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
uint32_t RulesSearch::JumpDiagonal(int32_t x, int32_t y, int32_t dx, int32_t dy,
                                   RulesResult& result) {
    const uint8_t* cells = Cells.Cells();
    const int32_t vertical = dy * int32_t(Cells.Stride());
    const int32_t step = vertical + dx;
    uint32_t at = Cells.Index(uint32_t(x), uint32_t(y));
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
        if (at == GoalIndex || JumpStraight<RECORD>(x, y, dx, 0, result) != 0 ||
            JumpStraight<RECORD>(x, y, 0, dy, result) != 0) {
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
    RadixOpenList& open = RadixOpen;
    Frame frame = MakeFrame(1.0, result);
    open.Clear();
    Reach<H, false, RECORD>(frame, open, start, int32_t(query.start.x), int32_t(query.start.y),
                            PathCost{}, 0.0, start);
    while (!open.Empty()) {
        const OpenEntry top = open.Pop();
        if (top.steps.Value() != Records[top.node].g) {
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
            RecordExpansion(top.node, top, result);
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

        for (uint32_t k = 0; k < DIRECTION_COUNT; k++) {
            if ((directions & (1u << k)) == 0) {
                continue;
            }
            const Direction d = DIRECTIONS[k];
            const uint32_t steps = d.dx != 0 && d.dy != 0
                                       ? JumpDiagonal<RECORD>(x, y, d.dx, d.dy, result)
                                       : JumpStraight<RECORD>(x, y, d.dx, d.dy, result);
            if (steps != 0) {
                const int32_t nx = x + d.dx * int32_t(steps);
                const int32_t ny = y + d.dy * int32_t(steps);
                const PathCost cost =
                    d.dx != 0 && d.dy != 0 ? top.steps.Plus(0, steps) : top.steps.Plus(steps, 0);
                const uint32_t next = Cells.Index(uint32_t(nx), uint32_t(ny));
                if (Reach<H, false, RECORD>(frame, open, next, nx, ny, cost, cost.Value(), i)) {
                    Arrival[next] = uint8_t(k);
                }
            }
        }
    }
    result.generated = frame.generated;
}
