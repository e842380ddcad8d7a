// The weighted A* search over the 8-connected grid. A cell gets at most one node
// per search, marked visited when the node is made, so no node is ever reopened
// or improved; the open node of least f is expanded next, the earliest created
// winning ties (see open_list.cpp).

#include <cstddef>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
        Options.weight;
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
// The flags are read from the search's closed-cell bytes (closedCells_).
uint32_t OpenNeighbours(const uint8_t* closed, uint32_t stride, uint32_t x, uint32_t y,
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
        const uint32_t free =
            (closed[size_t(nx) * stride + ny] & (CELL_BLOCKED | CELL_VISITED)) == 0;
        bits |= (free & static_cast<uint32_t>(inside[i])) << i;
    }
    return bits;
}
// The closed-cell bytes' offsets of the eight neighbours, in NEIGHBOURS order,
// for a column stride.
struct ClosedOffsets {
    std::ptrdiff_t of[8];
    explicit ClosedOffsets(uint32_t stride) {
        const std::ptrdiff_t s = static_cast<std::ptrdiff_t>(stride);
        const std::ptrdiff_t offsets[8] = {s - 1, s + 1, -s + 1, -s - 1, -1, s, 1, -s};
        for (uint32_t i = 0; i < 8; i++) {
            of[i] = offsets[i];
        }
    }
};
// OpenNeighbours for a cell of the active region's interior, from the
// closed-cell bytes: the frame stands for the bounds.
inline uint32_t FramedOpenNeighbours(const uint8_t* cell, const ClosedOffsets& offsets) {
    uint32_t bits = 0;
    for (uint32_t i = 0; i < 8; i++) {
        bits |= static_cast<uint32_t>(cell[offsets.of[i]] == 0) << i;
    }
    return bits;
}
// The bit that marks the frame's bytes in closedCells_, beside the two flags.
constexpr uint8_t FRAME_BIT = 4;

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
// What a step to each neighbour adds to the packed word: the fields do not
// carry into one another, as x and y stay inside the grid.
constexpr uint64_t Step(const Neighbour& n) {
    return (static_cast<uint64_t>(n.cost) << 32) +
           static_cast<uint64_t>(static_cast<int64_t>(n.dx) * 65536 + n.dy);
}
constexpr uint64_t STEPS[8] = {Step(NEIGHBOURS[0]), Step(NEIGHBOURS[1]), Step(NEIGHBOURS[2]),
                               Step(NEIGHBOURS[3]), Step(NEIGHBOURS[4]), Step(NEIGHBOURS[5]),
                               Step(NEIGHBOURS[6]), Step(NEIGHBOURS[7])};

} // namespace

const SearchResult& GridSearch::FindPath(const SearchQuery& query) {
    Options = query.options;
    FindPath(query.startX, query.startY, query.goalX, query.goalY);
    return Result;
}

void GridSearch::FindPath(uint32_t startX, uint32_t startY, uint32_t goalX, uint32_t goalY) {
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    Result = SearchResult{};
    Result.startCount = count.QuadPart;

    // A cell outside the grid is refused like a blocked cell.
    bool outside = startX >= columns_ || startY >= rows_ || goalX >= columns_ || goalY >= rows_;
    if (outside || IsBlocked(startX, startY) || IsBlocked(goalX, goalY)) {
        QueryPerformanceCounter(&count);
        Result.startCount = count.QuadPart;
        FinishSearch(SearchOutcome::REFUSED);
        return;
    }

    const uint64_t cells = uint64_t(columns_) * rows_;
    for (;;) {
        ClearVisitedMarks(regionColumns_, regionRows_);
        FrameRegion(regionColumns_, regionRows_);
        RecycleNodes();
        BeginOpenList(goalX, goalY);
        if (Options.straightLineCheck) {
            Sight.Forget();
        }
        // The pool is full after recycling, unless a caller keeps nodes out of it.
        if (FreeList.empty()) {
            lastCreated_ = 0;
            FinishSearch(SearchOutcome::POOL_EXHAUSTED);
            return;
        }
        Expand(startX, startY, goalX, goalY);
        // A growing pool that ran out doubles, and the search runs again:
        // the same search, so the same result as with the larger pool at once.
        if (!grows_ || Outcome != SearchOutcome::POOL_EXHAUSTED || capacity_ >= cells) {
            return;
        }
        RecycleNodes();
        const uint64_t doubled = uint64_t(capacity_) * 2;
        ReservePool(static_cast<uint32_t>(doubled < cells ? doubled : cells));
    }
}

namespace {
// Clears the visited marks of count words of a column, copies their blocked
// flags into flags, and returns every bit the words hold. After most searches
// the grid has left the nearer caches, and the pass is bound by memory; with
// SSE2, a run of 16 words (a cache line's worth) without a mark is only read,
// so that it need not be written back.
uint32_t ClearColumn(uint32_t* words, uint8_t* flags, uint32_t count) {
    uint32_t y = 0;
    uint32_t bits = 0;
#if defined(__SSE2__)
    const __m128i blocked = _mm_set1_epi32(CELL_BLOCKED);
    const __m128i visited = _mm_set1_epi32(CELL_VISITED);
    __m128i seen = _mm_setzero_si128();
    for (; y + 16 <= count; y += 16) {
        __m128i run[4];
        for (uint32_t i = 0; i < 4; i++) {
            run[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words + y + 4 * i));
        }
        const __m128i any =
            _mm_or_si128(_mm_or_si128(run[0], run[1]), _mm_or_si128(run[2], run[3]));
        seen = _mm_or_si128(seen, any);
        const __m128i low =
            _mm_packs_epi32(_mm_and_si128(run[0], blocked), _mm_and_si128(run[1], blocked));
        const __m128i high =
            _mm_packs_epi32(_mm_and_si128(run[2], blocked), _mm_and_si128(run[3], blocked));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(flags + y), _mm_packus_epi16(low, high));
        const __m128i marked = _mm_cmpeq_epi32(_mm_and_si128(any, visited), visited);
        if (_mm_movemask_epi8(marked) != 0) {
            for (uint32_t i = 0; i < 4; i++) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(words + y + 4 * i),
                                 _mm_andnot_si128(visited, run[i]));
            }
        }
    }
    uint32_t lanes[4];
    std::memcpy(lanes, &seen, sizeof lanes);
    bits = lanes[0] | lanes[1] | lanes[2] | lanes[3];
#endif
    for (; y < count; y++) {
        const uint32_t cell = words[y] & ~CELL_VISITED;
        words[y] = cell;
        flags[y] = static_cast<uint8_t>(cell & CELL_BLOCKED);
        bits |= cell;
    }
    return bits;
}
} // namespace

void GridSearch::ClearVisitedMarks(uint32_t columns, uint32_t rows) {
    // The marks of the last search alone, when nothing else can have marked a
    // cell since and they are few: a search costs what it touched, not a
    // pass over the grid. Marks outside the region stay, as a pass over the
    // region would leave them.
    const uint64_t regionCells = uint64_t(columns) * rows;
    if (!marksUnknown_ && uint64_t(lastCreated_) * 8 <= regionCells) {
        for (uint32_t n = 0; n < lastCreated_; n++) {
            const uint32_t x = PackedX(packedNodes_[n]);
            const uint32_t y = PackedY(packedNodes_[n]);
            if (x < columns && y < rows) {
                Cells[size_t(x) * rows_ + y] &= ~CELL_VISITED;
                closedCells_[size_t(x) * closedStride_ + y] &= static_cast<uint8_t>(~CELL_VISITED);
            }
        }
    } else {
        // One pass clears the marks in Cells, copies the blocked flags into
        // closedCells_, and gathers every bit the words hold; it wipes the
        // frame's bits in the region, so the frame is drawn again.
        uint32_t bits = 0;
        for (uint32_t x = 0; x < columns; x++) {
            bits |= ClearColumn(Cells.data() + size_t(x) * rows_,
                                closedCells_.data() + size_t(x) * closedStride_, rows);
        }
        const bool whole = columns == columns_ && rows == rows_;
        const bool other = (bits & ~(CELL_BLOCKED | CELL_VISITED)) != 0;
        otherBits_ = whole ? other : otherBits_ || other;
        marksUnknown_ = false;
        frameDrawn_ = false;
    }
    // The loop's counters end as the loop over the region leaves them.
    LoopI = columns;
    if (columns > 0) {
        LoopJ = rows;
    }
}

void GridSearch::FrameRegion(uint32_t columns, uint32_t rows) {
    if (frameDrawn_ && columns == framedColumns_ && rows == framedRows_) {
        return;
    }
    // The frame: column and row 0 of the region, and the first column and
    // row past it. Its bytes keep the cells' own flags beside FRAME_BIT,
    // for the bounded test of the cells outside the interior.
    const auto mark = [this](uint32_t frameColumns, uint32_t frameRows, bool on) {
        const auto set = [&](uint32_t x, uint32_t y) {
            uint8_t& byte = closedCells_[size_t(x) * closedStride_ + y];
            byte = on ? byte | FRAME_BIT : byte & static_cast<uint8_t>(~FRAME_BIT);
        };
        for (uint32_t x = 0; x < frameColumns; x++) {
            set(x, 0);
            set(x, frameRows);
        }
        for (uint32_t y = 0; y <= frameRows; y++) {
            set(0, y);
            set(frameColumns, y);
        }
    };
    mark(framedColumns_, framedRows_, false);
    mark(columns, rows, true);
    framedColumns_ = columns;
    framedRows_ = rows;
    frameDrawn_ = true;
}

SearchNode* GridSearch::TakeReferenceNode() {
    ChooseBestNode();
    SearchNode* chosen = OpenList[BestIndex];
    OpenList.erase(OpenList.begin() + BestIndex);
    return chosen;
}

void GridSearch::Expand(uint32_t startX, uint32_t startY, uint32_t goalX, uint32_t goalY) {
    const bool sight = Options.straightLineCheck;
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
    const uint32_t columns = regionColumns_;
    const uint32_t rows = regionRows_;
    // The interior of the active region, columns and rows 1 to columns - 1
    // and rows - 1, tested as x - 1 < interiorColumns: its cells have the
    // frame of closedCells_ for their bounds.
    const uint32_t interiorColumns = columns >= 1 ? columns - 1 : 0;
    const uint32_t interiorRows = rows >= 1 ? rows - 1 : 0;
    const uint32_t weight = Options.weight;
    const bool markByStore = !otherBits_;
    const uint32_t stride = closedStride_;
    const ClosedOffsets offsets(stride);
    uint8_t* const closed = closedCells_.data();
    uint32_t* const cells = Cells.data();
    const size_t cellStride = rows_;
    BucketQueue::Cursor queue{};
    const uint32_t goalCell = static_cast<uint32_t>(PackNode(goalX, goalY, 0));
    // |x - goalX| by column, then |y - goalY| by row: the estimate of a cell
    // is (a + b + 2 max(a, b)) times the weight, which is Heuristic's 3 per
    // straight and 4 per diagonal step, without the four differences and
    // the weight's load for every node.
    uint32_t* const goalDistance = goalDistance_.data();
    uint32_t* const rowDistance = goalDistance + columns_;
    for (uint32_t x = 0; x < columns_; x++) {
        goalDistance[x] = x > goalX ? x - goalX : goalX - x;
    }
    for (uint32_t y = 0; y < rows_; y++) {
        rowDistance[y] = y > goalY ? y - goalY : goalY - y;
    }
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
    packed[0] = PackNode(startX, startY, 0);
    if constexpr (FAST) {
        queue.Push(start->f, 0);
    } else {
        OpenList.push_back(start);
    }
    // The start may lie on the frame, whose bit stays.
    closed[size_t(startX) * stride + startY] |= CELL_VISITED;
    cells[size_t(startX) * cellStride + startY] |= CELL_VISITED;
    uint32_t created = 1;
    uint32_t expanded = 0;

    // The open list runs empty, unless the goal is reached or the pool runs out.
    SearchOutcome outcome = SearchOutcome::NO_PATH;
    SearchNode* current = nullptr;
    BucketQueue::Choice chosen{};
    while (expanded < created) {
        uint64_t fields;
        if constexpr (FAST) {
            chosen = queue.Take();
            current = nodeAt(chosen.number);
            fields = packed[chosen.number];
        } else {
            current = TakeReferenceNode();
            fields = PackNode(current->x, current->y, current->g);
        }
        const uint32_t cx = PackedX(fields);
        const uint32_t cy = PackedY(fields);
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
        if (static_cast<uint32_t>(fields) == goalCell || (SIGHT && StraightLineFound)) {
            outcome = SearchOutcome::FOUND;
            break;
        }

        // A diagonal step needs only its target cell free: the two cells beside
        // the step are not tested.
        const size_t at = size_t(cx) * stride + cy;
        const uint32_t open = cx - 1 < interiorColumns && cy - 1 < interiorRows
                                  ? FramedOpenNeighbours(closed + at, offsets)
                                  : OpenNeighbours(closed, stride, cx, cy, columns, rows);
        for (uint32_t left = open; left != 0; left &= left - 1) {
            if (created == available) {
                outcome = SearchOutcome::POOL_EXHAUSTED;
                break;
            }
            const uint32_t i = static_cast<uint32_t>(__builtin_ctz(left));
            const uint64_t fieldsOf = fields + STEPS[i];
            const uint32_t x = PackedX(fieldsOf);
            const uint32_t y = PackedY(fieldsOf);
            const uint32_t g = PackedG(fieldsOf);
            const uint32_t a = goalDistance[x];
            const uint32_t b = rowDistance[y];
            const uint32_t h = (a + b + 2 * (a > b ? a : b)) * weight;
            SearchNode* const node = nodeAt(created);
            node->x = x;
            node->y = y;
            node->g = g;
            node->h = h;
            node->f = g + h;
            node->parent = current;
            packed[created] = fieldsOf;
            if constexpr (FAST) {
                queue.Push(g + h, created);
            } else {
                OpenList.push_back(node);
            }
            created++;
            // A start past the region can reach the frame past it, whose
            // bit stays; the byte was read just now.
            closed[static_cast<std::ptrdiff_t>(at) + offsets.of[i]] |= CELL_VISITED;
            // The cell's word was 0 (free, not visited, no other bit): a
            // store, where or-ing the mark in would wait for the word.
            if (markByStore) {
                cells[size_t(x) * cellStride + y] = CELL_VISITED;
            }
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
    if (!markByStore) {
        for (uint32_t n = 1; n < created; n++) {
            cells[size_t(PackedX(packed[n])) * cellStride + PackedY(packed[n])] |= CELL_VISITED;
        }
    }
    CurrentNode = current;
    lastCreated_ = created;
    Result.expanded = expanded;
    Result.generated = created;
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
    handedOut_.assign(pool - created, pool);
    FreeList.resize(FreeList.size() - created);
}

void GridSearch::FinishSearch(SearchOutcome outcome) {
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    Result.endCount = count.QuadPart;
    Result.status = outcome;
    Outcome = outcome;
    if (outcome == SearchOutcome::FOUND) {
        MeasureFoundPath();
    }
}

void GridSearch::MeasureFoundPath() {
    const PathMeasure measure = MeasurePathPoints(PathPoints);
    Result.cost = measure.cost;
    Result.length = measure.length;
}
