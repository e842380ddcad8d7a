#pragma once
// The search engine: an occupancy grid of any size, the path-point lists that
// carry a found path to its readers, the working fields of the search, and a
// pool of search nodes that circulate through three lists. It reads no global:
// what to search comes in a query, how it ended goes out in a result, and
// what it visited stays readable in the grid and the lists until the next
// search. The workbench's search is one engine at 800 x 600 cells with a pool
// of 100,000 nodes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/win_types.h"
#include "search/bucket_queue.h"
#include "search/sight_memory.h"

// The workbench's grid: a cell size of 1 gives one cell per pixel of the
// 800 x 600 picture.
constexpr uint32_t GRID_COLUMNS = 800;
constexpr uint32_t GRID_ROWS = 600;
constexpr uint32_t PATH_CAPACITY = 1000;    // the workbench's PathPoints and FilterPoints
constexpr uint32_t NODE_POOL_SIZE = 100000; // the workbench's pool
// A node capacity that grows as searches need it, up to one node for every
// cell of the grid, as many as a search can make, since a cell gets at most
// one node.
constexpr uint32_t POOL_GROW = 0;
// The largest grid an engine takes: a node packs a coordinate in 16 bits, and
// 2^24 cells keep every per-cell array within a few hundred megabytes.
constexpr uint32_t MAX_GRID_SIDE = 65535;
constexpr uint64_t MAX_GRID_CELLS = uint64_t(1) << 24;

// Flag bits of a cell word; every other bit stays 0.
constexpr uint32_t CELL_BLOCKED = 1; // not walkable
constexpr uint32_t CELL_VISITED = 2; // the current search made a node for this cell

// Step costs, also the heuristic's factors for straight and diagonal parts.
constexpr uint32_t STRAIGHT_COST = 3;
constexpr uint32_t DIAGONAL_COST = 4;
// Starting value of BestF in every scan of the open list.
constexpr uint32_t BEST_F_START = 10000;
// How the last call of FindPath ended.
enum class SearchOutcome {
    NONE,           // no search yet
    REFUSED,        // start or goal blocked, or outside the grid: nothing changed
    NO_PATH,        // the open list ran empty
    POOL_EXHAUSTED, // the search needed more nodes than the pool holds
    FOUND,          // the goal was reached or seen; PathPoints holds the new path
};

// A point in cell coordinates. A point list ends at the first entry whose x is
// 0, so a cell in column 0 cannot be stored as an ordinary point.
struct PathPoint {
    uint32_t x;
    uint32_t y;
};

// True when entry index of a point list is its end: the first entry whose x
// is 0, or any index past the list, so no reader that looks ahead can run off
// the end of a list without an end entry.
inline bool EndsList(const std::vector<PathPoint>& list, uint32_t index) {
    return index >= list.size() || list[index].x == 0;
}

// A point list measured as its readers see it (up to the end entry), each
// segment as its cheapest 8-connected walk.
struct PathMeasure {
    uint32_t points = 0;
    // 3 per straight step and 4 per diagonal step: for an unfiltered path of
    // single steps this is the goal node's g.
    uint64_t cost = 0;
    // The octile length: 1 per straight step, sqrt(2) per diagonal step.
    double length = 0;
};
PathMeasure MeasurePathPoints(const std::vector<PathPoint>& list);

// The workbench's active region at a cell size: the columns and rows the cell
// size covers whole (the remainder of 800 or 600 pixels is dropped).
inline uint32_t ActiveColumns(uint32_t cellSize) {
    return GRID_COLUMNS / cellSize;
}
inline uint32_t ActiveRows(uint32_t cellSize) {
    return GRID_ROWS / cellSize;
}

// A node of the search. It has no constructor: the pool hands nodes out with
// whatever their previous use left in them, and the search writes every field.
struct SearchNode {
    uint32_t x;
    uint32_t y;
    uint32_t g; // cost from the start: 3 per straight step, 4 per diagonal step
    uint32_t h; // heuristic estimate of the cost to the goal
    uint32_t f; // g + h
    SearchNode* parent;
};

// How a search runs, apart from its end points: the heuristic's weight and the
// two refinements (the straight-line check and the filter).
struct SearchOptions {
    uint32_t weight = 0;
    bool straightLineCheck = false;
    bool advancedFiltering = false;
};

// One search: from the start cell to the goal cell, with its options.
struct SearchQuery {
    uint32_t startX = 0;
    uint32_t startY = 0;
    uint32_t goalX = 0;
    uint32_t goalY = 0;
    SearchOptions options;
};

// How the last search ended and what it cost. The path itself is PathPoints,
// goal first, as every reader of it sees it.
struct SearchResult {
    SearchOutcome status = SearchOutcome::NONE;
    uint32_t expanded = 0;  // nodes taken from the open list
    uint32_t generated = 0; // nodes made, the start included
    // The path's cost in the search's units (3 per straight, 4 per diagonal
    // step; a joined segment counts as its cheapest 8-connected walk) and its
    // length in cells (1 per straight step, sqrt 2 per diagonal). Both 0
    // unless the search found a path.
    uint64_t cost = 0;
    double length = 0;
    // Performance-counter readings at the start and the end of the search.
    int64_t startCount = 0;
    int64_t endCount = 0;
};

class GridSearch {
  public:
    // An engine for a grid of columns x rows cells, all free, with a pool of
    // nodeCapacity nodes (POOL_GROW: as many as the searches need). The
    // workbench's is the default. Throws std::invalid_argument, saying the limit, for a grid
    // above MAX_GRID_SIDE on a side or MAX_GRID_CELLS in all.
    explicit GridSearch(uint32_t columns = GRID_COLUMNS, uint32_t rows = GRID_ROWS,
                        uint32_t nodeCapacity = NODE_POOL_SIZE);
    ~GridSearch();
    GridSearch(const GridSearch&) = delete;
    GridSearch& operator=(const GridSearch&) = delete;

    // The grid's size and the pool's.
    uint32_t Columns() const { return columns_; }
    uint32_t Rows() const { return rows_; }
    uint32_t Capacity() const { return capacity_; }
    bool Grows() const { return grows_; }

    // The active region: the searches enter columns 1 to columns - 1 and rows
    // 1 to rows - 1 of it (column and row 0 are never entered), and clear
    // the visited marks in it. The whole grid unless set smaller; the
    // workbench sets it from the cell size. At most the grid's size.
    void SetActiveRegion(uint32_t columns, uint32_t rows);
    uint32_t RegionColumns() const { return regionColumns_; }
    uint32_t RegionRows() const { return regionRows_; }

    // The word of cell (x, y), inside the grid.
    uint32_t Cell(uint32_t x, uint32_t y) const { return Cells[size_t(x) * rows_ + y]; }
    bool IsBlocked(uint32_t x, uint32_t y) const { return (Cell(x, y) & CELL_BLOCKED) != 0; }
    // The words of column x, Rows() of them, for readers of whole columns.
    const uint32_t* Column(uint32_t x) const { return Cells.data() + size_t(x) * rows_; }
    // The only way to write a cell from outside the search: the engine keeps
    // its own copy of the flags and knows which marks its searches made, so a
    // write it did not see would give wrong searches. A word with the visited
    // mark or any other bit makes the next search clear the marks of the
    // whole region.
    void SetCell(uint32_t x, uint32_t y, uint32_t word);
    // Sets or clears the blocked flag of a cell and clears its visited mark,
    // as a map load does.
    void SetBlocked(uint32_t x, uint32_t y, bool blocked);
    // Makes the next search clear the marks of the whole region, as after a
    // write of a mark from outside: what every search did before it knew
    // which marks were its own, kept for comparing the two.
    void ForgetMarks() { marksUnknown_ = true; }

    // The options FindPath(startX, startY, goalX, goalY) searches with.
    SearchOptions Options;
    // How the last search ended.
    SearchResult Result;

    // Pool: takes the node returned most recently, or null when the pool is empty.
    SearchNode* AllocNode();
    // Returns every node of ClosedList, then of OpenList, to the pool.
    void RecycleNodes();

    // Weighted A* from the start cell to the goal cell over the 8-connected grid.
    const SearchResult& FindPath(const SearchQuery& query);
    void FindPath(uint32_t startX, uint32_t startY, uint32_t goalX, uint32_t goalY);
    int32_t Heuristic(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

    // Writes the parent chain of CurrentNode into PathPoints, goal first, and
    // runs the filter when it is switched on.
    void ExtractPath(uint32_t goalX, uint32_t goalY);
    // Drops path points that a straight line between their neighbours can skip.
    void AdvancedFilter();

    // True when the straight segment between the two cells crosses no blocked cell.
    bool LineOfSight(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // LineOfSight from a cell to the goal of the current search: the same
    // answer, found sooner with what the search's earlier checks met (Sight).
    // Inline, in goal_in_sight.h.
    bool GoalInSight(int32_t x, int32_t y, int32_t goalX, int32_t goalY);
    int32_t RoundToCell(float v);

    // Classifies the active region from a map bitmap at a cell size: cell
    // (i, j) is blocked unless the pixel (i * cellSize, j * cellSize) is pure
    // black. The region becomes 800 / cellSize by 600 / cellSize cells (at
    // most the grid). Keeps the bitmap in MapDC and MapBitmap for whoever
    // makes the map's picture. A file that cannot be read blocks every cell
    // of the region and says why on standard error.
    void LoadMap(std::string fileName, uint32_t cellSize);
    // LoadMap without the message: false, with the reason, when the file gave
    // no bitmap (every cell is then blocked, as with LoadMap).
    bool LoadMapQuietly(const std::string& fileName, uint32_t cellSize, std::string& reason);
    // True when the map pixel is anything but pure black.
    bool IsPixelSet(int32_t x, int32_t y);
    // Releases the device context and bitmap of the last load.
    void ReleaseMap();

    // The path last found, goal first; read by the renderer. Both lists hold
    // PATH_CAPACITY entries in the workbench's engine; any other holds one
    // more than its pool has nodes (three more with the filter's look-ahead),
    // so that no path it finds is cut.
    std::vector<PathPoint> PathPoints;
    // Scratch list of the filter.
    std::vector<PathPoint> FilterPoints;
    HDC MapDC = nullptr;
    HBITMAP MapBitmap = nullptr;
    SearchNode* NewNode = nullptr;
    bool StraightLineFound = false;
    uint32_t BestF = 0;
    uint32_t BestIndex = 0;
    uint32_t LoopI = 0;
    uint32_t LoopJ = 0;
    uint32_t LoopK = 0;
    uint32_t PathCount = 0;
    // Nodes made by the current search and not yet expanded: in creation order
    // with the reference rule, in the order the rule would expand them with
    // the fast open list (see FastOpenList).
    std::vector<SearchNode*> OpenList;
    // Nodes the current search has expanded, in expansion order.
    std::vector<SearchNode*> ClosedList;
    // The pool: nodes not in use.
    std::vector<SearchNode*> FreeList;
    SearchNode* CurrentNode = nullptr;
    SearchNode* StartNode = nullptr;
    SearchOutcome Outcome = SearchOutcome::NONE;

    // How the search picks the next node to expand. Either way it is the open
    // node of least f, the earliest created winning ties, so both ways expand
    // the same nodes in the same order and leave the same results. With the
    // fast open list (the default, used by the workbench) the open nodes wait
    // in the queue by creation number while the search runs, and OpenList
    // receives them when it ends, in the order the queue would have chosen
    // them; BestF holds the f of the node taken and BestIndex its creation
    // number. With it disabled, the search scans OpenList, kept in creation
    // order, and BestIndex is the chosen node's index in it.
    BucketQueue FastOpenList;
    // The blocked cells the straight-line checks of the current search met.
    SightMemory Sight;

  private:
    // The occupancy grid, column by column: the word of cell (x, y) is
    // Cells[x * rows + y]. Written only through SetCell, SetBlocked and the
    // search itself.
    std::vector<uint32_t> Cells;
    uint32_t columns_;
    uint32_t rows_;
    uint32_t capacity_;
    bool grows_;
    uint32_t regionColumns_;
    uint32_t regionRows_;
    // Column stride of closedCells_: one row more than the grid, for the
    // frame below the last active row.
    uint32_t closedStride_;
    // True for grids no larger than the workbench's, where the straight-line
    // walk's integer shortcuts hold (sample_cell.h); larger grids walk plainly.
    bool workbenchSized_;

    // GoalInSight for the rays its inline part leaves open, given the entry
    // of the sight memory for the ray's direction.
    bool GoalInSightByWalk(int32_t x, int32_t y, int32_t goalX, int32_t goalY, uint32_t& blocker);
    // LineOfSight as a plain walk, the samples in order: any grid, any length.
    bool WalkLineOfSight(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    // The pool's nodes, side by side: the lists hold pointers into it. One
    // block takes two thirds of the memory of nodes made one by one and keeps
    // the nodes a search makes together close in memory.
    // A growing pool adds blocks, so that no node moves.
    std::vector<std::unique_ptr<SearchNode[]>> nodeStore_;
    // The nodes the last search took from FreeList, in the order they lay
    // there (SettleLists), for RecycleNodes to put back in that order.
    std::vector<SearchNode*> handedOut_;
    // Makes the pool hold `capacity` nodes, all of them in FreeList, with
    // room in every list and array sized by it.
    void ReservePool(uint32_t capacity);
    // x, y and g of every node of the current search, by creation number,
    // packed in one word each (PackNode): the fast loop reads the node it
    // expands from here, one load from an array written in creation order,
    // instead of following the pool's pointer to the node first. After a
    // search its first lastCreated_ entries name the cells it marked.
    std::vector<uint64_t> packedNodes_;
    uint32_t lastCreated_ = 0;
    // The current search's distances to the goal: |x - goalX| by column,
    // then |y - goalY| by row.
    std::vector<uint32_t> goalDistance_;
    // Set when a word may hold a bit besides the two flags: the search then
    // ors its marks in instead of storing them whole.
    bool otherBits_ = false;
    // Set when the marks in the region may be other than those of the last
    // search (a write from outside, a new region, no search yet): the next
    // search clears the whole region instead of only what the last one marked.
    bool marksUnknown_ = true;
    // The search's own copy of the cells' two flags, one byte per cell,
    // column by column with closedStride_: a quarter of Cells' memory, so the
    // neighbourhoods the loop reads stay in the nearest caches. Always equal
    // to the flags of Cells. Around the interior of the active region
    // (columns and rows 1 to the last active one) runs a frame, column and
    // row 0 and the first column and row past the region, whose bytes also
    // carry FRAME_BIT, so that a cell of the interior needs no test of the
    // bounds: any nonzero neighbour is closed to it.
    std::vector<uint8_t> closedCells_;
    // The region the frame is drawn around, and false when a pass over the
    // region has wiped the frame's bits inside it.
    uint32_t framedColumns_ = 0;
    uint32_t framedRows_ = 0;
    bool frameDrawn_ = false;

    void ChooseBestNode();
    // Clears the visited marks of the active region: only those the last
    // search made when nothing else wrote the grid since and they are few,
    // else all of them.
    void ClearVisitedMarks(uint32_t columns, uint32_t rows);
    // Moves the frame of closedCells_ to the active region.
    void FrameRegion(uint32_t columns, uint32_t rows);
    // Every way out of FindPath: reads the counter for the search's end time
    // and records how it ended.
    void FinishSearch(SearchOutcome outcome);
    // Chooses the open list's discipline for a search towards the goal.
    void BeginOpenList(uint32_t goalX, uint32_t goalY);
    // The search proper, from a free start cell inside the grid's storage
    // with the visited marks cleared and the lists recycled.
    void Expand(uint32_t startX, uint32_t startY, uint32_t goalX, uint32_t goalY);
    // Expand for one open-list discipline (FAST: the bucket queue) with the
    // straight-line check on (SIGHT) or off, so the loop tests neither.
    template <bool FAST, bool SIGHT>
    void ExpandWith(uint32_t startX, uint32_t startY, uint32_t goalX, uint32_t goalY);
    // The reference rule's choice, taken out of OpenList.
    SearchNode* TakeReferenceNode();
    // Leaves the lists as a search that made `created` nodes from the top of
    // FreeList does: those nodes out of FreeList, and the ones still waiting
    // in the fast open list in OpenList.
    void SettleLists(SearchNode* const* pool, uint32_t created);
    // The cost and length of PathPoints, into Result.
    void MeasureFoundPath();
};

// The pool's hand-out, inline (node_pool.cpp has the rest).
inline SearchNode* GridSearch::AllocNode() {
    if (FreeList.empty()) {
        return nullptr;
    }
    NewNode = FreeList.back();
    FreeList.pop_back();
    return NewNode;
}
