// The weighted A* search over the 8-connected grid. A cell gets at most one node
// per search, marked visited when the node is made, so no node is ever reopened
// or improved; the open node of least f is expanded next, the earliest created
// winning ties (see open_list.cpp).

#include <cstddef>
#include <cstdlib>

#include "globals/settings.h"
#include "platform/perf_counter.h"
#include "search/goal_in_sight.h"
#include "search/grid_search.h"

int32_t GridSearch::Heuristic(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    int32_t a = std::abs(x1 - x2);
    int32_t b = std::abs(y1 - y2);
    int32_t m = a < b ? a : b;
    int32_t s = std::abs(a - b);
    // m diagonal and s straight steps: the cheapest obstacle-free route, times the weight.
    uint32_t estimate =
        (STRAIGHT_COST * static_cast<uint32_t>(s) + DIAGONAL_COST * static_cast<uint32_t>(m)) *
        HeuristicWeight;
    return static_cast<int32_t>(estimate);
}

void GridSearch::ChooseBestNode() {
    BestF = BEST_F_START;
    BestIndex = static_cast<uint32_t>(OpenList.size());
    for (LoopI = 0; LoopI < OpenList.size(); LoopI++) {
        if (OpenList[LoopI]->f < BestF) {
            BestF = OpenList[LoopI]->f;
            BestIndex = LoopI;
        }
    }
    // Long paths and high weights can leave every f at or above the scan's
    // starting value; the same rule then applies without the cap.
    if (BestIndex == OpenList.size()) {
        BestIndex = 0;
        BestF = OpenList[0]->f;
        for (LoopI = 1; LoopI < OpenList.size(); LoopI++) {
            if (OpenList[LoopI]->f < BestF) {
                BestF = OpenList[LoopI]->f;
                BestIndex = LoopI;
            }
        }
    }
}

namespace {
// The eight neighbours in the order they are visited: diagonals first, then sides.
struct Neighbour {
    int32_t dx;
    int32_t dy;
    uint32_t cost;
};
constexpr Neighbour NEIGHBOURS[8] = {
    {+1, -1, DIAGONAL_COST}, {+1, +1, DIAGONAL_COST}, {-1, +1, DIAGONAL_COST},
    {-1, -1, DIAGONAL_COST}, {0, -1, STRAIGHT_COST},  {+1, 0, STRAIGHT_COST},
    {0, +1, STRAIGHT_COST},  {-1, 0, STRAIGHT_COST},
};

// The neighbours of cell (x, y) that the search may make a node for, as bits
// in neighbour order: inside the bounds, not blocked and not yet visited.
// Column 0 and row 0 are never entered; the last active column and row are.
// Whether a neighbour is free is hard to predict, so all eight are tested
// without a branch each and the caller walks the bits that are set; the cells
// are distinct, so making a node for one does not change the others' bits.
uint32_t OpenNeighbours(const uint32_t (*cells)[GRID_ROWS], uint32_t x, uint32_t y,
                        uint32_t columns, uint32_t rows) {
    const bool right = x + 1 < columns;
    const bool left = x >= 2;
    const bool down = y + 1 < rows;
    const bool up = y >= 2;
    const bool inside[8] = {right && up, right && down, left && down, left && up,
                            up,          right,         down,         left};
    uint32_t bits = 0;
    for (uint32_t i = 0; i < 8; i++) {
        // An outside neighbour reads the cell itself instead, which is in the
        // grid, and is then masked out.
        const uint32_t nx = inside[i] ? x + static_cast<uint32_t>(NEIGHBOURS[i].dx) : x;
        const uint32_t ny = inside[i] ? y + static_cast<uint32_t>(NEIGHBOURS[i].dy) : y;
        const uint32_t free = (cells[nx][ny] & (CELL_BLOCKED | CELL_VISITED)) == 0;
        bits |= (free & static_cast<uint32_t>(inside[i])) << i;
    }
    return bits;
}
// OpenNeighbours for a cell whose eight neighbours are all inside the bounds:
// the three columns are found once, and each neighbour is one load and test.
uint32_t InnerOpenNeighbours(const uint32_t (*cells)[GRID_ROWS], uint32_t x, uint32_t y) {
    const uint32_t* const left = cells[x - 1];
    const uint32_t* const middle = cells[x];
    const uint32_t* const right = cells[x + 1];
    const auto open = [](uint32_t cell, uint32_t bit) {
        return static_cast<uint32_t>((cell & (CELL_BLOCKED | CELL_VISITED)) == 0) << bit;
    };
    // The bits in NEIGHBOURS order.
    return open(right[y - 1], 0) | open(right[y + 1], 1) | open(left[y + 1], 2) |
           open(left[y - 1], 3) | open(middle[y - 1], 4) | open(right[y], 5) |
           open(middle[y + 1], 6) | open(left[y], 7);
}

// A node's x, y and g in one word, and back.
inline uint64_t PackNode(uint32_t x, uint32_t y, uint32_t g) {
    return static_cast<uint64_t>(g) << 32 | x << 16 | y;
}
inline uint32_t PackedX(uint64_t packed) {
    return static_cast<uint32_t>(packed >> 16) & 0xFFFF;
}
inline uint32_t PackedY(uint64_t packed) {
    return static_cast<uint32_t>(packed) & 0xFFFF;
}
inline uint32_t PackedG(uint64_t packed) {
    return static_cast<uint32_t>(packed >> 32);
}

// Heuristic for a cell of the grid towards the goal with the weight given:
// the same value, without reading the weight from memory for every node.
inline uint32_t Estimate(uint32_t x, uint32_t y, uint32_t goalX, uint32_t goalY, uint32_t weight) {
    const uint32_t a = x > goalX ? x - goalX : goalX - x;
    const uint32_t b = y > goalY ? y - goalY : goalY - y;
    const uint32_t m = a < b ? a : b;
    const uint32_t s = a < b ? b - a : a - b;
    return (STRAIGHT_COST * s + DIAGONAL_COST * m) * weight;
}
} // namespace

void GridSearch::FindPath(uint32_t startX, uint32_t startY, uint32_t goalX, uint32_t goalY) {
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    SearchStartCount = count.QuadPart;

    // A cell outside the grid's storage is refused like a blocked cell.
    bool outside = startX >= GRID_COLUMNS || startY >= GRID_ROWS || goalX >= GRID_COLUMNS ||
                   goalY >= GRID_ROWS;
    if (outside || (Cells[startX][startY] & CELL_BLOCKED) != 0 ||
        (Cells[goalX][goalY] & CELL_BLOCKED) != 0) {
        QueryPerformanceCounter(&count);
        SearchStartCount = count.QuadPart;
        FinishSearch(SearchOutcome::REFUSED);
        return;
    }

    const uint32_t columns = ActiveColumns(CellSize);
    const uint32_t rows = ActiveRows(CellSize);
    for (LoopI = 0; LoopI < columns; LoopI++) {
        for (LoopJ = 0; LoopJ < rows; LoopJ++) {
            Cells[LoopI][LoopJ] &= ~CELL_VISITED;
        }
    }

    RecycleNodes();
    BeginOpenList(goalX, goalY);
    if (UseStraightLineCheck == SWITCH_ON) {
        Sight.Forget();
    }
    // The pool is full after recycling, unless a caller keeps nodes out of it.
    if (FreeList.empty()) {
        FinishSearch(SearchOutcome::POOL_EXHAUSTED);
        return;
    }
    Expand(startX, startY, goalX, goalY);
}

SearchNode* GridSearch::TakeReferenceNode() {
    ChooseBestNode();
    SearchNode* chosen = OpenList[BestIndex];
    OpenList.erase(OpenList.begin() + BestIndex);
    return chosen;
}

void GridSearch::Expand(uint32_t startX, uint32_t startY, uint32_t goalX, uint32_t goalY) {
    const bool sight = UseStraightLineCheck == SWITCH_ON;
    if (FastOpenList.Active()) {
        sight ? ExpandWith<true, true>(startX, startY, goalX, goalY)
              : ExpandWith<true, false>(startX, startY, goalX, goalY);
    } else {
        sight ? ExpandWith<false, true>(startX, startY, goalX, goalY)
              : ExpandWith<false, false>(startX, startY, goalX, goalY);
    }
}

template <bool FAST, bool SIGHT>
void GridSearch::ExpandWith(uint32_t startX, uint32_t startY, uint32_t goalX, uint32_t goalY) {
    // Nodes are handed out from the top of FreeList down, in AllocNode's
    // order, and FreeList is cut once, when the search ends: node number n
    // (counting from 0 in creation order) is pool[-1 - n].
    SearchNode* const* const pool = FreeList.data() + FreeList.size();
    const auto nodeAt = [pool](uint32_t n) { return pool[-1 - static_cast<std::ptrdiff_t>(n)]; };
    const uint32_t available = static_cast<uint32_t>(FreeList.size());
    const uint32_t columns = ActiveColumns(CellSize);
    const uint32_t rows = ActiveRows(CellSize);
    // Cells whose eight neighbours are all inside the bounds: columns 2 to
    // columns - 2 and rows 2 to rows - 2, tested as x - 2 < innerColumns.
    const uint32_t innerColumns = columns >= 3 ? columns - 3 : 0;
    const uint32_t innerRows = rows >= 3 ? rows - 3 : 0;
    const uint32_t weight = HeuristicWeight;
    BucketQueue::Cursor queue{};
    uint64_t* const packed = packedNodes_.data();
    if constexpr (FAST) {
        queue = FastOpenList.Hold();
    }

    SearchNode* const start = nodeAt(0);
    start->x = startX;
    start->y = startY;
    start->g = 0;
    start->h =
        static_cast<uint32_t>(Heuristic(static_cast<int32_t>(startX), static_cast<int32_t>(startY),
                                        static_cast<int32_t>(goalX), static_cast<int32_t>(goalY)));
    start->f = start->g + start->h;
    start->parent = nullptr;
    StartNode = start;
    if constexpr (FAST) {
        queue.Push(start->f, 0);
        packed[0] = PackNode(startX, startY, 0);
    } else {
        OpenList.push_back(start);
    }
    Cells[startX][startY] |= CELL_VISITED;
    uint32_t created = 1;
    uint32_t expanded = 0;

    // The open list runs empty, unless the goal is reached or the pool runs out.
    SearchOutcome outcome = SearchOutcome::NO_PATH;
    SearchNode* current = nullptr;
    BucketQueue::Choice chosen{};
    while (expanded < created) {
        uint32_t cx;
        uint32_t cy;
        uint32_t cg;
        if constexpr (FAST) {
            chosen = queue.Take();
            current = nodeAt(chosen.number);
            const uint64_t fields = packed[chosen.number];
            cx = PackedX(fields);
            cy = PackedY(fields);
            cg = PackedG(fields);
        } else {
            current = TakeReferenceNode();
            cx = current->x;
            cy = current->y;
            cg = current->g;
        }
        // ClosedList holds room for the whole pool, so this never allocates.
        ClosedList.push_back(current);
        expanded++;

        // The straight-line check runs before the goal test, for every expanded
        // node, the start and the goal included.
        if constexpr (SIGHT) {
            if (GoalInSight(static_cast<int32_t>(cx), static_cast<int32_t>(cy),
                            static_cast<int32_t>(goalX), static_cast<int32_t>(goalY))) {
                StraightLineFound = true;
            }
        }
        if ((cx == goalX && cy == goalY) || (SIGHT && StraightLineFound)) {
            outcome = SearchOutcome::FOUND;
            break;
        }

        // A diagonal step needs only its target cell free: the two cells beside
        // the step are not tested.
        const uint32_t open = cx - 2 < innerColumns && cy - 2 < innerRows
                                  ? InnerOpenNeighbours(Cells, cx, cy)
                                  : OpenNeighbours(Cells, cx, cy, columns, rows);
        for (uint32_t left = open; left != 0; left &= left - 1) {
            if (created == available) {
                outcome = SearchOutcome::POOL_EXHAUSTED;
                break;
            }
            const Neighbour& n = NEIGHBOURS[__builtin_ctz(left)];
            const uint32_t x = cx + static_cast<uint32_t>(n.dx);
            const uint32_t y = cy + static_cast<uint32_t>(n.dy);
            SearchNode* const node = nodeAt(created);
            const uint32_t g = cg + n.cost;
            const uint32_t h = Estimate(x, y, goalX, goalY, weight);
            node->x = x;
            node->y = y;
            node->g = g;
            node->h = h;
            node->f = g + h;
            node->parent = current;
            if constexpr (FAST) {
                queue.Push(g + h, created);
                packed[created] = PackNode(x, y, g);
            } else {
                OpenList.push_back(node);
            }
            created++;
            Cells[x][y] |= CELL_VISITED;
        }
        if (outcome == SearchOutcome::POOL_EXHAUSTED) {
            break;
        }
    }

    if constexpr (FAST) {
        FastOpenList.Release(queue);
        BestF = chosen.f;
        BestIndex = chosen.number;
    }
    CurrentNode = current;
    SettleLists(pool, created);
    if (outcome == SearchOutcome::FOUND) {
        ExtractPath(goalX, goalY);
    }
    FinishSearch(outcome);
}

void GridSearch::SettleLists(SearchNode* const* pool, uint32_t created) {
    if (FastOpenList.Active()) {
        FastOpenList.Drain([this, pool](uint32_t n) {
            // OpenList holds room for the whole pool, so this never allocates.
            OpenList.push_back(pool[-1 - static_cast<std::ptrdiff_t>(n)]);
        });
    }
    NewNode = pool[-static_cast<std::ptrdiff_t>(created)];
    FreeList.resize(FreeList.size() - created);
}

void GridSearch::FinishSearch(SearchOutcome outcome) {
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    SearchEndCount = count.QuadPart;
    Outcome = outcome;
}
