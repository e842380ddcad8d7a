#pragma once
// The figures of the workbench's last search, as the figures panel (I) and
// the page's status line tell them: the map, the cell size, the algorithm,
// how the search ended, its expansions, the path's cost and length, and the
// search time. One formatting for both, so they never disagree.

#include <cstdint>
#include <string>
#include <vector>

// How a search ended, in the words the user reads.
enum class FigureStatus {
    NONE,         // no search yet
    FOUND,        // a path from the start to the goal
    NO_PATH,      // the goal cannot be reached from the start
    BLOCKED,      // the start or the goal is a wall or off the grid
    OUT_OF_NODES, // the search needed more nodes than the pool holds
};
// "found", "no path", "blocked", "out of nodes"; "-" before any search.
const char* FigureStatusText(FigureStatus status);

struct SearchFigures {
    std::string map; // the map file's name without its folders
    uint32_t cellSize = 0;
    std::string algorithm; // "designed" or the benchmark rules' name ("astar" ...)
    FigureStatus status = FigureStatus::NONE;
    uint64_t expanded = 0;
    // Of the path found by this search (both 0 otherwise): the cost in the
    // algorithm's units (whole for the designed search: 3 a straight step,
    // 4 a diagonal one) and the length in cells.
    double cost = 0;
    bool wholeCost = true;
    double length = 0;
    double microseconds = 0;
    uint32_t startX = 0;
    uint32_t startY = 0;
    uint32_t goalX = 0;
    uint32_t goalY = 0;
};

// One figure: its name and its value as shown ("Expanded", "1234").
struct Figure {
    std::string name;
    std::string value;
};
// The figures in the order they are shown. Cost and length are "-" unless
// the search found a path.
std::vector<Figure> FigureList(const SearchFigures& figures);
// The figures on one line, "Name: value" joined by " | ": the page's line.
std::string FigureLine(const SearchFigures& figures);

// The figures of the frame's last search (Search, or FrameRules while F8
// has another algorithm chosen), with the map, the cell size and the time
// from the settings.
SearchFigures WorkbenchFigures();
