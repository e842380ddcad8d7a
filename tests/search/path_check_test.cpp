// The path checker: what each rule set accepts, the length it counts, and the
// tolerance against an optimum printed to a number of decimals.

#include <gtest/gtest.h>

#include <numbers>

#include "rules_fixture.h"
#include "search/path_check.h"

namespace {

// By these cases, benchmark rules reject a diagonal unless both side cells are free. Designed
// rules accept such diagonals but reject any cell in row 0 or column 0.
TEST(PathCheck, RulesOfEachSet) {
    //   x 01234
    // y 0 .....
    //   1 .#...
    //   2 ..#..
    //   3 .....
    //   4 .....
    const PassabilityGrid grid = GridFromRows({".....", ".#...", "..#..", ".....", "....."});
    struct Case {
        const char* name;
        std::vector<GridCell> path;
        bool benchmark; // valid under the benchmark rules
        bool designed;  // valid under the designed rules
        // The counts and length are checked only for paths the rule set accepts.
        uint32_t straight, diagonal;
    };
    const Case cases[] = {
        {"straight steps off row and column 0", {{2, 1}, {3, 1}, {3, 2}}, true, true, 2, 0},
        {"a diagonal off row and column 0", {{3, 3}, {4, 4}}, true, true, 0, 1},
        {"a diagonal with both sides free", {{2, 0}, {3, 1}}, true, false, 0, 1},
        {"row 0", {{0, 0}, {1, 0}}, true, false, 1, 0},
        {"column 0", {{0, 2}, {0, 3}}, true, false, 1, 0},
        {"squeezing between two blocked corners", {{1, 2}, {2, 1}}, false, true, 0, 1},
        {"passing one blocked side", {{2, 1}, {3, 2}}, false, true, 0, 1},
        {"a jump of two cells", {{2, 3}, {3, 1}}, false, false, 0, 0},
        {"staying on a cell", {{3, 3}, {3, 3}}, false, false, 0, 0},
        {"through a blocked cell", {{3, 2}, {2, 2}, {1, 3}}, false, false, 0, 0},
        {"out of the grid", {{4, 4}, {5, 4}}, false, false, 0, 0},
        {"one cell", {{3, 3}}, true, true, 0, 0},
        {"a longer path", {{1, 3}, {2, 3}, {3, 2}, {3, 1}, {2, 1}}, false, true, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const PathRules rules : {PathRules::BENCHMARK, PathRules::DESIGNED}) {
            const bool designed = rules == PathRules::DESIGNED;
            SCOPED_TRACE(designed ? "designed" : "benchmark");
            // Passing the path's own ends as start and goal leaves only the steps and cells to
            // decide.
            const PathCheck check = CheckPath(grid, rules, c.path.front(), c.path.back(), c.path);
            ASSERT_EQ(check.valid, designed ? c.designed : c.benchmark) << check.fault;
            // A fault text is given exactly when the path is refused.
            EXPECT_EQ(check.fault.empty(), check.valid);
            if (check.valid) {
                EXPECT_EQ(check.straight, c.straight);
                EXPECT_EQ(check.diagonal, c.diagonal);
                // Exact equality holds because both sides compute straight + diagonal * sqrt2 the
                // same way; "a longer path" gives 3 + sqrt2.
                EXPECT_EQ(check.length, c.straight + c.diagonal * std::numbers::sqrt2);
            }
        }
    }
}

TEST(PathCheck, EndsMustBeTheQuerys) {
    const PassabilityGrid grid = GridFromRows({"...", "..."});
    const std::vector<GridCell> path = {{1, 1}, {2, 1}};
    EXPECT_TRUE(CheckPath(grid, PathRules::BENCHMARK, {1, 1}, {2, 1}, path).valid);
    EXPECT_FALSE(CheckPath(grid, PathRules::BENCHMARK, {0, 1}, {2, 1}, path).valid);
    EXPECT_FALSE(CheckPath(grid, PathRules::BENCHMARK, {1, 1}, {2, 0}, path).valid);
    // An empty path fails with a fault even when start and goal coincide.
    const PathCheck empty = CheckPath(grid, PathRules::BENCHMARK, {1, 1}, {1, 1}, {});
    EXPECT_FALSE(empty.valid);
    EXPECT_FALSE(empty.fault.empty());
}

// OptimumTolerance(d, slack) is half a unit of the d-th decimal plus a slack of 1e-6 by default.
// So 5 decimals gives 6e-6: 2.41421 is 3.6e-6 from 1 + sqrt2 and matches, while 2.41420 is 1.36e-5
// away and does not.
TEST(PathCheck, OptimumToItsPrintedDecimals) {
    const double SQRT2 = std::numbers::sqrt2;
    struct Case {
        double length;
        double optimum; // as printed
        uint32_t decimals;
        bool matches;
    };
    const Case cases[] = {
        // Five decimals: 1 + sqrt(2) is 2.4142136, printed 2.41421.
        {1 + SQRT2, 2.41421, 5, true},
        {1 + SQRT2, 2.41420, 5, false},
        {1 + SQRT2, 2.41422, 5, false},
        // Eight decimals: the 1e-6 for the sum's rounding is the most of it.
        {1 + SQRT2, 2.41421356, 8, true},
        {1 + SQRT2, 2.41421300, 8, true},
        {1 + SQRT2, 2.41421200, 8, false},
        {2, 2.00000000, 8, true},
        // Two decimals: 173 + 51 sqrt(2) is 245.1249, printed 245.12.
        {173 + 51 * SQRT2, 245.12, 2, true},
        {173 + 51 * SQRT2, 245.13, 2, false},
        {173 + 51 * SQRT2, 245.11, 2, false},
        // A whole number: within half a unit.
        {7, 7, 0, true},
        {6 + SQRT2, 7, 0, true},
        {7.5 + 2e-6, 7, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " against " + std::to_string(c.optimum) + " to " +
                     std::to_string(c.decimals) + " decimals");
        EXPECT_EQ(MatchesOptimum(c.length, c.optimum, c.decimals), c.matches);
    }
    // 159 + 96 sqrt(2) is 294.7645020; a benchmark file prints it 294.764.
    EXPECT_FALSE(MatchesOptimum(159 + 96 * SQRT2, 294.764, 3));
    EXPECT_TRUE(MatchesOptimum(159 + 96 * SQRT2, 294.764, 3, 1e-5));
    EXPECT_FALSE(MatchesOptimum(159 + 96 * SQRT2, 294.763, 3, 1e-5));
    EXPECT_DOUBLE_EQ(OptimumTolerance(5), 6e-6);
    EXPECT_DOUBLE_EQ(OptimumTolerance(5, 1e-5), 1.5e-5);
    // With no decimals the tolerance is 0.500001, so 7.5 + 2e-6 against 7 misses by 1e-6.
    EXPECT_DOUBLE_EQ(OptimumTolerance(0), 0.500001);
}

} // namespace
