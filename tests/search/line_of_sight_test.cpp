#include <gtest/gtest.h>

#include <algorithm>

#include "search/goal_in_sight.h"
#include "search/sample_cell.h"
#include "search/sample_parameters.h"
#include "search_fixture.h"

namespace {

struct SampleCase {
    int32_t x1, y1, x2, y2;
    CellList sampled; // every cell the walk tests
};

// Which cells a walk tests, found by blocking each cell of the spanned
// rectangle (and its ring of neighbours) on its own.
CellList SampledCells(GridSearch& search, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    CellList cells;
    int32_t left = std::max(0, std::min(x1, x2) - 1);
    int32_t top = std::max(0, std::min(y1, y2) - 1);
    for (int32_t x = left; x <= std::max(x1, x2) + 1; x++) {
        for (int32_t y = top; y <= std::max(y1, y2) + 1; y++) {
            search.SetCell(x, y, CELL_BLOCKED);
            if (!search.LineOfSight(x1, y1, x2, y2)) {
                cells.emplace_back(x, y);
            }
            search.SetCell(x, y, 0);
        }
    }
    std::sort(cells.begin(), cells.end());
    return cells;
}

} // namespace

TEST(LineOfSight, TestsExactlyTheCellsOfTheWalk) {
    auto search = NewSearch();
    const SampleCase cases[] = {
        {10, 10, 10, 10, {{10, 10}}},           // same cell: one sample
        {10, 10, 11, 10, {{10, 10}, {11, 10}}}, // side neighbours
        {5, 5, 6, 6, {{5, 5}, {6, 6}}},         // half-way sample rounds up
        {5, 5, 4, 4, {{4, 4}, {5, 5}}},         // ... on both axes
        {5, 5, 6, 4, {{5, 5}, {6, 4}, {6, 5}}}, // the side cell (6, 5) counts
        {5, 5, 4, 6, {{4, 6}, {5, 5}, {5, 6}}}, // the side cell (5, 6) counts
        {2, 2, 5, 4, {{2, 2}, {3, 2}, {3, 3}, {4, 3}, {4, 4}, {5, 4}}},
        {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}}, // (2, 1) is sampled twice
        {10,
         10,
         20,
         10, // t overshoots: (20, 10) untested
         {{10, 10},
          {11, 10},
          {12, 10},
          {13, 10},
          {14, 10},
          {15, 10},
          {16, 10},
          {17, 10},
          {18, 10},
          {19, 10}}},
    };
    for (const SampleCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "(" << c.x1 << ", " << c.y1 << ") to (" << c.x2 << ", " << c.y2 << ")");
        CellList expected = c.sampled;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(SampledCells(*search, c.x1, c.y1, c.x2, c.y2), expected);
    }
}

TEST(LineOfSight, SecondCellIsMissedWhereTheSumOfStepsPassesOne) {
    auto search = NewSearch();
    // dx + dy for which the accumulated parameter exceeds 1 one sample early.
    const int32_t missed[] = {10, 11, 14, 18, 20};
    for (int32_t d = 1; d <= 20; d++) {
        SCOPED_TRACE(testing::Message() << "dx + dy = " << d);
        bool expectMissed = std::find(std::begin(missed), std::end(missed), d) != std::end(missed);
        // Horizontal and vertical walks alike.
        search->SetCell(10 + d, 10, CELL_BLOCKED);
        EXPECT_EQ(search->LineOfSight(10, 10, 10 + d, 10), expectMissed);
        search->SetCell(10 + d, 10, 0);
        search->SetCell(10, 10 + d, CELL_BLOCKED);
        EXPECT_EQ(search->LineOfSight(10, 10 + d, 10, 10), false); // the first cell always counts
        EXPECT_EQ(search->LineOfSight(10, 10, 10, 10 + d), expectMissed);
        search->SetCell(10, 10 + d, 0);
    }
}

TEST(LineOfSight, OnlyTheBlockedBitCounts) {
    auto search = NewSearch();
    search->SetCell(3, 3, CELL_VISITED);
    EXPECT_TRUE(search->LineOfSight(3, 3, 3, 3));
    EXPECT_TRUE(search->LineOfSight(1, 3, 5, 3));
    search->SetCell(3, 3, CELL_VISITED | CELL_BLOCKED);
    EXPECT_FALSE(search->LineOfSight(3, 3, 3, 3));
    EXPECT_FALSE(search->LineOfSight(3, 3, 7, 3)); // a blocked first cell always fails
}

TEST(LineOfSight, RoundToCellRoundsHalvesUpAndTruncatesNegatives) {
    auto search = NewSearch();
    const std::pair<float, int32_t> cases[] = {
        {0.0f, 0}, {2.49f, 2}, {2.5f, 3}, {2.51f, 3}, {799.4f, 799}, {-1.7f, -1}, {-0.2f, 0},
    };
    for (auto [v, expected] : cases) {
        SCOPED_TRACE(v);
        EXPECT_EQ(search->RoundToCell(v), expected);
    }
}

TEST(LineOfSight, AgreesWithTheWalkInOrderOnRandomSegments) {
    auto search = NewSearch();
    uint64_t state = 0x9E3779B97F4A7C15ull;
    auto next = [&state](uint32_t below) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int32_t>((state >> 33) % below);
    };
    // Sparse single cells and a few long walls, so walks end early and late.
    for (int i = 0; i < 4000; i++) {
        search->SetCell(next(800), next(600), CELL_BLOCKED);
    }
    for (int x = 100; x < 700; x += 150) {
        for (int y = 50; y < 550; y++) {
            search->SetCell(x, y, CELL_BLOCKED);
        }
    }
    int clear = 0;
    for (int i = 0; i < 20000; i++) {
        int32_t x1 = next(800), y1 = next(600);
        // Short segments as often as long ones.
        int32_t x2 = i % 2 == 0 ? next(800) : std::min(799, x1 + next(20));
        int32_t y2 = i % 2 == 0 ? next(600) : std::min(599, y1 + next(20));
        bool expected = WalkInOrder(*search, x1, y1, x2, y2);
        clear += expected;
        ASSERT_EQ(search->LineOfSight(x1, y1, x2, y2), expected)
            << "(" << x1 << ", " << y1 << ") to (" << x2 << ", " << y2 << ")";
    }
    EXPECT_GT(clear, 1000); // both answers are well represented
    EXPECT_LT(clear, 19000);
}

// The shortcut from the exact point must give the walk's own float cell
// wherever it answers: every sample of every n, along the longest distances
// (where the float error is largest) and a spread of others.
TEST(LineOfSight, ExactCellsAreTheWalksCells) {
    auto search = NewSearch(); // makes the parameter tables
    const std::pair<uint32_t, uint32_t> ends[] = {
        {0, 799}, {799, 0},   {1, 798}, {799, 798}, {0, 1},   {400, 401}, {123, 654}, {777, 77},
        {5, 5},   {799, 799}, {300, 0}, {0, 599},   {599, 1}, {256, 512}, {511, 3},   {17, 790},
    };
    uint64_t answered = 0;
    uint64_t declined = 0;
    for (uint32_t n = 1; n <= MAX_SAMPLE_INTERVALS; n++) {
        const float* t = SampleParameters(n);
        for (auto [a, b] : ends) {
            const float fa = static_cast<float>(a);
            const float fb = static_cast<float>(b);
            for (uint32_t k = 0; k < SampleCount(n); k++) {
                uint32_t cell = 0;
                if (!ExactCell(a, b, n, k, cell)) {
                    declined++;
                    continue;
                }
                answered++;
                const int32_t walk = WalkCell(t[k], fa, fb);
                if (cell != static_cast<uint32_t>(walk)) {
                    FAIL() << "n " << n << " k " << k << " from " << a << " to " << b << ": "
                           << cell << " against the walk's " << walk;
                }
            }
        }
    }
    // The shortcut answers nearly everywhere, or it would not be worth having.
    EXPECT_GT(answered, 10 * declined);
}

// The check towards a goal starts from the cell its memory holds, which is
// only a hint: with every cell around the ray's ends and middle blocked but
// the ray's own, each of them remembered in turn must leave the ray clear (no
// sample before the first or after the last one counts), and one blocked
// sample of the ray must cut it whatever is remembered.
TEST(LineOfSight, GoalInSightAnswersAsTheWalkWhateverItRemembers) {
    auto search = NewSearch();
    struct Ray {
        int32_t x, y, goalX, goalY;
    };
    const Ray rays[] = {
        {100, 100, 130, 100}, {100, 100, 100, 70},  {100, 100, 125, 125}, {100, 100, 70, 117},
        {100, 100, 91, 60},   {200, 300, 237, 289}, {400, 200, 399, 240}, {50, 50, 52, 51},
        {10, 10, 11, 10},     {300, 300, 297, 303},
    };
    for (const Ray& r : rays) {
        SCOPED_TRACE(testing::Message()
                     << "(" << r.x << ", " << r.y << ") to (" << r.goalX << ", " << r.goalY << ")");
        const CellList sampled = SampledCells(*search, r.x, r.y, r.goalX, r.goalY);
        CellList around;
        const Cell centres[] = {
            {r.x, r.y}, {r.goalX, r.goalY}, {(r.x + r.goalX) / 2, (r.y + r.goalY) / 2}};
        for (const Cell& c : centres) {
            for (int32_t dx = -3; dx <= 3; dx++) {
                for (int32_t dy = -3; dy <= 3; dy++) {
                    const Cell cell{c.first + dx, c.second + dy};
                    if (!std::binary_search(sampled.begin(), sampled.end(), cell)) {
                        search->SetCell(cell.first, cell.second, CELL_BLOCKED);
                        around.push_back(cell);
                    }
                }
            }
        }
        auto remember = [&](const Cell& cell) {
            search->Sight.Forget();
            search->Sight.Remember(search->Sight.Blocker(r.x - r.goalX, r.y - r.goalY),
                                   SightMemory::Pack(cell.first, cell.second));
        };
        for (const Cell& cell : around) {
            remember(cell);
            ASSERT_TRUE(search->GoalInSight(r.x, r.y, r.goalX, r.goalY))
                << "remembering (" << cell.first << ", " << cell.second << ")";
        }
        const Cell cut = sampled[sampled.size() / 2];
        search->SetCell(cut.first, cut.second, CELL_BLOCKED);
        for (const Cell& cell : around) {
            remember(cell);
            ASSERT_FALSE(search->GoalInSight(r.x, r.y, r.goalX, r.goalY))
                << "remembering (" << cell.first << ", " << cell.second << ")";
        }
        for (uint32_t x = 0; x < GRID_COLUMNS; x++) {
            for (uint32_t y = 0; y < GRID_ROWS; y++) {
                search->SetCell(x, y, 0);
            }
        }
    }
}
