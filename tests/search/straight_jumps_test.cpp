#include "search/straight_jumps.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/search/rules_fixture.h"

namespace {

struct Step {
    int32_t dx;
    int32_t dy;
};
constexpr Step STEPS[4] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}}; // up, down, left, right

struct Scanned {
    uint32_t steps;
    uint32_t walked;
    bool operator==(const Scanned&) const = default;
};

// The scan stepped cell by cell: stops at the goal, at a blocked cell (0), or
// at a free cell beside a free cell whose neighbour behind is blocked.
Scanned ScanByStepping(const PassabilityGrid& grid, GridCell from, uint32_t direction,
                       uint32_t goalSteps) {
    const Step d = STEPS[direction];
    const auto blocked = [&](int64_t x, int64_t y) {
        return x < 0 || y < 0 || grid.Blocked(uint32_t(x), uint32_t(y));
    };
    int64_t x = from.x;
    int64_t y = from.y;
    for (uint32_t steps = 1;; steps++) {
        const int64_t bx = x;
        const int64_t by = y;
        x += d.dx;
        y += d.dy;
        if (steps == goalSteps) {
            return {steps, steps};
        }
        if (blocked(x, y)) {
            return {0, steps - 1};
        }
        // The two sides: across the direction of the scan.
        for (const int64_t side : {-1, 1}) {
            const int64_t sx = d.dx == 0 ? side : 0;
            const int64_t sy = d.dy == 0 ? side : 0;
            if (!blocked(x + sx, y + sy) && blocked(bx + sx, by + sy)) {
                return {steps, steps};
            }
        }
    }
}

Scanned ScanWithTable(const StraightJumps& jumps, const PassabilityGrid& grid, GridCell from,
                      uint32_t direction, uint32_t goalSteps) {
    Scanned s{};
    s.steps = jumps.Scan(grid.Index(from.x, from.y), direction, goalSteps, s.walked);
    return s;
}

// Every scan from every free cell, with the goal ahead at each distance up
// to the stop and beyond, and with no goal.
void ExpectEveryScanAgrees(const StraightJumps& jumps, const PassabilityGrid& grid) {
    for (uint32_t y = 0; y < grid.Height(); y++) {
        for (uint32_t x = 0; x < grid.Width(); x++) {
            if (grid.Blocked(x, y)) {
                continue;
            }
            for (uint32_t direction = 0; direction < 4; direction++) {
                const Scanned free = ScanByStepping(grid, {x, y}, direction, ~0u);
                ASSERT_EQ(ScanWithTable(jumps, grid, {x, y}, direction, ~0u), free)
                    << "from " << x << "," << y << " direction " << direction;
                for (uint32_t goal = 1; goal <= free.walked + 1; goal++) {
                    ASSERT_EQ(ScanWithTable(jumps, grid, {x, y}, direction, goal),
                              ScanByStepping(grid, {x, y}, direction, goal))
                        << "from " << x << "," << y << " direction " << direction << " goal "
                        << goal;
                }
            }
        }
    }
}

TEST(StraightJumps, AgreesWithSteppingOnRandomGridsAndAfterEdits) {
    std::mt19937 random(7);
    for (const double share : {0.1, 0.3, 0.5}) {
        SCOPED_TRACE("blocked share " + std::to_string(share));
        PassabilityGrid grid = RandomGrid(random, 23, 17, share);
        StraightJumps jumps;
        jumps.Build(grid);
        ExpectEveryScanAgrees(jumps, grid);
        // Edits anywhere, the edges and corners included.
        for (int edit = 0; edit < 40; edit++) {
            const uint32_t x = edit % 8 == 0 ? 0 : random() % grid.Width();
            const uint32_t y = edit % 8 == 1 ? grid.Height() - 1 : random() % grid.Height();
            grid.SetBlocked(x, y, !grid.Blocked(x, y));
            jumps.Update(grid, x, y);
        }
        ExpectEveryScanAgrees(jumps, grid);
    }
}

TEST(StraightJumps, LinesLongerThanAnEntryCounts) {
    // One free row of the longest side under a row blocked but for one gap far
    // out, and a wall further on: the gap's forced neighbour, the wall and a
    // goal past 2^15 steps are all found from the start of the row.
    const uint32_t width = PASSABILITY_MAX_SIDE;
    const uint32_t gap = 40000;
    const uint32_t wall = 60000;
    PassabilityGrid grid;
    ASSERT_TRUE(grid.Build(width, 2,
                           [&](uint32_t x, uint32_t y) { return y == 0 ? x != gap : x == wall; }));
    StraightJumps jumps;
    jumps.Build(grid);
    // Scans along the free row from both ends, from either side of the gap
    // and of the wall, with no goal and with goals near and far.
    const auto expectAgreement = [&] {
        for (const uint32_t x : {0u, 1u, gap - 32767, gap - 32766, gap - 1, gap, gap + 2, wall - 1,
                                 wall + 1, width - 1}) {
            for (const uint32_t direction : {2u, 3u}) {
                for (const uint32_t goal : {1u, 2u, 32765u, 32766u, 32767u, 35000u, ~0u}) {
                    ASSERT_EQ(ScanWithTable(jumps, grid, {x, 1}, direction, goal),
                              ScanByStepping(grid, {x, 1}, direction, goal))
                        << "from " << x << " direction " << direction << " goal " << goal;
                }
            }
        }
    };
    expectAgreement();
    // Moving right from the row's start, the cell under the gap is the
    // first stop: the gap is its forced neighbour.
    EXPECT_EQ(ScanWithTable(jumps, grid, {0, 1}, 3, ~0u), (Scanned{gap, gap}));
    // Closing the gap leaves the wall as the first stop, 60000 steps on.
    grid.SetBlocked(gap, 0, true);
    jumps.Update(grid, gap, 0);
    expectAgreement();
    EXPECT_EQ(ScanWithTable(jumps, grid, {0, 1}, 3, ~0u), (Scanned{0, wall - 1}));
}

} // namespace
