#pragma once
// The textbook searches beside the designed one, as the frame shows them: the
// algorithm F8 chooses, its search under the benchmark rules on the grid the
// designed search has, and what the frame draws of a search under those
// rules (its visited cells, jps's scanned cells, its path) instead of the
// designed search's.

#include <cstdint>
#include <string>
#include <vector>

#include "search/grid_search.h"
#include "search/passability_grid.h"
#include "search/rules_search.h"

// What the frame draws of a search under the benchmark rules. While active
// is false the frame is the designed search's, exactly as without it.
struct RulesView {
    bool active = false;
    SearchAlgorithm algorithm = SearchAlgorithm::ASTAR;
    // Drawn as the visited layer (F5): the cells given a node (for jps its
    // jump points), and for jps, in a second colour, the cells its scans
    // stepped onto.
    std::vector<GridCell> visited;
    std::vector<GridCell> scanned;
    // Start to goal, every cell; the last found path stays after a search
    // that found none, as the designed search's does.
    std::vector<GridCell> path;
    // How the last search ended, its expansions and, when it found a path,
    // that path's cost (0 otherwise).
    RulesStatus status = RulesStatus::NO_PATH;
    uint64_t expanded = 0;
    double cost = 0;
};
extern RulesView FrameRules;

// The algorithm of an AlgorithmIndex other than 0 (the designed search):
// astar, jps, dijkstra, greedy, the order F8 cycles them.
SearchAlgorithm WorkbenchAlgorithm(uint32_t index);

// The engine's active region as a passability grid: its blocked cells
// blocked, every other cell free (column 0 and row 0 included).
PassabilityGrid PassabilityOf(const GridSearch& search);

// Puts a result into FrameRules: its visited and scanned cells, how it
// ended, and its path when it found one.
void ShowRulesResult(SearchAlgorithm algorithm, const RulesResult& result);

// The workbench's search with AlgorithmIndex not 0: the algorithm under the
// benchmark rules on Search's grid, recorded for drawing into FrameRules,
// its counter readings into SearchStartCount and SearchEndCount.
void FindPathWithRules(uint32_t startX, uint32_t startY, uint32_t goalX, uint32_t goalY);
