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
// after the decimal point: half a unit of its last digit, plus a slack for
// the rounding of the sums, the length's and the one the file was made from.
//
// The default slack, 1e-6, is not quite enough for the benchmark files: some
// of their optima fall a few millionths short of the exact length (summed
// less precisely, it seems), and where the exact length lies just above the
// midpoint between two printed values the file gives the lower one. 96 diagonal steps, for
// instance, make 135.7645020; the files print lengths holding them as
// x.764, where half a unit of the last decimal allows up to x.7645 + 1e-6.
// A slack of 1e-5 covers every such case in the files we have.
constexpr double OPTIMUM_SLACK = 1e-6;
double OptimumTolerance(uint32_t decimals, double slack = OPTIMUM_SLACK);
bool MatchesOptimum(double length, double optimum, uint32_t decimals, double slack = OPTIMUM_SLACK);
