// brassel-cli grid: the occupancy grid of the active region as a grid map file.

#include <cstdio>

#include "globals/settings.h"
#include "render/workbench_search.h"
#include "search/grid_search.h"
#include "tools/cli_commands.h"
#include "tools/cli_session.h"
#include "tools/movingai_map.h"

const char* const GRID_HELP =
    "usage: brassel-cli grid --map FILE [--cell N]   (N from 1 to 600)\n"
    "\n"
    "Prints the occupancy grid of the active region (800/N x 600/N cells) in the grid map\n"
    "text format: type octile, height, width, map, then rows of '.' (free) and '@' (blocked).\n";

int RunGrid(const std::vector<std::string>& args) {
    Options options(args, {{"--map", true}, {"--cell", true}});
    const std::string& map = options.Value("--map");
    // A grid map file has at least one row, and the grid's rows are 600 / N.
    if (CellSizeOption(options) > GRID_ROWS) {
        throw UsageError("--cell " + options.Value("--cell") + " leaves no rows (600 / N is 0); " +
                         "grid takes --cell 1 to 600");
    }
    CliSession session;
    ApplySearchOptions(options);
    session.LoadMapFile(map);
    GridMap grid;
    grid.width = ActiveColumns(CellSize);
    grid.height = ActiveRows(CellSize);
    grid.blocked.resize(size_t(grid.width) * grid.height);
    for (uint32_t y = 0; y < grid.height; y++) {
        for (uint32_t x = 0; x < grid.width; x++) {
            grid.blocked[size_t(y) * grid.width + x] = Search.IsBlocked(x, y);
        }
    }
    std::fputs(FormatMovingAiMap(grid).c_str(), stdout);
    return 0;
}
