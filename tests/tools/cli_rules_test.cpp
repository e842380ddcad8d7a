// brassel-cli under the benchmark rules: the algorithm options and their
// refusals, bench --check on a hand-made scenario with one wrong optimum,
// compare --algos against separate searches, trace's expansion lines, and F8
// in the workbench through snap.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/png_file.h"
#include "tests/fixtures/bitmap_files.h"
#include "tests/fixtures/cli_run.h"

namespace {

// 6 x 4 cells. From (2,2) to (0,0) the way round by row 3 costs 6; a corner
// cut from (2,2) to (1,3) past the blocked (1,2) would make it shorter.
const char* const MAP = "type octile\n"
                        "height 4\n"
                        "width 6\n"
                        "map\n"
                        "......\n"
                        ".@@@..\n"
                        ".@....\n"
                        "......\n";

// Line 3 gives 4 where the optimum is 3; the others are right, printed to
// differing precision.
const char* const SCEN = "version 1\n"
                         "0\tsmall.map\t6\t4\t0\t0\t5\t0\t5.00000000\n"
                         "0\tsmall.map\t6\t4\t0\t0\t0\t3\t4.00000000\n"
                         "0\tsmall.map\t6\t4\t2\t2\t0\t0\t6\n"
                         "0\tsmall.map\t6\t4\t3\t3\t5\t2\t2.4142\n";

// Members are initialised in declaration order, so folder must stay first: map and scen take their
// paths from it before the constructor writes MAP and SCEN there. The scenario file's lines name
// small.map, the map's own file name in that folder.
struct Files {
    TempFolder folder;
    std::string map = folder.File("small.map");
    std::string scen = folder.File("small.map.scen");
    Files() {
        WriteBytes(map, MAP);
        WriteBytes(scen, SCEN);
    }
};

// With an empty name this gives the source directory with a trailing slash, which is how SnapFrame
// passes it to snap --dir.
std::string SourceFile(const std::string& name) {
    return std::string(BRASSEL_SOURCE_DIR) + "/" + name;
}

} // namespace

// Every case must exit with code 2, print nothing on standard output and write exactly one line to
// standard error. Each reason is matched as a substring, so a case gives only a telling part of
// the message.
TEST(CliRules, BadAlgorithmOptionsAreRefusedInOneLine) {
    Files files;
    const std::string search = "search --map " + files.map + " --start 0,0 --goal 5,3 ";
    const std::string bench = "bench --map " + files.map + " --scen " + files.scen + " ";
    const std::string compare = "compare --map " + files.map + " --start 0,0 --goal 5,3 ";
    const struct {
        std::string arguments;
        std::string reason;
    } CASES[] = {
        {search + "--algo bfs", "--algo takes designed, astar, wastar"},
        {search + "--algo wastar --weight 0.5", "a real number of at least 1, not '0.5'"},
        {search + "--algo wastar --weight nan", "a real number of at least 1"},
        {search + "--algo wastar", "--algo wastar needs --weight"},
        {search + "--rules benchmark --algo designed", "not --rules benchmark"},
        {search + "--rules designed --algo jps", "not --rules designed"},
        {search + "--rules fast", "--rules takes designed or benchmark"},
        {search + "--algo dijkstra --heuristic octile", "does not apply to dijkstra"},
        {search + "--heuristic euclidean", "not to the designed search"},
        {search + "--algo jps --heuristic manhattan", "--heuristic takes octile"},
        {search + "--algo astar --weight 2", "--weight applies to wastar"},
        {search + "--algo greedy --filter", "apply to the designed search only"},
        {"trace --map " + files.map + " --start 0,0 --goal 5,3 --algo wastar --weight inf",
         "at least 1"},
        {bench + "--check --straight", "--check needs paths of single steps"},
        {bench + "--algo astar --reference", "--reference applies to the designed search"},
        {compare + "--algos designed,bfs", "--algos takes designed"},
        {compare + "--algos jps,jps", "--algos names jps twice"},
        {compare + "--algos wastar --weights 0", "needs one of at least 1"},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.arguments);
        const CliRun run = RunCli(c.arguments, files.folder);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.out.empty()) << run.out;
        // ASSERT_EQ returns from the whole test, not just this iteration, so a case with a message
        // of several lines hides the result of every later case.
        ASSERT_EQ(Lines(run.err).size(), 1u) << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    }
}

TEST(CliRules, CheckReportsTheProblemWhoseOptimumIsWrong) {
    Files files;
    const struct {
        const char* algo;
        const char* optimal; // problems whose length matches the file
        const char* failing;
        int exitCode;
    } CASES[] = {
        {"astar", "3", "1", 1},
        {"dijkstra", "3", "1", 1},
        {"jps", "3", "1", 1},
        // No promise of optimal lengths: only the paths' validity counts.
        {"greedy", "3", "0", 0},
        {"wastar --weight 1.5", "3", "0", 0},
    };
    // Every algorithm must find valid paths for all four problems. The algorithms that promise
    // optimal lengths must also report the wrong optimum and exit 1. Greedy and weighted A* only
    // report a mismatch count and exit 0.
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.algo);
        const CliRun run = RunCli("bench --map " + files.map + " --scen " + files.scen +
                                      " --algo " + c.algo + " --check",
                                  files.folder);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        const std::vector<std::string> lines = Lines(run.out);
        ASSERT_EQ(lines.size(), 5u);
        // lines[2] is the third problem, (2,2) to (0,0). A length of 6 shows the search went by
        // row 3 rather than cutting past the blocked (1,2).
        EXPECT_EQ(Value(lines[2], "length"), "6"); // round the corner, not past it
        const std::string& summary = lines.back();
        EXPECT_EQ(Value(summary, "valid"), "4");
        EXPECT_EQ(Value(summary, "optimal"), c.optimal);
        EXPECT_EQ(Value(summary, "failing"), c.failing);
        const std::string algo = c.algo;
        // For "wastar --weight 1.5" the name stops at the first space, giving "wastar". With no
        // space, find returns npos and substr keeps the whole string. The summary prints the name
        // as a JSON string, hence the quotes.
        EXPECT_EQ(Value(summary, "algorithm"), "\"" + algo.substr(0, algo.find(' ')) + "\"");
        if (c.exitCode == 1) {
            ASSERT_EQ(Lines(run.err).size(), 1u) << run.err;
            EXPECT_NE(run.err.find("line 3: start 0,0 goal 0,3: length 3, optimum 4: not the "
                                   "optimum"),
                      std::string::npos)
                << run.err;
        } else {
            EXPECT_TRUE(run.err.empty()) << run.err;
        }
    }
}

// One compare run with five algorithms must give one row per algorithm, in --algos order. Each row
// is then checked against a separate search run of that algorithm on the same query.
TEST(CliRules, CompareRowsEqualSeparateSearches) {
    TempFolder folder;
    const std::string query =
        " --map " + SourceFile("images/hittest3.bmp") + " --start 6,56 --goal 74,8";
    const CliRun compare = RunCli(
        "compare" + query + " --weights 2 --repeats 1 --algos astar,wastar,jps,dijkstra,greedy",
        folder);
    ASSERT_EQ(compare.exitCode, 0) << compare.err;
    const std::vector<std::string> rows = Lines(compare.out);
    const std::vector<std::string> algos = {"astar", "wastar", "jps", "dijkstra", "greedy"};
    ASSERT_EQ(rows.size(), algos.size());
    for (size_t i = 0; i < algos.size(); i++) {
        SCOPED_TRACE(algos[i]);
        // Only wastar gets --weight: the first test shows astar refusing it.
        const std::string weight = algos[i] == "wastar" ? " --weight 2" : "";
        const CliRun search = RunCli("search" + query + " --algo " + algos[i] + weight, folder);
        ASSERT_EQ(search.exitCode, 0) << search.err;
        const std::string& row = rows[i];
        EXPECT_EQ(Value(row, "algorithm"), "\"" + algos[i] + "\"");
        EXPECT_EQ(Value(row, "rules"), "\"benchmark\"");
        for (const char* field : {"status", "expanded", "generated", "cost", "length"}) {
            EXPECT_EQ(Value(row, field), Value(search.out, field)) << field;
        }
        const std::string path = Value(search.out, "path");
        // The path is a JSON array of [x,y] pairs, so the outer bracket adds one '['. For example,
        // "[[9,2],[5,5],[2,2]]" has 4 brackets for 3 points.
        EXPECT_EQ(Value(row, "path_points"),
                  std::to_string(std::count(path.begin(), path.end(), '[') - 1));
        if (algos[i] == "jps") {
            EXPECT_EQ(Value(row, "jump_points"), Value(search.out, "jump_points"));
        }
    }
}

// trace prints one line per expansion and then the search's own line. The expansion lines must
// number as many as "expanded" reports and run in step order from 1. They start at the start cell
// with a null parent. Each parent, compared as its printed "[x,y]" text, must appear as an earlier
// line's cell.
TEST(CliRules, TraceListsEveryExpansionInOrder) {
    Files files;
    for (const char* algo : {"astar", "dijkstra", "jps", "greedy"}) {
        SCOPED_TRACE(algo);
        const CliRun run = RunCli("trace --map " + files.map + " --start 2,2 --goal 0,0 --algo " +
                                      std::string(algo),
                                  files.folder);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::vector<std::string> lines = Lines(run.out);
        ASSERT_GE(lines.size(), 2u);
        const std::string searchLine = lines.back();
        lines.pop_back();
        EXPECT_EQ(Value(searchLine, "length"), "6");
        EXPECT_EQ(std::to_string(lines.size()), Value(searchLine, "expanded"));
        EXPECT_EQ(Value(lines[0], "cell"), "[2,2]");
        EXPECT_EQ(Value(lines[0], "parent"), "null");
        // Every parent was expanded before its child.
        std::set<std::string> expanded;
        for (size_t k = 0; k < lines.size(); k++) {
            EXPECT_EQ(Value(lines[k], "step"), std::to_string(k + 1));
            if (k > 0) {
                EXPECT_TRUE(expanded.count(Value(lines[k], "parent"))) << lines[k];
            }
            expanded.insert(Value(lines[k], "cell"));
        }
    }
}

// The frame with the panel's first line (the search time) blacked out.
std::vector<uint32_t> SnapFrame(const TempFolder& folder, const std::string& events) {
    // Each call is a separate snap process that replays all the events from a fresh workbench and
    // writes the frame to the same PNG.
    const std::string png = folder.File("frame.png");
    const CliRun run =
        RunCli("snap --dir " + SourceFile("") + " --out " + png + " " + events, folder);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<uint32_t> pixels;
    UINT width = 0, height = 0;
    EXPECT_TRUE(ReadPngPixels(png.c_str(), pixels, width, height));
    EXPECT_EQ(width * height, 800u * 600u);
    // If the size check above failed, the resize keeps the blanking loop and the later comparison
    // within 800 x 600 pixels.
    pixels.resize(800 * 600);
    // Zeroes a block of 128 x 18 pixels at the top left, where the search time is printed. That
    // text can differ between runs, so without this, equal frames would compare unequal.
    for (uint32_t y = 0; y < 18; y++) {
        for (uint32_t x = 0; x < 128; x++) {
            pixels[y * 800 + x] = 0;
        }
    }
    return pixels;
}

// Frames after one to four F8 presses must differ from the frame without F8, and five presses must
// give it back.
TEST(CliRules, F8ChangesTheFrameAndFivePressesReturnToTheDesignedOne) {
    TempFolder folder;
    const std::string events =
        "--key Right --mouse 20,20 --rclick --mouse 700,500 --key F5 --key F3 --key F6";
    const std::vector<uint32_t> designed = SnapFrame(folder, events);
    std::string presses;
    for (int press = 1; press <= 5; press++) {
        SCOPED_TRACE(press);
        // Presses accumulate in the event string because each frame comes from a new run, not from
        // a workbench kept open between snaps.
        presses += " --key F8";
        const std::vector<uint32_t> frame = SnapFrame(folder, events + presses);
        if (press < 5) {
            EXPECT_NE(frame, designed);
        } else {
            EXPECT_EQ(frame, designed);
        }
    }
}
