#pragma once
// The state a headless brassel-cli command works in: the device the map loader
// needs, the switches at their start-up values, and the map loaded into the
// engine the command searches: the workbench's for a picture, one of the
// map's own size for a grid map file.

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/map_file.h"
#include "search/grid_search.h"
#include "tools/cli_options.h"

class CliSession {
  public:
    // Makes the device; throws std::runtime_error when it cannot be had.
    CliSession();
    ~CliSession();
    CliSession(const CliSession&) = delete;
    CliSession& operator=(const CliSession&) = delete;

    // Loads a map file (BMP, PNG or grid map), placed at the top-left, into
    // the workbench's grid at the current CellSize, and, unless sayCut is
    // false, says in one line on standard error when only its top-left
    // 800 x 600 part fits. Throws UsageError when it cannot be read.
    MapFileFacts LoadMapFile(const std::string& path, bool sayCut = true);
    // The map a search command names: a grid map file whole, at its own size,
    // in an engine of its own with the given pool (POOL_GROW to grow), unless
    // inWindow; any other map as LoadMapFile does, in the workbench's engine.
    // With drawn, the frames show the whole map's engine over the map's
    // picture in the window (its top-left 800 x 600 pixels).
    void LoadSearchMap(const std::string& path, uint32_t pool, bool inWindow, bool drawn = false);

    // The engine the command searches with.
    GridSearch& Engine();
    // True when the map is searched whole in an engine of its own.
    bool Whole() const { return whole_ != nullptr; }
    // A cell given as X and Y, refused with a usage error naming the limits:
    // the map's cells when it is searched whole, else those the workbench's
    // mouse can reach at CellSize.
    void CheckCell(uint32_t x, uint32_t y, const std::string& what) const;
    // The cell of an X,Y option such as --start, checked as CheckCell does.
    std::pair<uint32_t, uint32_t> CellOption(const Options& options, const std::string& name) const;

  private:
    std::unique_ptr<GridSearch> whole_;
};

// True when the file starts like a grid map file; false for anything else,
// unreadable files included (their error comes when they are loaded).
bool IsGridMapFile(const std::string& path);

// --pool N (1 to 2^24 nodes) or --pool grow; the workbench's 100,000 when absent.
uint32_t PoolOption(const Options& options);
// --weight, --straight and --filter as the search's options.
SearchOptions QueryOptions(const Options& options);

// What the map file named on the command line holds; throws UsageError with
// the reason when it is not a regular file or gives no map.
MapFileFacts InspectMapFileOrThrow(const std::string& path);

// The options every search command takes (--map, --cell, --weight,
// --straight, --filter, --start, --goal, --pool), then a command's own.
std::vector<OptionSpec> SearchOptionSpecs(std::initializer_list<OptionSpec> own);
// Their lines in a command's help, after --map; a macro so that help texts
// stay single string literals.
#define SEARCH_OPTIONS_HELP                                                                        \
    "  --cell N       pixels per cell edge, 1 to 800 (default 10); a grid map file is\n"           \
    "                 searched whole at its own size unless --cell is given\n"                     \
    "  --weight W     heuristic weight, 0 to 10 (default 0)\n"                                     \
    "  --straight     stop when the goal is in straight-line sight\n"                              \
    "  --filter       thin the found path\n"                                                       \
    "  --start X,Y    start cell; --goal X,Y goal cell: on a grid map file searched whole,\n"      \
    "                 any cell of the map, as scenario files number them; else columns\n"          \
    "                 0 to 799/N, rows 0 to 599/N, the cells the workbench's mouse reaches\n"      \
    "  --pool N|grow  search nodes: N (1 to 16777216), or grow as the searches need;\n"            \
    "                 the workbench's 100000 by default\n"

// The cell size, weight and switch options shared by the search commands:
// --cell N, --weight W, --straight, --filter. Call it after making the session,
// which puts the switches at their start-up values. Without designedWeight
// --weight is another search's (a real number for wastar) and left alone.
void ApplySearchOptions(const Options& options, bool designedWeight = true);
// The cell size of --cell N (1 to 800); when it is not given, the map's own
// for a grid map file named by --map, else 10.
uint32_t CellSizeOption(const Options& options);

// A cell given as X and Y (a query's start or goal), refused with a usage
// error naming the limits beyond what the workbench's mouse can pick at the
// cell size: columns 0 to 799 / cellSize, rows 0 to 599 / cellSize.
void CheckCell(uint32_t x, uint32_t y, const std::string& what, uint32_t cellSize);
// The cell of an X,Y option such as --start, checked as CheckCell does.
std::pair<uint32_t, uint32_t> CellOption(const Options& options, const std::string& name,
                                         uint32_t cellSize);

// The status word of a search's outcome in the JSON lines: found, no_path,
// pool_exhausted, or blocked for a refused search.
const char* OutcomeWord(SearchOutcome outcome);
