// The benchmark-rules searches: the rules on small drawn maps, the refusals,
// reopening, what a search records for drawing, the largest sides, and every
// algorithm against a plain reference search on random maps.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <queue>
#include <random>
#include <set>

#include "rules_fixture.h"
#include "search/path_check.h"
#include "search/rules_search.h"

namespace {

using A = SearchAlgorithm;
using H = SearchHeuristic;

// One way of running a query: the algorithm, the estimate it is steered by, and the weight that
// Query copies into the RulesQuery.
struct Variant {
    SearchAlgorithm algorithm;
    SearchHeuristic heuristic;
    double weight;
};

// Every combination that promises an optimal path.
const Variant OPTIMAL[] = {
    {A::ASTAR, H::OCTILE, 1}, {A::ASTAR, H::EUCLIDEAN, 1}, {A::ASTAR, H::CHEBYSHEV, 1},
    {A::ASTAR, H::ZERO, 1},   {A::WASTAR, H::OCTILE, 1},   {A::DIJKSTRA, H::OCTILE, 1},
    {A::JPS, H::OCTILE, 1},   {A::JPS, H::EUCLIDEAN, 1},   {A::JPS, H::CHEBYSHEV, 1},
    {A::JPS, H::ZERO, 1},
};

// Gives the label that SCOPED_TRACE and failure messages print for a variant. std::to_string
// prints the weight with six decimals, so a weight of 2.5 appears as "w2.500000".
std::string Describe(const Variant& v) {
    return std::string(AlgorithmName(v.algorithm)) + "/" + std::string(HeuristicName(v.heuristic)) +
           "/w" + std::to_string(v.weight);
}

// Fills the RulesQuery fields in declaration order. Recording is off unless asked, and
// RecordsWhatItVisited shows that the visited and scanned lists then stay empty.
RulesQuery Query(GridCell start, GridCell goal, const Variant& v, bool record = false) {
    return {start, goal, v.algorithm, v.heuristic, v.weight, record};
}

// The cost of one diagonal step. Every expected cost below is a count of straight steps plus a
// count of these.
constexpr double SQRT2 = std::numbers::sqrt2;

// Each map is checked against every optimal variant and then against two others. Only the optimal
// ones must reach the listed cost; all of them must return the listed status and a path that
// passes CheckPath.
TEST(RulesSearch, HandMadeMaps) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        RulesStatus status;
        double cost;
    };
    // Worked cases. With the wall ending at x = 4, the way round is 4 right, 2 down and 4 left,
    // which costs 10. The step from (3, 0) to (4, 1) is refused because (3, 1) is blocked. In the
    // corner-only case, each diagonal into G at (2, 2) has both of its sides blocked. Since one
    // blocked side is already enough for a refusal, G has no way in.
    const Case cases[] = {
        {"a diagonal between two blocked corners is refused",
         {"S#", "#G"},
         RulesStatus::NO_PATH,
         0},
        {"a diagonal past one blocked side is refused", {"S#", ".G"}, RulesStatus::FOUND, 2},
        {"a diagonal with both sides free", {"S.", ".G"}, RulesStatus::FOUND, SQRT2},
        {"no corner is cut round the end of a wall",
         {"S....", "####.", "G...."},
         RulesStatus::FOUND,
         10},
        {"row 0 is entered", {"S...G", "#####"}, RulesStatus::FOUND, 4},
        {"column 0 is entered", {"S#", ".#", "G#"}, RulesStatus::FOUND, 2},
        {"the last row and column are entered", {"S..", "##.", "G.."}, RulesStatus::FOUND, 6},
        {"a wall leaves room for one diagonal",
         {"S.......", "..####..", ".......G"},
         RulesStatus::FOUND,
         7 + SQRT2},
        {"a walled-off goal", {"S.#..", "..#.G"}, RulesStatus::NO_PATH, 0},
        {"a goal closed in by corners only",
         {"S...", "..#.", ".#G#", "..#."},
         RulesStatus::NO_PATH,
         0},
        {"a blocked start", {"s..", "..G"}, RulesStatus::BLOCKED_START, 0},
        {"a blocked goal", {"S..", "..g"}, RulesStatus::BLOCKED_GOAL, 0},
        {"a blocked start and goal", {"s..", "..g"}, RulesStatus::BLOCKED_START, 0},
    };
    // Greedy and weight 2.5 promise no optimum, so their cost is never compared with the case's
    // cost.
    const Variant others[] = {{A::GREEDY, H::OCTILE, 1}, {A::WASTAR, H::OCTILE, 2.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PassabilityGrid grid = GridFromRows(c.rows);
        RulesSearch search(grid);
        // FindMark is given a set of letters, so an upper- or lowercase mark is found the same
        // way. The blocked-start and blocked-goal cases are the ones drawn in lowercase.
        const GridCell start = FindMark(c.rows, "Ss");
        const GridCell goal = FindMark(c.rows, "Gg");
        auto check = [&](const Variant& v, bool optimal) {
            SCOPED_TRACE(Describe(v));
            const RulesResult result = search.Search(Query(start, goal, v));
            // Comparing the names rather than the enum values makes a failure print readable
            // statuses.
            ASSERT_EQ(RulesStatusName(result.status), RulesStatusName(c.status));
            if (result.status != RulesStatus::FOUND) {
                EXPECT_TRUE(result.path.empty());
                return;
            }
            const PathCheck path = CheckPath(grid, PathRules::BENCHMARK, start, goal, result.path);
            EXPECT_TRUE(path.valid) << path.fault;
            // This comparison is exact, so the cost the search reports must equal, to the bit, the
            // length the checker adds up for the same path.
            EXPECT_EQ(path.length, result.cost);
            if (optimal) {
                EXPECT_NEAR(result.cost, c.cost, 1e-12);
            }
        };
        // The same RulesSearch answers every variant in turn, so state carried over from one query
        // must not change the next answer.
        for (const Variant& v : OPTIMAL) {
            check(v, true);
        }
        for (const Variant& v : others) {
            check(v, false);
        }
    }
}

TEST(RulesSearch, StartAtGoalIsOneCell) {
    RulesSearch search(GridFromRows({"...", ".S.", "..."}));
    for (const Variant& v : OPTIMAL) {
        SCOPED_TRACE(Describe(v));
        const RulesResult result = search.Search(Query({1, 1}, {1, 1}, v));
        EXPECT_EQ(result.status, RulesStatus::FOUND);
        EXPECT_EQ(result.path, std::vector<GridCell>(1, GridCell{1, 1}));
        EXPECT_EQ(result.cost, 0);
        // Start equal to goal is answered without expanding anything.
        EXPECT_EQ(result.expanded, 0u);
    }
}

TEST(RulesSearch, RefusesQueriesItCannotAnswer) {
    struct Case {
        const char* name;
        RulesQuery query;
        RulesStatus status;
    };
    const GridCell inside{1, 1};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // The grid is 3 wide and 2 tall, so x = 3 and y = 2 are each one past the edge. The first
    // three cases leave the algorithm, heuristic and weight at the RulesQuery defaults. Under
    // ASTAR a weight of 0.5 is not refused.
    const Case cases[] = {
        {"start right of the grid", {{3, 0}, inside}, RulesStatus::OUT_OF_RANGE},
        {"goal below the grid", {inside, {0, 2}}, RulesStatus::OUT_OF_RANGE},
        {"goal far outside", {inside, {0xFFFFFFFF, 0}}, RulesStatus::OUT_OF_RANGE},
        {"weight below 1", {inside, {2, 0}, A::WASTAR, H::OCTILE, 0.999}, RulesStatus::BAD_WEIGHT},
        {"weight not a number",
         {inside, {2, 0}, A::WASTAR, H::OCTILE, nan},
         RulesStatus::BAD_WEIGHT},
        {"infinite weight",
         {inside, {2, 0}, A::WASTAR, H::OCTILE, infinity},
         RulesStatus::BAD_WEIGHT},
        {"a weight astar does not use",
         {inside, {2, 0}, A::ASTAR, H::OCTILE, 0.5},
         RulesStatus::FOUND},
    };
    RulesSearch search(GridFromRows({"...", "..."}));
    RulesResult result;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A found path first, so that a refusal must clear what it left.
        search.Search({{0, 0}, {2, 1}}, result);
        ASSERT_EQ(result.status, RulesStatus::FOUND);
        search.Search(c.query, result);
        EXPECT_EQ(RulesStatusName(result.status), RulesStatusName(c.status));
        if (c.status != RulesStatus::FOUND) {
            EXPECT_TRUE(result.path.empty());
            // A refusal also zeroes the counters left by the earlier found search.
            EXPECT_EQ(result.expanded + result.generated, 0u);
        }
    }
    // A default-constructed search has no grid, so even (0, 0) is out of range.
    EXPECT_EQ(RulesSearch().Search({{0, 0}, {0, 0}}).status, RulesStatus::OUT_OF_RANGE);
}

TEST(RulesSearch, ReopeningImprovesAPath) {
    // Weighted by 2, the search expands (4, 2) first, as it lies on the
    // goal's row, and reaches and expands (3, 1) from it at cost 2 sqrt(2).
    // Only later does it expand (4, 1) and find (3, 1) at cost 2. Without
    // opening (3, 1) again the path would cost 6 + 2 sqrt(2); with it, 8.
    const std::vector<std::string> rows = {"....#.", ".##..S", "G#...."};
    RulesSearch search(GridFromRows(rows));
    const RulesResult result =
        search.Search({FindMark(rows, "S"), FindMark(rows, "G"), A::WASTAR, H::OCTILE, 2});
    ASSERT_EQ(result.status, RulesStatus::FOUND);
    EXPECT_GE(result.reopened, 1u);
    // The cost 8 is all straight steps: S (5, 1) left to (3, 1), up to (3, 0), left to (0, 0),
    // then down to G (0, 2). The diagonals that would shorten it each pass a blocked side.
    EXPECT_EQ(result.cost, 8);
}

TEST(RulesSearch, CellsChangedBetweenQueries) {
    // A wall with one gap; closing the gap leaves the way round the wall's
    // end, and opening it again the short way.
    const std::vector<std::string> rows = {"S....#....", ".....#....", ".....#....",
                                           "..........", ".....#...G", ".....#...."};
    RulesSearch search(GridFromRows(rows));
    const GridCell start = FindMark(rows, "S");
    const GridCell goal = FindMark(rows, "G");
    // One search object serves all three variants. The edits in each pass end with the map as
    // drawn, so the next variant starts from the same grid.
    for (const Variant& v : {Variant{A::ASTAR, H::OCTILE, 1}, Variant{A::JPS, H::OCTILE, 1},
                             Variant{A::DIJKSTRA, H::OCTILE, 1}}) {
        SCOPED_TRACE(Describe(v));
        EXPECT_EQ(search.Search(Query(start, goal, v)).cost, 5 + 4 * SQRT2);
        // This blocks the gap at (5, 3) and closes the wall completely.
        search.SetBlocked(5, 3, true);
        EXPECT_EQ(search.Search(Query(start, goal, v)).status, RulesStatus::NO_PATH);
        // This opens the wall's bottom cell (5, 5). One way to reach 5 + 5 sqrt(2): 4 diagonals to
        // (4, 4), then 3 straight steps through (4, 5) and (5, 5) to (6, 5). From there, 1
        // diagonal to (7, 4) and 2 steps right to G. A diagonal from (4, 4) or (5, 5) would pass
        // the blocked (5, 4).
        search.SetBlocked(5, 5, false);
        const RulesResult round = search.Search(Query(start, goal, v));
        EXPECT_EQ(round.cost, 5 + 5 * SQRT2);
        EXPECT_TRUE(CheckPath(search.Grid(), PathRules::BENCHMARK, start, goal, round.path).valid);
        search.SetBlocked(5, 5, true);
        search.SetBlocked(5, 3, false);
        search.SetBlocked(20, 3, true); // outside: nothing
        EXPECT_EQ(search.Search(Query(start, goal, v)).cost, 5 + 4 * SQRT2);
    }
}

// Two searches on the same grid run each query, one recording and one not, so any effect of
// recording shows as a difference. Random ends may be blocked; such queries are refused and
// skipped by the continue.
TEST(RulesSearch, RecordsWhatItVisited) {
    std::mt19937 random(11);
    const PassabilityGrid grid = RandomGrid(random, 40, 30, 0.3);
    RulesSearch search(grid);
    RulesSearch plain(grid);
    int found = 0;
    for (int q = 0; q < 40; q++) {
        const GridCell start{uint32_t(random() % 40), uint32_t(random() % 30)};
        const GridCell goal{uint32_t(random() % 40), uint32_t(random() % 30)};
        for (const Variant& v : {Variant{A::ASTAR, H::OCTILE, 1}, Variant{A::JPS, H::OCTILE, 1},
                                 Variant{A::GREEDY, H::OCTILE, 1}}) {
            SCOPED_TRACE(Describe(v) + " query " + std::to_string(q));
            const RulesResult drawn = search.Search(Query(start, goal, v, true));
            const RulesResult bare = plain.Search(Query(start, goal, v, false));
            // Recording changes nothing the search reports.
            EXPECT_EQ(drawn.status, bare.status);
            EXPECT_EQ(drawn.path, bare.path);
            EXPECT_EQ(drawn.expanded, bare.expanded);
            EXPECT_EQ(drawn.generated, bare.generated);
            EXPECT_EQ(drawn.scannedSteps, bare.scannedSteps);
            EXPECT_TRUE(bare.visited.empty() && bare.scanned.empty());
            if (drawn.status != RulesStatus::FOUND) {
                continue;
            }
            found++;
            // Visited cells: free, once each, the start and the goal among
            // them, no more than the entries put on the open list.
            std::set<std::pair<uint32_t, uint32_t>> visited;
            for (GridCell cell : drawn.visited) {
                EXPECT_FALSE(grid.Blocked(cell.x, cell.y));
                EXPECT_TRUE(visited.insert({cell.x, cell.y}).second);
            }
            EXPECT_TRUE(visited.count({start.x, start.y}));
            EXPECT_TRUE(visited.count({goal.x, goal.y}));
            // A cell is only visited after being put on the open list, so there are never more
            // visited cells than generated entries.
            EXPECT_LE(drawn.visited.size(), drawn.generated);
            std::set<std::pair<uint32_t, uint32_t>> scanned;
            for (GridCell cell : drawn.scanned) {
                EXPECT_FALSE(grid.Blocked(cell.x, cell.y));
                EXPECT_TRUE(scanned.insert({cell.x, cell.y}).second);
            }
            if (v.algorithm == A::JPS) {
                // Under JPS each expansion is of a jump point.
                EXPECT_EQ(drawn.jumpPoints, drawn.expanded);
                // scannedSteps counts every step of every scan, while scanned holds each cell
                // once. A cell stepped onto by two scans therefore counts twice in the steps.
                EXPECT_LE(drawn.scanned.size(), drawn.scannedSteps);
                // Every cell of the path was stepped onto by a scan, but
                // the start, which no scan enters unless a line passes it.
                for (size_t k = 1; k < drawn.path.size(); k++) {
                    EXPECT_TRUE(scanned.count({drawn.path[k].x, drawn.path[k].y}));
                }
                // Every jump point but the start was found by a scan.
                for (GridCell cell : drawn.visited) {
                    EXPECT_TRUE(cell == start || scanned.count({cell.x, cell.y}));
                }
            } else {
                EXPECT_TRUE(drawn.scanned.empty());
                EXPECT_EQ(drawn.scannedSteps, 0u);
                EXPECT_EQ(drawn.jumpPoints, 0u);
            }
        }
    }
    // 40 queries times 3 variants make 120 runs, and more than 40 of them must have found a path.
    EXPECT_GT(found, 40);
}

TEST(RulesSearch, LongestSides) {
    // A row and a column of the largest side: the far ends need the full
    // 16 bits of a coordinate.
    const uint32_t side = PASSABILITY_MAX_SIDE;
    for (const bool row : {true, false}) {
        SCOPED_TRACE(row ? "one row" : "one column");
        PassabilityGrid grid;
        ASSERT_TRUE(
            grid.Build(row ? side : 1, row ? 1 : side, [](uint32_t, uint32_t) { return false; }));
        RulesSearch search(grid);
        const GridCell far = row ? GridCell{side - 1, 0} : GridCell{0, side - 1};
        for (const Variant& v : {Variant{A::ASTAR, H::OCTILE, 1}, Variant{A::JPS, H::OCTILE, 1}}) {
            SCOPED_TRACE(Describe(v));
            const RulesResult result = search.Search(Query({0, 0}, far, v));
            ASSERT_EQ(result.status, RulesStatus::FOUND);
            EXPECT_EQ(result.cost, side - 1);
            // A free line has exactly one shortest path: side cells and side - 1 straight steps.
            ASSERT_EQ(result.path.size(), side);
            EXPECT_EQ(result.path.back(), far);
        }
    }
}

// The shortest lengths from start to every cell (infinity where unreached),
// by a plain Dijkstra that shares nothing with the searches but the grid.
std::vector<double> ReferenceLengths(const PassabilityGrid& grid, GridCell start) {
    const uint32_t width = grid.Width();
    std::vector<double> length(size_t(width) * grid.Height(),
                               std::numeric_limits<double>::infinity());
    using Item = std::pair<double, GridCell>;
    // Ordering by greater length turns std::priority_queue into a min-heap, so the shortest known
    // length is popped first.
    auto later = [](const Item& a, const Item& b) { return a.first > b.first; };
    std::priority_queue<Item, std::vector<Item>, decltype(later)> open(later);
    length[size_t(start.y) * width + start.x] = 0;
    open.push({0, start});
    while (!open.empty()) {
        const auto [d, at] = open.top();
        open.pop();
        // A cell may be pushed again each time its length improves. Older, longer entries are
        // skipped here instead of being removed from the queue.
        if (d > length[size_t(at.y) * width + at.x]) {
            continue;
        }
        for (int dy = -1; dy <= 1; dy++) {
            for (int dx = -1; dx <= 1; dx++) {
                // At column or row 0, a step of -1 wraps to the largest uint32_t, so that
                // neighbour lies far outside the grid and is left to Blocked.
                const uint32_t x = at.x + uint32_t(dx);
                const uint32_t y = at.y + uint32_t(dy);
                if ((dx == 0 && dy == 0) || grid.Blocked(x, y)) {
                    continue;
                }
                // A diagonal is refused if either side cell is blocked, not only if both are. This
                // is the rule the hand-made "one blocked side" case expects.
                if (dx != 0 && dy != 0 && (grid.Blocked(x, at.y) || grid.Blocked(at.x, y))) {
                    continue;
                }
                const double next = d + (dx != 0 && dy != 0 ? SQRT2 : 1.0);
                double& known = length[size_t(y) * width + x];
                if (next < known) {
                    known = next;
                    open.push({next, {x, y}});
                }
            }
        }
    }
    return length;
}

// 80 random maps, each side from 1 to 48 cells, with the blocked share cycling through five
// values. Every variant's answer is measured against ReferenceLengths for up to 10 queries per
// map.
TEST(RulesSearch, AlgorithmsAgreeOnRandomMaps) {
    std::mt19937 random(2024);
    const double shares[] = {0.0, 0.1, 0.25, 0.35, 0.45};
    const Variant bounded[] = {
        {A::WASTAR, H::OCTILE, 1.5}, {A::WASTAR, H::OCTILE, 3}, {A::WASTAR, H::EUCLIDEAN, 2}};
    const Variant greedy[] = {{A::GREEDY, H::OCTILE, 1}, {A::GREEDY, H::ZERO, 1}};
    int found = 0;
    int unreachable = 0;
    for (int m = 0; m < 80; m++) {
        const uint32_t width = 1 + random() % 48;
        const uint32_t height = 1 + random() % 48;
        const double share = shares[m % 5];
        const PassabilityGrid grid = RandomGrid(random, width, height, share);
        RulesSearch search(grid);
        for (int q = 0; q < 10; q++) {
            const GridCell start{uint32_t(random() % width), uint32_t(random() % height)};
            const GridCell goal{uint32_t(random() % width), uint32_t(random() % height)};
            // Blocked ends would be refused, not searched, so they are skipped and counted neither
            // as found nor as unreachable.
            if (grid.Blocked(start.x, start.y) || grid.Blocked(goal.x, goal.y)) {
                continue;
            }
            SCOPED_TRACE("map " + std::to_string(m) + " (" + std::to_string(width) + " x " +
                         std::to_string(height) + ", " + std::to_string(share) + ") from (" +
                         std::to_string(start.x) + ", " + std::to_string(start.y) + ") to (" +
                         std::to_string(goal.x) + ", " + std::to_string(goal.y) + ")");
            // Infinity here means the reference never reached the goal, and every search must then
            // return NO_PATH.
            const double optimum = ReferenceLengths(grid, start)[size_t(goal.y) * width + goal.x];
            const bool reachable = std::isfinite(optimum);
            (reachable ? found : unreachable)++;
            auto run = [&](const Variant& v) {
                SCOPED_TRACE(Describe(v));
                RulesResult result = search.Search(Query(start, goal, v));
                EXPECT_EQ(result.status, reachable ? RulesStatus::FOUND : RulesStatus::NO_PATH);
                if (result.status == RulesStatus::FOUND) {
                    const PathCheck path =
                        CheckPath(grid, PathRules::BENCHMARK, start, goal, result.path);
                    EXPECT_TRUE(path.valid) << path.fault;
                    EXPECT_EQ(path.length, result.cost);
                }
                return result;
            };
            // Costs are never negative, so -1 marks that no optimal variant has reported yet.
            double first = -1;
            for (const Variant& v : OPTIMAL) {
                const RulesResult result = run(v);
                // With a consistent estimate a node's first expansion is by
                // its cheapest path, so none is opened again: a reopening
                // would be paths of equal length told apart by rounding.
                EXPECT_EQ(result.reopened, 0u) << Describe(v);
                if (reachable) {
                    EXPECT_NEAR(result.cost, optimum, 1e-9) << Describe(v);
                    // Equal lengths are equal step counts, so equal costs.
                    if (first < 0) {
                        first = result.cost;
                    }
                    EXPECT_EQ(result.cost, first) << Describe(v);
                }
            }
            for (const Variant& v : bounded) {
                const RulesResult result = run(v);
                if (reachable) {
                    // A weight w promises at most w times the optimum. For example, with w = 3 and
                    // an optimum of 10, a cost up to 30 passes, with 1e-9 allowed for rounding.
                    EXPECT_LE(result.cost, v.weight * optimum + 1e-9) << Describe(v);
                }
            }
            // Greedy search promises no bound on cost, so run checks only the status and that the
            // path is valid.
            for (const Variant& v : greedy) {
                run(v);
            }
            // The search made for this map has answered every query before
            // this one; a new one must give the same answer, counts and all.
            for (const Variant& v : {Variant{A::ASTAR, H::OCTILE, 1}, Variant{A::JPS, H::OCTILE, 1},
                                     Variant{A::WASTAR, H::OCTILE, 3}}) {
                SCOPED_TRACE(Describe(v) + " on a new search");
                const RulesResult reused = search.Search(Query(start, goal, v));
                const RulesResult fresh = RulesSearch(grid).Search(Query(start, goal, v));
                EXPECT_EQ(reused.path, fresh.path);
                EXPECT_EQ(reused.expanded, fresh.expanded);
                EXPECT_EQ(reused.generated, fresh.generated);
                EXPECT_EQ(reused.reopened, fresh.reopened);
            }
        }
    }
    // The maps gave both kinds of problem in numbers.
    EXPECT_GT(found, 300);
    // Both thresholds guard against a seed or share change that would leave either outcome barely
    // tested.
    EXPECT_GT(unreachable, 30);
}

// Each parsed value starts different from the expected one, so a parse that reports success
// without writing its output fails the EXPECT_EQ.
TEST(RulesSearch, NamesRoundTrip) {
    for (SearchAlgorithm a : {A::ASTAR, A::WASTAR, A::DIJKSTRA, A::GREEDY, A::JPS}) {
        SearchAlgorithm parsed = A::JPS == a ? A::ASTAR : A::JPS;
        EXPECT_TRUE(ParseAlgorithm(AlgorithmName(a), parsed));
        EXPECT_EQ(parsed, a);
    }
    for (SearchHeuristic h : {H::OCTILE, H::EUCLIDEAN, H::CHEBYSHEV, H::ZERO}) {
        SearchHeuristic parsed = H::ZERO == h ? H::OCTILE : H::ZERO;
        EXPECT_TRUE(ParseHeuristic(HeuristicName(h), parsed));
        EXPECT_EQ(parsed, h);
    }
    SearchAlgorithm untouched = A::GREEDY;
    // Failed parses must leave the output as it was. A mixed-case spelling is refused just like an
    // unknown word.
    EXPECT_FALSE(ParseAlgorithm("designed", untouched));
    EXPECT_FALSE(ParseAlgorithm("AStar", untouched));
    EXPECT_EQ(untouched, A::GREEDY);
    SearchHeuristic unchanged = H::CHEBYSHEV;
    EXPECT_FALSE(ParseHeuristic("manhattan", unchanged));
    EXPECT_EQ(unchanged, H::CHEBYSHEV);
}

} // namespace
