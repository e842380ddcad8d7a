/*
 * Tests the one-line summary of a search that FigureLine makes from SearchFigures, and the figures
 * WorkbenchFigures reports after each search. The fixed cases show the formatting: field order,
 * whole-number versus two-decimal cost, dashes for a failed or absent search, and an escaped
 * newline in the map name. The fixture builds an 80 x 60 open grid with a closed box of walls. It
 * then runs each algorithm to goals that are found, enclosed, on a wall or past the active region.
 * The last test drops the estimate on a 1-pixel grid so the designed search runs out of nodes.
 */
#include <gtest/gtest.h>

#include <string>

#include "globals/settings.h"
#include "platform/perf_counter.h"
#include "render/algorithm_view.h"
#include "render/search_figures.h"
#include "render/workbench_search.h"
#include "search/grid_search.h"

TEST(SearchFigures, OneLineOfNamedFiguresForThePage) {
    SearchFigures found;
    found.map = "hittest0.bmp";
    found.cellSize = 10;
    found.algorithm = "designed";
    found.status = FigureStatus::FOUND;
    found.expanded = 1419;
    found.cost = 77;
    found.length = 26.8;
    found.microseconds = 122.4;
    found.startX = 40;
    found.startY = 30;
    found.goalX = 60;
    found.goalY = 45;

    // Clearing wholeCost makes the cost print with two decimals (26.83) instead of as a whole
    // number like 77.
    SearchFigures rules = found;
    rules.algorithm = "jps";
    rules.cost = 26.828427;
    rules.wholeCost = false;
    rules.length = 26.828427;
    rules.microseconds = 9.96;

    // A failed search shows no cost or length, whatever the fields hold.
    SearchFigures blocked = found;
    blocked.status = FigureStatus::BLOCKED;
    blocked.expanded = 0;
    blocked.microseconds = 0.34;
    // The line shows the newline in the name as backslash-n, so the record stays on one line.
    blocked.map = "odd\nname.map";

    struct Case {
        const char* what;
        SearchFigures figures;
        std::string line;
    };
    // Times of 122.4 print as "122 us", while 9.96 and 0.34 print with one decimal as "10.0" and
    // "0.3".
    const Case cases[] = {
        {"found", found,
         "Map: hittest0.bmp | Cell: 10 px | Algorithm: designed | Start: 40,30 | Goal: 60,45 | "
         "Status: found | Expanded: 1419 | Cost: 77 | Length: 26.80 | Time: 122 us"},
        {"benchmark rules", rules,
         "Map: hittest0.bmp | Cell: 10 px | Algorithm: jps | Start: 40,30 | Goal: 60,45 | "
         "Status: found | Expanded: 1419 | Cost: 26.83 | Length: 26.83 | Time: 10.0 us"},
        {"blocked", blocked,
         "Map: odd\\nname.map | Cell: 10 px | Algorithm: designed | Start: 40,30 | Goal: 60,45 | "
         "Status: blocked | Expanded: 0 | Cost: - | Length: - | Time: 0.3 us"},
        {"before any search", SearchFigures{},
         "Map:  | Cell: 0 px | Algorithm:  | Start: 0,0 | Goal: 0,0 | Status: - | Expanded: 0 | "
         "Cost: - | Length: - | Time: 0.0 us"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FigureLine(c.figures), c.line);
    }
}

namespace {

// The workbench's grid at cell size 10 (80 x 60 cells), open but for a
// closed box of walls from (45, 25) to (55, 35).
class WorkbenchFiguresTest : public testing::Test {
  protected:
    void SetUp() override {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        // The counter frequency is stored because the figures' microseconds are derived from
        // counter ticks.
        CounterFrequency = frequency.QuadPart;
        // Only the file name, "box.bmp", is expected in the figures, without the folder.
        MapFileName = "images/box.bmp";
        HeuristicWeight = 1;
        UseStraightLineCheck = UseAdvancedFiltering = SWITCH_OFF;
        Open(10);
        // Each pass sets a horizontal wall cell at (i, 25) or (i, 35) and the mirrored vertical
        // one at (45 or 55, i - 20). For example, i = 50 and j = 25 set (50, 25) and (45, 30),
        // which closes the box from (45, 25) to (55, 35).
        for (uint32_t i = 45; i <= 55; i++) {
            for (uint32_t j : {25u, 35u}) {
                Search.SetCell(i, j, CELL_BLOCKED);
                Search.SetCell(j + 20, i - 20, CELL_BLOCKED);
            }
        }
    }
    void TearDown() override {
        AlgorithmIndex = 0;
        // Reopening at size 10 clears the box and restores the default active region for later
        // tests.
        Open(10);
    }
    static void Open(uint32_t cellSize) {
        CellSize = cellSize;
        // The active region follows the cell size, while the loop below clears the grid's whole
        // storage, including cells past the region.
        Search.SetActiveRegion(ActiveColumns(cellSize), ActiveRows(cellSize));
        for (uint32_t x = 0; x < GRID_COLUMNS; x++) {
            for (uint32_t y = 0; y < GRID_ROWS; y++) {
                Search.SetCell(x, y, 0);
            }
        }
    }
};

} // namespace

TEST_F(WorkbenchFiguresTest, TellHowTheLastSearchEndedWhicheverAlgorithmRan) {
    struct Case {
        uint32_t goalX;
        uint32_t goalY;
        FigureStatus status;
        FigureStatus designedStatus; // where the designed search differs
    };
    // At size 10 the active region is 80 columns wide, so column 90 lies past it.
    const Case cases[] = {
        {20, 40, FigureStatus::FOUND, FigureStatus::FOUND},
        {50, 30, FigureStatus::NO_PATH, FigureStatus::NO_PATH}, // inside the box
        {45, 30, FigureStatus::BLOCKED, FigureStatus::BLOCKED}, // on its wall
        // Past the active region, inside the grid's storage: the designed
        // search looks for it in vain, the benchmark rules refuse it.
        {90, 30, FigureStatus::BLOCKED, FigureStatus::NO_PATH},
        {20, 40, FigureStatus::FOUND, FigureStatus::FOUND}, // found again after failing
    };
    // Index 0 is the designed search; the other indices name their algorithm through
    // WorkbenchAlgorithm.
    for (uint32_t algorithm : {0u, 1u, 2u}) {
        AlgorithmIndex = algorithm;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "algorithm " << algorithm << ", goal " << c.goalX << "," << c.goalY);
            FindPathWithSettings(10, 10, c.goalX, c.goalY);
            const SearchFigures figures = WorkbenchFigures();
            EXPECT_EQ(figures.map, "box.bmp");
            EXPECT_EQ(figures.cellSize, 10u);
            EXPECT_EQ(figures.algorithm,
                      algorithm == 0 ? "designed"
                                     : std::string(AlgorithmName(WorkbenchAlgorithm(algorithm))));
            const FigureStatus status = algorithm == 0 ? c.designedStatus : c.status;
            EXPECT_EQ(figures.status, status);
            EXPECT_EQ(figures.startX, 10u);
            EXPECT_EQ(figures.goalX, c.goalX);
            EXPECT_EQ(figures.goalY, c.goalY);
            EXPECT_GE(figures.microseconds, 0.0);
            // A refused goal expands no node, while every other outcome expands at least one.
            if (status == FigureStatus::BLOCKED) {
                EXPECT_EQ(figures.expanded, 0u);
            } else {
                EXPECT_GT(figures.expanded, 0u);
            }
            if (status != FigureStatus::FOUND) {
                EXPECT_EQ(figures.cost, 0.0);
                EXPECT_EQ(figures.length, 0.0);
                continue;
            }
            // 10 diagonal and 20 straight steps at the least: an octile length
            // of 34.14, a designed cost of 100.
            EXPECT_GE(figures.length, 34.14);
            EXPECT_LT(figures.length, 40.0);
            if (algorithm == 0) {
                EXPECT_EQ(figures.cost, static_cast<double>(Search.Result.cost));
                EXPECT_GE(figures.cost, 100.0);
            } else {
                // Under the other algorithms the reported cost is the octile length itself.
                EXPECT_EQ(figures.cost, figures.length);
                EXPECT_NEAR(figures.length, 34.142, 0.001); // optimal under these rules
            }
        }
    }
}

TEST_F(WorkbenchFiguresTest, TheDesignedSearchRunsOutOfNodesOnALargeOpenGrid) {
    // At one pixel a cell the grid has 480,000 cells; without the estimate
    // the search spreads evenly and needs more than the pool's 100,000 nodes.
    Open(1);
    // A weight of 0 turns off the estimate. On 800 x 600 cells, a search from corner to corner
    // then expands cells in an even spread.
    HeuristicWeight = 0;
    FindPathWithSettings(1, 1, 798, 598);
    EXPECT_EQ(WorkbenchFigures().status, FigureStatus::OUT_OF_NODES);
    EXPECT_NE(FigureLine(WorkbenchFigures()).find("| Status: out of nodes |"), std::string::npos);
}
