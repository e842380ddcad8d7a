/*
 * Runs the workbench's textbook searches under the benchmark rules and fills FrameRules for
 * drawing. FindPathWithRules turns Search's active region into a passability grid and hands it to
 * the single static engine only when it differs. It times just the search call, then copies the
 * result out through ShowRulesResult.
 */
#include "render/algorithm_view.h"

#include <cstring>

#include "globals/settings.h"
#include "platform/perf_counter.h"
#include "render/workbench_search.h"

RulesView FrameRules;

namespace {

// One engine for the workbench's searches under the benchmark rules; its
// grid is made again only when the designed grid changed (a map or cell
// size loaded).
RulesSearch& WorkbenchRules() {
    static RulesSearch rules;
    return rules;
}

bool SameGrid(const PassabilityGrid& a, const PassabilityGrid& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::memcmp(a.Cells(), b.Cells(), a.FramedSize()) == 0;
}

} // namespace

SearchAlgorithm WorkbenchAlgorithm(uint32_t index) {
    constexpr SearchAlgorithm CYCLE[] = {SearchAlgorithm::ASTAR, SearchAlgorithm::JPS,
                                         SearchAlgorithm::DIJKSTRA, SearchAlgorithm::GREEDY};
    // Shifting by 3 puts index 1 on astar: index 2 gives (2 + 3) % 4 = 1, jps, and index 5 wraps
    // back to astar.
    return CYCLE[(index + 3) % 4];
}

PassabilityGrid PassabilityOf(const GridSearch& search) {
    PassabilityGrid grid;
    grid.Build(search.RegionColumns(), search.RegionRows(),
               [&](uint32_t x, uint32_t y) { return search.IsBlocked(x, y); });
    return grid;
}

void ShowRulesResult(SearchAlgorithm algorithm, const RulesResult& result) {
    FrameRules.active = true;
    FrameRules.algorithm = algorithm;
    FrameRules.visited = result.visited;
    FrameRules.scanned = result.scanned;
    FrameRules.status = result.status;
    FrameRules.expanded = result.expanded;
    // A failed search zeroes the cost but leaves the previous path in place, so the last found
    // path stays drawn.
    FrameRules.cost = result.status == RulesStatus::FOUND ? result.cost : 0;
    if (result.status == RulesStatus::FOUND) {
        FrameRules.path = result.path;
    }
}

void FindPathWithRules(uint32_t startX, uint32_t startY, uint32_t goalX, uint32_t goalY) {
    RulesSearch& rules = WorkbenchRules();
    const PassabilityGrid grid = PassabilityOf(Search);
    // Skipping SetGrid when nothing changed keeps the engine's grid across repeated searches on
    // one map.
    if (!SameGrid(grid, rules.Grid())) {
        rules.SetGrid(grid);
    }
    RulesQuery query;
    query.start = {startX, startY};
    query.goal = {goalX, goalY};
    query.algorithm = WorkbenchAlgorithm(AlgorithmIndex);
    query.record = true;
    static RulesResult result;
    LARGE_INTEGER count;
    // Only rules.Search falls between the two readings; building and comparing the grid are not
    // timed.
    QueryPerformanceCounter(&count);
    SearchStartCount = count.QuadPart;
    rules.Search(query, result);
    QueryPerformanceCounter(&count);
    SearchEndCount = count.QuadPart;
    ShowRulesResult(query.algorithm, result);
}
