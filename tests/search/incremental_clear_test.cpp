// A search clears only the marks the last one made, unless something else
// wrote the grid since; every sequence of searches must leave the grid, the
// lists and the path exactly as clearing the whole region before each search
// does.

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "search_fixture.h"

namespace {

struct Node {
    uint32_t x, y, g, f;
    bool operator==(const Node&) const = default;
};

std::vector<Node> Nodes(const std::vector<SearchNode*>& list) {
    std::vector<Node> nodes;
    for (const SearchNode* node : list) {
        nodes.push_back({node->x, node->y, node->g, node->f});
    }
    return nodes;
}

void ExpectSameState(const GridSearch& incremental, const GridSearch& full) {
    ASSERT_EQ(incremental.Outcome, full.Outcome);
    for (uint32_t x = 0; x < full.Columns(); x++) {
        ASSERT_EQ(std::memcmp(incremental.Column(x), full.Column(x), full.Rows() * 4), 0)
            << "column " << x;
    }
    EXPECT_EQ(Nodes(incremental.ClosedList), Nodes(full.ClosedList));
    EXPECT_EQ(Nodes(incremental.OpenList), Nodes(full.OpenList));
    ASSERT_EQ(incremental.PathPoints.size(), full.PathPoints.size());
    EXPECT_EQ(std::memcmp(incremental.PathPoints.data(), full.PathPoints.data(),
                          full.PathPoints.size() * sizeof(PathPoint)),
              0);
}

// Random walls, random queries, now and then another region, a wall moved,
// a start past the region, a mark planted or a pool run dry.
void RunSequence(uint32_t columns, uint32_t rows, uint32_t pool, bool workbench, uint32_t seed) {
    std::mt19937 random(seed);
    GridSearch incremental(columns, rows, pool);
    GridSearch full(columns, rows, pool);
    for (uint32_t x = 0; x < columns; x++) {
        for (uint32_t y = 0; y < rows; y++) {
            const bool blocked = random() % 4 == 0;
            incremental.SetBlocked(x, y, blocked);
            full.SetBlocked(x, y, blocked);
        }
    }
    uint32_t regionColumns = columns;
    uint32_t regionRows = rows;
    for (int search = 0; search < 120; search++) {
        SCOPED_TRACE(testing::Message() << "search " << search);
        const uint32_t event = random() % 16;
        if (workbench && event == 0) {
            const uint32_t cellSize = 1 + random() % 12;
            regionColumns = ActiveColumns(cellSize);
            regionRows = ActiveRows(cellSize);
        } else if (event == 1) {
            const uint32_t x = random() % columns;
            const uint32_t y = random() % rows;
            const bool blocked = !incremental.IsBlocked(x, y);
            incremental.SetBlocked(x, y, blocked);
            full.SetBlocked(x, y, blocked);
        } else if (event == 2) {
            const uint32_t x = random() % columns;
            const uint32_t y = random() % rows;
            incremental.SetCell(x, y, incremental.Cell(x, y) | CELL_VISITED);
            full.SetCell(x, y, full.Cell(x, y) | CELL_VISITED);
        }
        for (GridSearch* engine : {&incremental, &full}) {
            engine->SetActiveRegion(regionColumns, regionRows);
        }
        // Mostly inside the region; sometimes one cell past it, where the
        // workbench's mouse can reach when the cell size leaves a remainder.
        const auto pick = [&](uint32_t limit, uint32_t region) {
            const uint32_t span = region < limit ? region + 1 : limit;
            return random() % (span == 0 ? 1 : span);
        };
        SearchQuery query;
        query.startX = pick(columns, regionColumns);
        query.startY = pick(rows, regionRows);
        query.goalX = pick(columns, regionColumns);
        query.goalY = pick(rows, regionRows);
        query.options.weight = random() % 4;
        query.options.straightLineCheck = random() % 5 == 0;
        query.options.advancedFiltering = random() % 3 == 0;
        incremental.FindPath(query);
        full.ForgetMarks();
        full.FindPath(query);
        ExpectSameState(incremental, full);
        if (testing::Test::HasFatalFailure()) {
            return;
        }
    }
}

} // namespace

TEST(IncrementalClear, EverySearchLeavesWhatAFullClearLeaves) {
    struct Case {
        const char* what;
        uint32_t columns, rows, pool;
        bool workbench;
    };
    const Case cases[] = {
        {"the workbench's grid, regions of many cell sizes", GRID_COLUMNS, GRID_ROWS,
         NODE_POOL_SIZE, true},
        {"a small grid with a pool that runs dry", 60, 40, 300, false},
        {"a grid larger than the workbench's, growing pool", 900, 120, POOL_GROW, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (uint32_t seed : {1u, 2u}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed);
            RunSequence(c.columns, c.rows, c.pool, c.workbench, seed);
        }
    }
}

TEST(Engine, RefusesGridsAboveItsLimitsSayingThem) {
    EXPECT_THROW(GridSearch(65536, 2), std::invalid_argument);
    EXPECT_THROW(GridSearch(5000, 5000), std::invalid_argument);
    try {
        GridSearch tooLarge(5000, 5000);
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("16777216 cells in all"), std::string::npos)
            << error.what();
    }
    GridSearch largest(4096, 4096, 1000);
    EXPECT_EQ(largest.Columns() * largest.Rows(), MAX_GRID_CELLS);
}

TEST(Engine, GrowingPoolFindsWhatAFixedOneRunsOutOn) {
    // A serpentine corridor on a grid larger than the workbench's: the goal
    // is thousands of expansions away.
    const uint32_t columns = 1000;
    const uint32_t rows = 41;
    GridSearch fixed(columns, rows, 2000);
    GridSearch growing(columns, rows, POOL_GROW);
    for (GridSearch* engine : {&fixed, &growing}) {
        for (uint32_t x = 0; x < columns; x++) {
            for (uint32_t y = 0; y < rows; y++) {
                const bool wall = y % 2 == 0 && !(y % 4 == 0 ? x == columns - 2 : x == 1);
                engine->SetBlocked(x, y, wall || x == 0 || x == columns - 1);
            }
        }
    }
    const SearchQuery query{1, 1, 1, rows - 2, {}};
    EXPECT_EQ(fixed.FindPath(query).status, SearchOutcome::POOL_EXHAUSTED);
    const SearchResult& found = growing.FindPath(query);
    ASSERT_EQ(found.status, SearchOutcome::FOUND);
    EXPECT_GT(growing.Capacity(), 2000u);
    // The corridor is walked end to end on 18 of its rows, and the whole
    // path is kept: no list cuts it.
    EXPECT_GT(found.length, 18.0 * (columns - 3));
    EXPECT_GT(ReadPath(growing).size(), 18u * (columns - 3));
    EXPECT_EQ(ReadPath(growing).back(), (Cell{1, 1}));
}
