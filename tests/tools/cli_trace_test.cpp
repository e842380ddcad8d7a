// The expansion trace: read back from the search's lists after it has run, it
// must give the order the reference open list expands in, the open list's
// size at each step, and brassel-cli trace must end with search's own line.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "search/expansion_trace.h"
#include "tests/fixtures/bitmap_files.h"
#include "tests/fixtures/cli_run.h"
#include "tests/search/search_fixture.h"

namespace {

// A grid of 80 x 60 cells (cell size 10): a border, a fifth of the rest
// blocked at random, and a wall with one gap.
void DrawRandomGrid(GridSearch& search, uint32_t seed) {
    std::mt19937 random(seed);
    for (uint32_t x = 0; x < 80; x++) {
        for (uint32_t y = 0; y < 60; y++) {
            const bool border = x == 0 || y == 0 || x == 79 || y == 59;
            const bool wall = x == 40 && y != 50;
            search.SetCell(x, y, border || wall || random() % 5 == 0 ? CELL_BLOCKED : 0);
        }
    }
}

struct Expansion {
    uint32_t x, y, g, h, f;
    bool hasParent;
    uint32_t parentX, parentY;
    bool operator==(const Expansion&) const = default;
};

Expansion Of(const SearchNode& node) {
    return {node.x,
            node.y,
            node.g,
            node.h,
            node.f,
            node.parent != nullptr,
            node.parent ? node.parent->x : 0,
            node.parent ? node.parent->y : 0};
}

} // namespace

TEST(ExpansionTrace, OrderIsTheReferenceOpenListsExpansionOrder) {
    struct Case {
        uint32_t seed, weight;
        bool straight;
        uint32_t sx, sy, gx, gy;
    };
    const Case cases[] = {
        {1, 0, false, 5, 5, 75, 55},
        {2, 1, false, 5, 55, 75, 5},
        {3, 3, false, 20, 30, 70, 30},
        {4, 10, false, 5, 5, 75, 55},
        {5, 0, true, 5, 5, 75, 55},
        {6, 2, true, 30, 10, 60, 40},
        // The goal walled in: the open list runs empty.
        {7, 1, false, 5, 5, 78, 58},
    };
    auto fast = NewSearch();
    auto reference = NewSearch();
    reference->FastOpenList.Disabled = true;
    for (const Case& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        SearchSettings settings(10, c.weight, c.straight);
        for (GridSearch* search : {fast.get(), reference.get()}) {
            DrawRandomGrid(*search, c.seed);
            search->SetCell(c.sx, c.sy, 0);
            search->SetCell(c.gx, c.gy, 0);
            if (c.seed == 7) {
                for (uint32_t x = 76; x < 80; x++) {
                    search->SetCell(x, 56, CELL_BLOCKED);
                    search->SetCell(x, 57, CELL_BLOCKED);
                }
                search->SetCell(77, 58, CELL_BLOCKED);
            }
            Find(*search, c.sx, c.sy, c.gx, c.gy);
        }
        ASSERT_EQ(fast->Outcome, reference->Outcome);
        const ExpansionTrace trace = TraceLastSearch(*fast);
        ASSERT_EQ(trace.steps.size(), reference->ClosedList.size());
        ASSERT_GT(trace.steps.size(), 10u);
        for (size_t i = 0; i < trace.steps.size(); i++) {
            ASSERT_EQ(trace.steps[i].step, i + 1);
            ASSERT_EQ(Of(*trace.steps[i].node), Of(*reference->ClosedList[i])) << "step " << i + 1;
        }
        // The open list as the search left it: after the last node was taken,
        // nothing more was added, whether the goal was reached or the list ran out.
        EXPECT_EQ(trace.steps.back().open, reference->OpenList.size());
        EXPECT_EQ(trace.created.size(), fast->ClosedList.size() + fast->OpenList.size());
    }
}

TEST(ExpansionTrace, OpenIsTheListSizeAfterTheNodeIsTaken) {
    // A room of 3 x 3 cells with the start in the middle and a one-cell exit
    // towards the goal. Step 1 takes the start and makes 8 nodes, step 2 takes
    // one of them; a run of single cells then leaves the list as it was.
    SearchSettings settings(10);
    auto search = NewSearch();
    DrawGrid(*search, {"##########", //
                       "#...######", //
                       "#....#####", //
                       "#...#.####", //
                       "######.###", //
                       "#######.##", //
                       "##########"});
    Find(*search, 2, 2, 7, 5);
    ASSERT_EQ(search->Outcome, SearchOutcome::FOUND);
    const ExpansionTrace trace = TraceLastSearch(*search);
    ASSERT_GE(trace.steps.size(), 2u);
    EXPECT_EQ(trace.steps[0].open, 0u);
    EXPECT_EQ(trace.steps[1].open, 7u);
    // Every node is counted once: made by step 0 (the start) or by an expansion.
    std::map<uint32_t, uint32_t> madeBy;
    for (const CreatedCell& cell : trace.created) {
        madeBy[cell.step]++;
    }
    EXPECT_EQ(madeBy[0], 1u);
    EXPECT_EQ(madeBy[1], 8u);
    EXPECT_EQ(trace.steps.back().open, search->OpenList.size());

    // A refused search expanded nothing: its lists are the previous search's.
    Find(*search, 2, 2, 0, 0);
    ASSERT_EQ(search->Outcome, SearchOutcome::REFUSED);
    EXPECT_TRUE(TraceLastSearch(*search).steps.empty());
}

TEST(ExpansionTrace, OpenAtEveryStepIsWhatTheReferenceSearchLeaves) {
    // At weight 0 every estimate is 0, so the order does not depend on the
    // goal: a search whose goal is the cell of step N expands the same N nodes
    // and stops, and its open list is then what the trace says about step N.
    SearchSettings settings(10, 0);
    auto fast = NewSearch();
    auto reference = NewSearch();
    reference->FastOpenList.Disabled = true;
    DrawRandomGrid(*fast, 11);
    DrawRandomGrid(*reference, 11);
    fast->SetCell(5, 5, 0);
    reference->SetCell(5, 5, 0);
    fast->SetCell(75, 55, 0);
    Find(*fast, 5, 5, 75, 55);
    const ExpansionTrace trace = TraceLastSearch(*fast);
    ASSERT_GT(trace.steps.size(), 500u);
    for (size_t i = 0; i < trace.steps.size(); i += 1 + i / 8) {
        const TraceStep& step = trace.steps[i];
        SCOPED_TRACE("step " + std::to_string(step.step));
        Find(*reference, 5, 5, step.node->x, step.node->y);
        ASSERT_EQ(reference->Outcome, SearchOutcome::FOUND);
        ASSERT_EQ(reference->ClosedList.size(), step.step);
        EXPECT_EQ(reference->OpenList.size(), step.open);
    }
}

TEST(CliTrace, OneLinePerExpansionThenTheSearchLine) {
    TempFolder folder;
    const std::string map = folder.File("walls.map");
    // 30 x 20 cells: two walls with gaps at opposite ends.
    std::string text = "type octile\nheight 20\nwidth 30\nmap\n";
    for (int y = 0; y < 20; y++) {
        for (int x = 0; x < 30; x++) {
            text += (x == 10 && y < 16) || (x == 20 && y > 3) ? '@' : '.';
        }
        text += '\n';
    }
    WriteBytes(map, text);
    struct Case {
        std::string options;
        bool unfiltered; // the path is the goal's parent chain
    };
    const Case cases[] = {
        {"--weight 0", true},
        {"--weight 2", true},
        {"--weight 1 --filter", false},
        {"--weight 0 --straight", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const std::string query = " --map " + map + " --start 2,2 --goal 27,2 ";
        CliRun trace = RunCli("trace" + query + c.options, folder);
        CliRun search = RunCli("search" + query + c.options, folder);
        ASSERT_EQ(trace.exitCode, 0) << trace.err;
        ASSERT_EQ(search.exitCode, 0) << search.err;
        std::vector<std::string> lines = Lines(trace.out);
        ASSERT_GE(lines.size(), 2u);
        const std::string searchLine = Lines(search.out).at(0);
        const std::string last = lines.back();
        lines.pop_back();

        // search's own line, but for the time the search took.
        auto withoutTime = [](const std::string& line) {
            return line.substr(0, line.find("\"time_s\""));
        };
        EXPECT_EQ(withoutTime(last), withoutTime(searchLine));
        EXPECT_EQ(std::to_string(lines.size()), Value(searchLine, "expanded"));
        EXPECT_EQ(Value(lines.back(), "open"), Value(searchLine, "open"));

        std::map<std::string, size_t> stepOf; // cell -> step
        for (size_t i = 0; i < lines.size(); i++) {
            const std::string& line = lines[i];
            ASSERT_EQ(Value(line, "step"), std::to_string(i + 1)) << line;
            const std::string cell = Value(line, "cell");
            EXPECT_EQ(stepOf.count(cell), 0u) << "expanded twice: " << line;
            stepOf[cell] = i + 1;
            const long g = std::stol(Value(line, "g"));
            EXPECT_EQ(std::stol(Value(line, "f")), g + std::stol(Value(line, "h"))) << line;
            const std::string parent = Value(line, "parent");
            if (i == 0) {
                EXPECT_EQ(cell, "[2,2]");
                EXPECT_EQ(parent, "null");
                EXPECT_EQ(g, 0);
            } else {
                // The parent was expanded before, at one step's cost.
                ASSERT_EQ(stepOf.count(parent), 1u) << line;
                const std::string& parentLine = lines[stepOf[parent] - 1];
                const long step = g - std::stol(Value(parentLine, "g"));
                EXPECT_TRUE(step == 3 || step == 4) << line;
            }
        }
        if (c.unfiltered) {
            // The path is the goal's chain of parents: its cost is the goal's g.
            EXPECT_EQ(Value(lines.back(), "cell"), "[27,2]");
            EXPECT_EQ(Value(searchLine, "cost"), Value(lines.back(), "g"));
        }
    }

    // A blocked goal: nothing expanded, only the search line.
    CliRun blocked = RunCli("trace --map " + map + " --start 2,2 --goal 10,2", folder);
    ASSERT_EQ(blocked.exitCode, 0) << blocked.err;
    ASSERT_EQ(Lines(blocked.out).size(), 1u) << blocked.out;
    EXPECT_EQ(Value(blocked.out, "status"), "\"blocked\"");
    EXPECT_EQ(Value(blocked.out, "cost"), "null");
}
