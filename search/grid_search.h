#pragma once
// The one search object: the occupancy grid sampled from the map, the path-point
// lists that carry a found path to the renderer, the working fields of the
// search, and a fixed pool of search nodes that circulate through three lists.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/win_types.h"
#include "search/bucket_queue.h"
#include "search/sight_memory.h"

constexpr uint32_t GRID_COLUMNS = 800; // a cell size of 1 gives one cell per pixel
constexpr uint32_t GRID_ROWS = 600;
constexpr uint32_t PATH_CAPACITY = 1000;    // entries of PathPoints and FilterPoints
constexpr uint32_t NODE_POOL_SIZE = 100000; // nodes made at construction
// Column stride of the search's closed-cell bytes: one row more than the grid,
// for the frame below the last active row.
constexpr uint32_t CLOSED_STRIDE = GRID_ROWS + 1;

// Flag bits of a cell word; every other bit stays 0.
constexpr uint32_t CELL_BLOCKED = 1; // not walkable
constexpr uint32_t CELL_VISITED = 2; // the current search made a node for this cell

// Step costs, also the heuristic's factors for straight and diagonal parts.
constexpr uint32_t STRAIGHT_COST = 3;
constexpr uint32_t DIAGONAL_COST = 4;
// Starting value of BestF in every scan of the open list.
constexpr uint32_t BEST_F_START = 10000;
// How the last call of FindPath ended. The search itself reports nothing; this
// is for the tools and tests that need to tell the endings apart.
enum class SearchOutcome {
    NONE,           // no search yet
    REFUSED,        // start or goal blocked, or outside the grid: nothing changed
    NO_PATH,        // the open list ran empty
    POOL_EXHAUSTED, // the search needed more than NODE_POOL_SIZE nodes
    FOUND,          // the goal was reached or seen; PathPoints holds the new path
};

// A point in cell coordinates. A point list ends at the first entry whose x is
// 0, so a cell in column 0 cannot be stored as an ordinary point.
struct PathPoint {
    uint32_t x;
    uint32_t y;
};

// True when entry index of a list of PATH_CAPACITY entries is its end: the
// first entry whose x is 0, or any index past the array, so no reader that
// looks ahead can run off the end of a list without an end entry.
inline bool EndsList(const PathPoint* list, uint32_t index) {
    return index >= PATH_CAPACITY || list[index].x == 0;
}

// The active region at a cell size: the columns and rows the cell size covers
// whole (the remainder of 800 or 600 pixels is dropped).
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

class GridSearch {
  public:
    GridSearch();
    ~GridSearch();
    GridSearch(const GridSearch&) = delete;
    GridSearch& operator=(const GridSearch&) = delete;

    // Pool: takes the node returned most recently, or null when the pool is empty.
    SearchNode* AllocNode();
    // Returns every node of ClosedList, then of OpenList, to the pool.
    void RecycleNodes();

    // Weighted A* from the start cell to the goal cell over the 8-connected grid.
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

    // Classifies the grid from a map bitmap at the current cell size and makes
    // the map picture. A file that cannot be read blocks every cell and leaves
    // no picture, and says why on standard error.
    void LoadMap(std::string fileName);
    // LoadMap without the message: false, with the reason, when the file gave
    // no bitmap (every cell is then blocked, as with LoadMap).
    bool LoadMapQuietly(const std::string& fileName, std::string& reason);
    // True when the map pixel is anything but pure black.
    bool IsPixelSet(int32_t x, int32_t y);
    // Releases the device context, bitmap and picture of the last load.
    void ReleaseMap();

    // The occupancy grid, column by column: the word of cell (x, y) is Cells[x][y].
    uint32_t Cells[GRID_COLUMNS][GRID_ROWS] = {};
    // The path last found, goal first; read by the renderer.
    PathPoint PathPoints[PATH_CAPACITY] = {};
    // Scratch list of the filter.
    PathPoint FilterPoints[PATH_CAPACITY] = {};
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
    BucketQueue FastOpenList{NODE_POOL_SIZE};
    // The blocked cells the straight-line checks of the current search met.
    SightMemory Sight;

  private:
    // GoalInSight for the rays its inline part leaves open, given the entry
    // of the sight memory for the ray's direction.
    bool GoalInSightByWalk(int32_t x, int32_t y, int32_t goalX, int32_t goalY, uint32_t& blocker);
    // The pool's nodes, side by side: the lists hold pointers into it. One
    // block takes two thirds of the memory of nodes made one by one and keeps
    // the nodes a search makes together close in memory.
    std::unique_ptr<SearchNode[]> nodeStore_;
    // x, y and g of every node of the current search, by creation number,
    // packed in one word each (PackNode): the fast loop reads the node it
    // expands from here, one load from an array written in creation order,
    // instead of following the pool's pointer to the node first.
    std::vector<uint64_t> packedNodes_;
    // The current search's distances to the goal: |x - goalX| by column,
    // then |y - goalY| by row.
    uint32_t goalDistance_[GRID_COLUMNS + GRID_ROWS] = {};
    // Set by ClearVisitedMarks: every word the search can reach holds no bit
    // but the two flags, so a new node's word can be stored whole.
    bool markByStore_ = true;
    // The search's own copy of the cells' two flags, one byte per cell,
    // column by column with CLOSED_STRIDE: a quarter of Cells' memory, so the
    // neighbourhoods the loop reads stay in the nearest caches. Around the
    // interior of the active region (columns and rows 1 to the last active
    // one) runs a frame of closed bytes, column and row 0 and the first
    // column and row past the region, so that a cell of the interior needs
    // no test of the bounds: any nonzero neighbour is closed to it. The
    // frame keeps each cell's own flags under its mark, for the bounded test
    // of the cells outside the interior.
    uint8_t closedCells_[(GRID_COLUMNS + 1) * CLOSED_STRIDE] = {};

    void ChooseBestNode();
    // Clears the visited marks of the active region and fills closedCells_
    // for a search in it.
    void ClearVisitedMarks(uint32_t columns, uint32_t rows, bool startInside);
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

// The program's one search object.
extern GridSearch Search;
