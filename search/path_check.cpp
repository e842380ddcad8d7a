/*
 * Checks a list of grid cells as a path and measures it. CheckPath first compares the ends with
 * start and goal, then tests each cell through CellFault and each step for adjacency and, under
 * benchmark rules, corner cutting; the first fault found ends the check. OptimumTolerance and
 * MatchesOptimum then compare a valid path's length with a printed optimum.
 */
#include "search/path_check.h"

#include <cmath>
#include <numbers>

namespace {

std::string CellText(GridCell cell) {
    return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

// Why a cell may not be on the path, or empty when it may.
std::string CellFault(const PassabilityGrid& grid, PathRules rules, GridCell cell) {
    if (!grid.Contains(cell.x, cell.y)) {
        return "outside the grid";
    }
    if (grid.Blocked(cell.x, cell.y)) {
        return "blocked";
    }
    if (rules == PathRules::DESIGNED && (cell.x == 0 || cell.y == 0)) {
        return "in column or row 0";
    }
    return {};
}

} // namespace

PathCheck CheckPath(const PassabilityGrid& grid, PathRules rules, GridCell start, GridCell goal,
                    const std::vector<GridCell>& path) {
    PathCheck check;
    // On any fault, both step counts are zeroed and length is never set, so a failed check reports
    // no partial tally.
    auto fail = [&](std::string fault) {
        check.fault = std::move(fault);
        check.straight = 0;
        check.diagonal = 0;
        return check;
    };
    if (path.empty()) {
        return fail("the path is empty");
    }
    if (path.front() != start) {
        return fail("starts at " + CellText(path.front()) + ", not at the start " +
                    CellText(start));
    }
    if (path.back() != goal) {
        return fail("ends at " + CellText(path.back()) + ", not at the goal " + CellText(goal));
    }
    // Cell 0 is tested like every other cell before the step checks are skipped for it, so a
    // one-cell path is valid only when that cell is allowed.
    for (size_t k = 0; k < path.size(); k++) {
        const std::string fault = CellFault(grid, rules, path[k]);
        if (!fault.empty()) {
            return fail("cell " + std::to_string(k) + " " + CellText(path[k]) + " is " + fault);
        }
        if (k == 0) {
            continue;
        }
        const GridCell a = path[k - 1];
        const GridCell b = path[k];
        // The smaller coordinate is subtracted from the larger, so the unsigned difference cannot
        // wrap.
        const uint32_t dx = a.x > b.x ? a.x - b.x : b.x - a.x;
        const uint32_t dy = a.y > b.y ? a.y - b.y : b.y - a.y;
        const std::string step =
            "step " + std::to_string(k) + " from " + CellText(a) + " to " + CellText(b);
        // A repeated cell (dx = dy = 0) fails here as well as any jump of two or more.
        if (dx > 1 || dy > 1 || (dx == 0 && dy == 0)) {
            return fail(step + " is not a step to a neighbour");
        }
        if (dx == 1 && dy == 1) {
            // The two cells the diagonal passes beside: (b.x, a.y) and (a.x, b.y).
            if (rules == PathRules::BENCHMARK &&
                (grid.Blocked(b.x, a.y) || grid.Blocked(a.x, b.y))) {
                return fail(step + " cuts a corner");
            }
            check.diagonal++;
        } else {
            check.straight++;
        }
    }
    check.valid = true;
    // For example, 3 straight and 2 diagonal steps give 3 + 2 × 1.41421… ≈ 5.8284.
    check.length = double(check.straight) + double(check.diagonal) * std::numbers::sqrt2;
    return check;
}

double OptimumTolerance(uint32_t decimals, double slack) {
    // For example, with 3 decimals and the default slack: 0.5 × 0.001 + 0.000001 = 0.000501.
    return 0.5 * std::pow(10.0, -double(decimals)) + slack;
}

bool MatchesOptimum(double length, double optimum, uint32_t decimals, double slack) {
    return std::fabs(length - optimum) <= OptimumTolerance(decimals, slack);
}
