// The node pool and the grid's storage: every search node is made before a
// search, and only circulates between FreeList, OpenList and ClosedList
// during it. A growing pool adds nodes between searches, never during one.

#include <stdexcept>
#include <string>

#include "platform/huge_pages.h"
#include "search/grid_search.h"
#include "search/sample_parameters.h"

namespace {

// The first pool of a growing engine: enough for most searches on the
// benchmark maps, small beside their grids.
constexpr uint32_t FIRST_GROWING_POOL = 1u << 16;

std::string TooLarge(uint32_t columns, uint32_t rows) {
    return "a grid of " + std::to_string(columns) + " x " + std::to_string(rows) +
           " cells is larger than the search takes: at most " + std::to_string(MAX_GRID_SIDE) +
           " cells a side and " + std::to_string(MAX_GRID_CELLS) + " cells in all";
}

} // namespace

GridSearch::GridSearch(uint32_t columns, uint32_t rows, uint32_t nodeCapacity)
    : columns_(columns), rows_(rows), capacity_(0), grows_(nodeCapacity == POOL_GROW),
      regionColumns_(columns), regionRows_(rows), closedStride_(rows + 1),
      workbenchSized_(columns <= GRID_COLUMNS && rows <= GRID_ROWS) {
    if (columns > MAX_GRID_SIDE || rows > MAX_GRID_SIDE ||
        uint64_t(columns) * rows > MAX_GRID_CELLS) {
        throw std::invalid_argument(TooLarge(columns, rows));
    }
    PrepareSampleParameters();
    CurrentNode = nullptr;
    StartNode = nullptr;
    StraightLineFound = false;
    Cells.assign(size_t(columns) * rows, 0);
    closedCells_.assign(size_t(columns + 1) * closedStride_, 0);
    goalDistance_.assign(size_t(columns) + rows, 0);
    Sight.Reserve(columns > rows ? columns : rows);
    const uint64_t cells = uint64_t(columns) * rows;
    uint32_t first = nodeCapacity;
    if (grows_) {
        first = cells < FIRST_GROWING_POOL ? static_cast<uint32_t>(cells) : FIRST_GROWING_POOL;
        first = first == 0 ? 1 : first;
    }
    ReservePool(first);
    // Every search walks these blocks all over (platform/huge_pages.h).
    AdviseHugePages(Cells.data(), Cells.size() * sizeof(uint32_t));
}

GridSearch::~GridSearch() = default;

void GridSearch::ReservePool(uint32_t capacity) {
    // The workbench's lists hold its fixed number of points; any other
    // engine's hold a path through every node its pool has.
    const bool workbench =
        columns_ == GRID_COLUMNS && rows_ == GRID_ROWS && !grows_ && capacity == NODE_POOL_SIZE;
    const size_t points = workbench ? PATH_CAPACITY : size_t(capacity) + 4;
    PathPoints.resize(points, PathPoint{0, 0});
    FilterPoints.resize(points, PathPoint{0, 0});
    if (capacity <= capacity_) {
        return;
    }
    const uint32_t added = capacity - capacity_;
    OpenList.reserve(capacity);
    ClosedList.reserve(capacity);
    FreeList.reserve(capacity);
    handedOut_.reserve(capacity);
    packedNodes_.resize(capacity);
    // Default-initialised, as nodes are: the search writes every field.
    nodeStore_.emplace_back(new SearchNode[added]);
    SearchNode* block = nodeStore_.back().get();
    for (LoopI = 0; LoopI < added; LoopI++) {
        FreeList.push_back(&block[LoopI]);
    }
    capacity_ = capacity;
    // The deepest chain of diagonal steps the pool allows, plus the largest
    // estimate on the grid at weight 10, the workbench's largest.
    const uint64_t side = uint64_t(columns_) + rows_;
    FastOpenList.Reserve(capacity, uint64_t(DIAGONAL_COST) * capacity + 4 * side * 10);
    AdviseHugePages(block, added * sizeof(SearchNode));
    AdviseHugePages(packedNodes_.data(), packedNodes_.size() * sizeof(uint64_t));
    for (const std::vector<SearchNode*>* list : {&OpenList, &ClosedList, &FreeList, &handedOut_}) {
        AdviseHugePages(list->data(), list->capacity() * sizeof(SearchNode*));
    }
    FastOpenList.AdviseHugePages();
}

void GridSearch::RecycleNodes() {
    if (ClosedList.size() + OpenList.size() == handedOut_.size()) {
        // The lists hold just the nodes the last search took: they go back
        // where they lay, so FreeList keeps one order from search to search
        // and every search makes its nodes along the pool's memory. Put back
        // in any other order, the pool ends up shuffled after a few long
        // searches, and each node made is a cache miss: searches on the
        // 512 x 512 benchmark maps took 1.5 to 2 times as long.
        FreeList.insert(FreeList.end(), handedOut_.begin(), handedOut_.end());
    } else {
        // Someone else took or gave back nodes: closed nodes go back
        // last-expanded first, which keeps the next search near this one's
        // memory order.
        FreeList.insert(FreeList.end(), ClosedList.rbegin(), ClosedList.rend());
        FreeList.insert(FreeList.end(), OpenList.begin(), OpenList.end());
    }
    handedOut_.clear();
    ClosedList.clear();
    OpenList.clear();
    FastOpenList.Clear();
}

void GridSearch::SetActiveRegion(uint32_t columns, uint32_t rows) {
    columns = columns < columns_ ? columns : columns_;
    rows = rows < rows_ ? rows : rows_;
    if (columns != regionColumns_ || rows != regionRows_) {
        // Marks outside the old region may now lie inside the new one.
        marksUnknown_ = true;
    }
    regionColumns_ = columns;
    regionRows_ = rows;
}

void GridSearch::SetCell(uint32_t x, uint32_t y, uint32_t word) {
    Cells[size_t(x) * rows_ + y] = word;
    uint8_t& closed = closedCells_[size_t(x) * closedStride_ + y];
    closed = static_cast<uint8_t>((closed & ~(CELL_BLOCKED | CELL_VISITED)) |
                                  (word & (CELL_BLOCKED | CELL_VISITED)));
    if ((word & CELL_VISITED) != 0) {
        marksUnknown_ = true;
    }
    if ((word & ~(CELL_BLOCKED | CELL_VISITED)) != 0) {
        otherBits_ = true;
    }
}

void GridSearch::SetBlocked(uint32_t x, uint32_t y, bool blocked) {
    const uint32_t word = Cell(x, y) & ~(CELL_BLOCKED | CELL_VISITED);
    SetCell(x, y, blocked ? word | CELL_BLOCKED : word);
}
