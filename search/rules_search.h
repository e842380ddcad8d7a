#pragma once
// The textbook searches under the benchmark rules, beside the designed search
// and independent of it: the problem the grid benchmark files give optimal
// lengths for.
//
// The rules: 8-connected; a straight step costs 1 and a diagonal step sqrt(2)
// (double precision in the lengths reported; the search itself compares
// lengths in PathCost's fixed point, rules_open_list.h); a diagonal step only
// when both cells it passes beside are free, so no corner is cut; every free
// cell may be entered; and a node is opened again when a cheaper path to it
// is found, even after its expansion.
//
// One RulesSearch serves one grid for any number of queries. Its per-cell
// memory is made once, when the grid is set; a query only resets what the
// previous one touched, by starting a new generation of stamps.
//
// Order of the open list: least f first (f = g + weight * h; for greedy, h
// alone). On equal f, astar, dijkstra and jps take the entry opened last
// first (mostly: see rules_open_list.h); wastar and greedy the larger g
// first. The search ends when the goal comes off the open list.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <string_view>
#include <vector>

#include "search/passability_grid.h"
#include "search/rules_open_list.h"
#include "search/straight_jumps.h"

enum class SearchAlgorithm {
    ASTAR,    // f = g + h: optimal with an admissible estimate
    WASTAR,   // f = g + weight * h: at most weight times the optimum
    DIJKSTRA, // f = g: optimal, no estimate
    GREEDY,   // f = h: no promise on length; a node's first path stays
    JPS,      // jump point search: A* over jump points, optimal under these rules
};

// The estimate of the remaining cost for a difference dx, dy to the goal.
enum class SearchHeuristic {
    OCTILE,    // max + (sqrt(2) - 1) * min: the exact cost on an empty grid
    EUCLIDEAN, // sqrt(dx^2 + dy^2)
    CHEBYSHEV, // max(dx, dy)
    ZERO,      // 0
};

// The estimate for a difference of dx columns and dy rows.
template <SearchHeuristic H> inline double Estimate(uint32_t dx, uint32_t dy) {
    if constexpr (H == SearchHeuristic::OCTILE) {
        // The larger as the sum less the smaller: one select, where max and
        // min together were compiled to a branch that a search mispredicts
        // whenever its way turns.
        const uint32_t smaller = std::min(dx, dy);
        return double(dx + dy - smaller) + (std::numbers::sqrt2 - 1) * double(smaller);
    } else if constexpr (H == SearchHeuristic::EUCLIDEAN) {
        return std::sqrt(double(dx) * dx + double(dy) * dy);
    } else if constexpr (H == SearchHeuristic::CHEBYSHEV) {
        return double(std::max(dx, dy));
    } else {
        return 0.0;
    }
}

// The estimate in the units of PathCost, for the lists ordered by
// OpenListKey: octile and chebyshev exactly, by integers alone (octile's
// sqrt(2) - 1 is PathCost's diagonal step less a straight one, so that f of
// the same steps and differences is the same number whichever way it was
// summed); euclidean rounded to the nearest unit.
template <SearchHeuristic H> inline PathCost EstimateCost(uint32_t dx, uint32_t dy) {
    if constexpr (H == SearchHeuristic::OCTILE) {
        const uint32_t smaller = std::min(dx, dy);
        return {uint64_t(dx + dy - smaller) * PathCost::ONE +
                uint64_t(smaller) * (PathCost::DIAGONAL - PathCost::ONE)};
    } else if constexpr (H == SearchHeuristic::CHEBYSHEV) {
        return {uint64_t(std::max(dx, dy)) * PathCost::ONE};
    } else if constexpr (H == SearchHeuristic::EUCLIDEAN) {
        return {uint64_t(Estimate<H>(dx, dy) * double(PathCost::ONE) + 0.5)};
    } else {
        return {};
    }
}

// Calls run.template operator()<H>() with the estimate named at run time, so
// that each search is compiled once for every estimate.
template <class Run> void WithHeuristic(SearchHeuristic heuristic, Run&& run) {
    switch (heuristic) {
    case SearchHeuristic::OCTILE:
        run.template operator()<SearchHeuristic::OCTILE>();
        break;
    case SearchHeuristic::EUCLIDEAN:
        run.template operator()<SearchHeuristic::EUCLIDEAN>();
        break;
    case SearchHeuristic::CHEBYSHEV:
        run.template operator()<SearchHeuristic::CHEBYSHEV>();
        break;
    case SearchHeuristic::ZERO:
        run.template operator()<SearchHeuristic::ZERO>();
        break;
    }
}

enum class RulesStatus {
    FOUND,
    NO_PATH,       // every cell reachable from the start was expanded
    BLOCKED_START, // the start cell is blocked
    BLOCKED_GOAL,  // the goal cell is blocked (and the start free)
    OUT_OF_RANGE,  // the start or the goal lies outside the grid
    BAD_WEIGHT,    // wastar with a weight that is not a number of at least 1
};

struct GridCell {
    uint32_t x;
    uint32_t y;
    bool operator==(const GridCell&) const = default;
};

// One expansion, recorded in order with RulesQuery::record: the node's cell,
// the cell it was reached from (the start's own), its g and its f.
struct RulesExpansion {
    GridCell cell;
    GridCell parent;
    double g;
    double f;
    // jps: the cells scanned before this expansion (RulesResult::scanned
    // holds them in scan order), so that a replay can show the scans grow.
    uint32_t scannedBefore;
};

struct RulesQuery {
    GridCell start;
    GridCell goal;
    SearchAlgorithm algorithm = SearchAlgorithm::ASTAR;
    // For astar, wastar, greedy and jps; dijkstra has none.
    SearchHeuristic heuristic = SearchHeuristic::OCTILE;
    double weight = 1; // wastar's factor on the estimate
    // Fill visited and scanned for drawing; off, the search writes neither.
    bool record = false;
};

struct RulesResult {
    RulesStatus status = RulesStatus::NO_PATH;
    // The path from start to goal, every cell of it, each a neighbour of the
    // one before; empty unless found. Start == goal gives the one cell.
    std::vector<GridCell> path;
    // The path's length: its straight steps plus sqrt(2) times its diagonal
    // steps, counted on the path, so that equal step counts give equal costs
    // whatever the algorithm.
    double cost = 0;
    // Nodes taken off the open list and expanded (the goal ends the search
    // and is not counted; a node opened again counts each time). For jps the
    // nodes are jump points, and jumpPoints is the same number.
    uint64_t expanded = 0;
    // Entries put on the open list: the start, and every node given a first
    // or cheaper path.
    uint64_t generated = 0;
    // Expansions of a node that had been expanded before, with a cheaper path.
    uint64_t reopened = 0;
    uint64_t jumpPoints = 0;
    // jps: cells its scans stepped onto, counted each time.
    uint64_t scannedSteps = 0;
    // With record: the cells given a node, once each, in the order they got
    // it (for jps its jump points).
    std::vector<GridCell> visited;
    // With record, jps only: the cells its scans stepped onto, once each.
    std::vector<GridCell> scanned;
    // With record: every expansion, in order (expanded of them).
    std::vector<RulesExpansion> expansions;
};

class RulesSearch {
  public:
    // A search over an empty grid: every query is out of range.
    RulesSearch() = default;
    explicit RulesSearch(const PassabilityGrid& grid) { SetGrid(grid); }

    // Takes a copy of the grid and makes the per-cell memory for its size.
    void SetGrid(const PassabilityGrid& grid);
    const PassabilityGrid& Grid() const { return Cells; }
    // Blocks or frees one cell between queries; outside the grid, nothing.
    void SetBlocked(uint32_t x, uint32_t y, bool blocked);

    // Answers a query into result, whose vectors keep their capacity from
    // one query to the next.
    void Search(const RulesQuery& query, RulesResult& result);
    RulesResult Search(const RulesQuery& query) {
        RulesResult result;
        Search(query, result);
        return result;
    }

  private:
    // astar, wastar, dijkstra and greedy (rules_search.cpp).
    void RunBestFirst(const RulesQuery& query, RulesResult& result);
    template <SearchHeuristic H, bool GREEDY, bool RECORD, class OPEN>
    void BestFirst(const RulesQuery& query, double weight, OPEN& list, RulesResult& result);
    // jps (jump_point_search.cpp).
    void RunJumpPoints(const RulesQuery& query, RulesResult& result);
    template <SearchHeuristic H, bool RECORD>
    void JumpPoints(const RulesQuery& query, RulesResult& result);
    // The scans from the cell at index, (x, y), in direction (its index in
    // the scan order of jump_point_search.cpp): the number of steps to the
    // jump point they find, or 0 when they find none.
    template <bool RECORD>
    uint32_t JumpStraight(uint32_t index, int32_t x, int32_t y, uint32_t direction,
                          RulesResult& result);
    template <bool RECORD>
    uint32_t JumpDiagonal(uint32_t index, int32_t x, int32_t y, uint32_t direction,
                          RulesResult& result);

    // What the search knows of a cell, together so that a look at a
    // neighbour meets one cache line.
    struct CellRecord {
        PathCost g;      // of the cheapest path found
        uint32_t stamp;  // Generation: reached; Generation + 1: expanded
        uint32_t parent; // index of the cell it was reached from; the start's own
    };

    // What a search loop works with, copied out of the object so that the
    // compiler can keep it in registers: nothing the loop writes through a
    // pointer can change it.
    struct Frame {
        CellRecord* records;
        uint32_t stride; // of the grid's rows
        uint32_t generation;
        int32_t goalX;
        int32_t goalY;
        double weight;
        uint64_t generated;
        std::vector<GridCell>* visited;
    };
    Frame MakeFrame(double weight, RulesResult& result) {
        return {Records.data(), Cells.Stride(), Generation, GoalX,
                GoalY,          weight,         0,          &result.visited};
    }

    // Gives the cell at index (coordinates x, y) the path from parent of cost
    // g when it has none yet or a dearer one (greedy: only when it has none),
    // and puts it on the open list with f = g + weight * h, or h for greedy,
    // through the list's cursor open. True when it gave the cell that path.
    // Inlined at each of its call sites: a call would cost more than its
    // common case, a look at a stamp and a return.
    template <SearchHeuristic H, bool GREEDY, bool RECORD, class CURSOR>
    [[gnu::always_inline]] static bool Reach(Frame& frame, CURSOR& open, uint32_t index, int32_t x,
                                             int32_t y, PathCost g, uint32_t parent) {
        CellRecord& record = frame.records[index];
        if ((record.stamp | 1) == frame.generation + 1) {
            // The hints here, in the best-first loop and in the ring's cursor
            // lay the common way out straight through the code: 1-10 %
            // faster, by map.
            if (GREEDY || g.units >= record.g.units) [[likely]] {
                return false;
            }
        } else {
            record.stamp = frame.generation;
            if constexpr (RECORD) {
                frame.visited->push_back({uint32_t(x), uint32_t(y)});
            }
        }
        record.g = g;
        record.parent = parent;
        // Its expansion will read the rows above and below: ask for them
        // now, so that they arrive while the search does other work. On
        // the larger maps the records are out of the nearer caches, and
        // waiting for them was much of the time. A row's three neighbours
        // lie in two cache lines whenever the cell is at either end of its
        // line (four records a line), so both ends are asked for. That made
        // no difference on a quiet machine, and the maze, where every step
        // is to new cells, 10 % faster with memory contended by another
        // process. (Asking for the cell's own row as well was much slower
        // on the open maps.)
        __builtin_prefetch(&frame.records[index - frame.stride - 1]);
        __builtin_prefetch(&frame.records[index - frame.stride + 1]);
        __builtin_prefetch(&frame.records[index + frame.stride - 1]);
        __builtin_prefetch(&frame.records[index + frame.stride + 1]);
        const uint32_t dx = uint32_t(std::abs(x - frame.goalX));
        const uint32_t dy = uint32_t(std::abs(y - frame.goalY));
        OpenEntry entry{0, g, index, uint16_t(x), uint16_t(y)};
        if constexpr (CURSOR::ORDERED_BY_KEY) {
            // Weight 1 (astar, dijkstra, jps): f by integers, no rounding.
            entry.key = OpenListKey(PathCost{g.units + EstimateCost<H>(dx, dy).units});
            open.PushKeyed(entry);
        } else {
            const double h = Estimate<H>(dx, dy);
            open.Push(entry, GREEDY ? h : g.Value() + frame.weight * h);
        }
        frame.generated++;
        return true;
    }

    // Records the expansion of the node at index, taken off the open list
    // with the entry top, of f (recomputed: the lists keep only its order).
    void RecordExpansion(uint32_t index, const OpenEntry& top, double f,
                         RulesResult& result) const {
        const uint32_t parent = Records[index].parent;
        result.expansions.push_back({{Cells.X(index), Cells.Y(index)},
                                     {Cells.X(parent), Cells.Y(parent)},
                                     top.steps.Value(),
                                     f,
                                     uint32_t(result.scanned.size())});
    }

    // Starts a new generation of stamps: every record becomes stale.
    void NextGeneration();
    // Sets the moves of cell (x, y) from the grid.
    void SetMoves(uint32_t x, uint32_t y);
    // Marks a cell a jps scan stepped onto, for drawing.
    void RecordScanned(uint32_t index, RulesResult& result);
    // Fills the path from the goal's chain of parents; segments between
    // jump points are filled in step by step.
    void TracePath(uint32_t goal, RulesResult& result) const;

    PassabilityGrid Cells;
    // What the search knows of each cell, by cell index, FramedSize() of
    // them; a cost and a parent count only while the stamp is of the current
    // generation.
    std::vector<CellRecord> Records;
    std::vector<uint32_t> ScanStamps; // by cell index: drawn scanned in this generation
    // jps: the direction (its index in the scan order) in which each jump
    // point was reached by its cheapest path found, so that expanding it
    // needs no division to find where its parent lies.
    std::vector<uint8_t> Arrival;
    // By cell index: the moves the rules allow from the cell, a bit each
    // (rules_search.cpp), so that an expansion reads one byte where it read
    // eight cells and combined them.
    std::vector<uint8_t> Moves;
    // Where jps's straight scans stop, for every cell: made with the grid
    // (not by a query, so that a query's time is the search alone) and kept
    // up to date by SetBlocked.
    StraightJumps Jumps;
    uint32_t Generation = 0; // even; the stamps of this query are it and it + 1
    uint32_t GoalIndex = 0;
    int32_t GoalX = 0;
    int32_t GoalY = 0;
    RulesOpenList Open;      // wastar and greedy
    RingOpenList RingOpen;   // astar and dijkstra
    RadixOpenList RadixOpen; // jps
};

// Names as the tools write them: astar, wastar, dijkstra, greedy, jps;
// octile, euclidean, chebyshev, zero; found, no_path, blocked_start,
// blocked_goal, out_of_range, bad_weight.
std::string_view AlgorithmName(SearchAlgorithm algorithm);
std::string_view HeuristicName(SearchHeuristic heuristic);
std::string_view RulesStatusName(RulesStatus status);
// False, value untouched, for a name that is none of the above.
bool ParseAlgorithm(std::string_view name, SearchAlgorithm& value);
bool ParseHeuristic(std::string_view name, SearchHeuristic& value);
