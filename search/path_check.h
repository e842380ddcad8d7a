#pragma once
// Checks a path found on a grid: that it is a path under the rules it was
// searched with, its length, and whether that length is the optimum a
// scenario file gives, to the precision the file prints it with.

#include <cstdint>
#include <string>
#include <vector>

#include "search/passability_grid.h"
#include "search/rules_search.h"

enum class PathRules {
    // Every cell may be entered; a diagonal step needs both cells it passes
    // beside free.
    BENCHMARK,
    // The designed search's: column 0 and row 0 are never entered, and a
    // diagonal step may pass between two blocked cells.
    DESIGNED,
};

struct PathCheck {
    bool valid = false;
    std::string fault; // why not valid, naming the step or cell; empty when valid
    uint32_t straight = 0;
    uint32_t diagonal = 0;
    double length = 0; // straight + sqrt(2) * diagonal, counted when valid
};

// Valid when the path runs from start to goal, every cell of it free and
// allowed, and every step goes to one of the eight neighbours of the cell
// before it as the rules allow. A path of one cell is valid when start and
// goal are that cell; an empty path never is.
PathCheck CheckPath(const PassabilityGrid& grid, PathRules rules, GridCell start, GridCell goal,
                    const std::vector<GridCell>& path);

// How far a length may lie from an optimum printed with this many digits
// after the decimal point: half a unit of its last digit, plus 1e-6 for the
// rounding of the length's own sum.
double OptimumTolerance(uint32_t decimals);
bool MatchesOptimum(double length, double optimum, uint32_t decimals);
