#pragma once
// The workbench's search: one engine at the 800 x 600 grid with the pool of
// 100,000 nodes, searched with the user's settings. This is where the
// settings become a query; the engine itself reads no global.

#include <cstdint>

#include "search/grid_search.h"

// The program's one search object.
extern GridSearch Search;
// The engine the frame draws the visited cells and the path of: Search,
// unless a tool that searches a map whole in an engine of its own points it
// there. The frame shows the part of the grid its 800 x 600 pixels cover.
extern GridSearch* FrameSearch;

// The start and goal cells (and options) of the frame's last search, the
// designed one or another algorithm's, for the figures that tell of it.
extern SearchQuery FrameQuery;

// The query the settings ask for between two cells: HeuristicWeight, and the
// F6 and F7 switches.
SearchQuery SettingsQuery(uint32_t startX, uint32_t startY, uint32_t goalX, uint32_t goalY);

// Runs the settings' query on Search (or, with AlgorithmIndex not 0, the
// chosen algorithm under the benchmark rules: see algorithm_view.h) and puts its counter readings
// into SearchStartCount and SearchEndCount, for the panel's time.
void FindPathWithSettings(uint32_t startX, uint32_t startY, uint32_t goalX, uint32_t goalY);
