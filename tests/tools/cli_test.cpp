/*
 * Runs the tool's search and grid commands as separate processes and reads their JSON lines and
 * map text. The checks cover the paths, counters and refused searches from search, and bad input
 * that must fail with exit code 2 and a one-line message. Grid exports must read back as the map
 * they came from. A grid map wider than the window's grid must be searched whole by search, trace
 * and compare.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include "tests/fixtures/bitmap_files.h"
#include "tests/fixtures/cli_run.h"
#include "tools/movingai_map.h"

namespace {

// Finds "\"name\":" and parses the integer after it. The offset name.size() + 3 skips the two
// quotes and the colon, and stol stops at the following comma. A missing field records a failure
// and returns -1. A non-numeric value makes stol throw.
long Field(const std::string& json, const std::string& name) {
    size_t at = json.find("\"" + name + "\":");
    EXPECT_NE(at, std::string::npos) << name;
    return at == std::string::npos ? -1 : std::stol(json.substr(at + name.size() + 3));
}

using Points = std::vector<std::pair<int, int>>;

// A 12 x 7 grid map: a wall down column 5 with a gap in row 5.
const char* const WALL_MAP = "type octile\r\n"
                             "height 7\r\n"
                             "width 12\r\n"
                             "map\r\n"
                             "............\r\n"
                             ".....@......\r\n"
                             ".....@......\r\n"
                             ".....T......\r\n"
                             ".....@......\r\n"
                             "............\r\n"
                             ".....@......\r\n"
                             "\r\n";

} // namespace

// The queries file's comment and blank lines are skipped, leaving two queries and so two output
// lines. The second query's goal (5,2) is a wall cell, so that search is refused.
TEST(Cli, SearchPrintsOneJsonObjectPerSearch) {
    TempFolder folder;
    const std::string map = folder.File("wall.map");
    WriteBytes(map, WALL_MAP);
    WriteBytes(folder.File("queries.txt"), "# start and goal either side of the wall\n"
                                           "2 2 9 2\n"
                                           "\n"
                                           "2 2 5 2\n");
    // At its own cell size (66 for 12 x 7 cells) each map cell is one grid cell.
    CliRun run = RunCli("search --map " + map + " --queries " + folder.File("queries.txt"), folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 2u) << run.out;

    const std::string& found = lines[0];
    EXPECT_NE(found.find("\"start\":[2,2],\"goal\":[9,2],\"status\":\"found\""), std::string::npos)
        << found;
    Points path = PathOf(found);
    ASSERT_GE(path.size(), 2u);
    // The path is printed from the goal back to the start.
    EXPECT_EQ(path.front(), (std::pair{9, 2}));
    EXPECT_EQ(path.back(), (std::pair{2, 2}));
    bool throughGap = false;
    // Consecutive points differ by at most one on each axis, so the path is made of single-cell
    // steps. It must also pass through (5,5), in the wall's gap.
    for (size_t i = 1; i < path.size(); i++) {
        EXPECT_LE(std::abs(path[i].first - path[i - 1].first), 1);
        EXPECT_LE(std::abs(path[i].second - path[i - 1].second), 1);
        throughGap |= path[i] == std::pair{5, 5};
    }
    EXPECT_TRUE(throughGap);
    // Every node made marks its cell once.
    EXPECT_EQ(Field(found, "visited"), Field(found, "expanded") + Field(found, "open"));
    EXPECT_NE(found.find("\"time_s\":"), std::string::npos);

    // A refused search keeps the previous path, but expands nothing.
    EXPECT_NE(lines[1].find("\"status\":\"blocked\""), std::string::npos) << lines[1];
    EXPECT_EQ(PathOf(lines[1]), path);
    EXPECT_EQ(Field(lines[1], "expanded"), 0);
    EXPECT_EQ(Field(lines[1], "open"), 0);
}

TEST(Cli, BadInputIsOneLineAndExitCodeTwo) {
    TempFolder folder;
    const std::string map = folder.File("wall.map");
    WriteBytes(map, WALL_MAP);
    WriteBytes(folder.File("bad.txt"), "1 1 2 2\n1 1 2\n");
    WriteBytes(folder.File("short.map"), "type octile\nheight 3\nwidth 4\nmap\n....\n..\n....\n");
    struct Case {
        std::string arguments;
        std::string said; // part of the message
    };
    const std::string goal = " --start 1,1 --goal 3,3";
    const Case cases[] = {
        {"search --map " + map + goal + " --fast", "unknown option --fast"},
        {"search --map " + folder.File("none.bmp") + goal, "none.bmp"},
        {"search --map " + map + goal + " --cell 0", "--cell"},
        {"search --map " + map + goal + " --cell 801", "--cell"},
        {"search --map " + map + goal + " --weight 11", "--weight"},
        {"search --map " + map + " --start 800,1 --goal 3,3", "--start 800,1 is outside the map"},
        {"search --map " + map + " --start 1,600 --goal 3,3", "--start 1,600 is outside the map"},
        {"search --map " + map + goal + " --pool 0", "--pool"},
        {"search --map " + map + goal + " --pool lots", "--pool"},
        {"search --map " + map + " --queries " + folder.File("bad.txt"), "line 2"},
        {"search --map " + folder.File("short.map") + goal, "line 6"},
        {"grid --map " + map + " --cell x", "--cell"},
        {"frobnicate", "unknown command"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        CliRun run = RunCli(c.arguments, folder);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        // Only the unknown-command case is exempt from the one-line rule for its message.
        if (c.arguments != "frobnicate") {
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        }
    }
}

TEST(Cli, GridExportReadsBackAsTheMap) {
    TempFolder folder;
    const std::string map = folder.File("wall.map");
    WriteBytes(map, WALL_MAP);
    // A grid map is read at its own cell size: 66 pixels for 12 x 7 cells,
    // which leaves 12 x 9 grid cells, the two rows below the map blocked.
    CliRun run = RunCli("grid --map " + map, folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    GridMap exported = ParseMovingAiMap(run.out);
    GridMap original = ParseMovingAiMap(WALL_MAP);
    ASSERT_EQ(exported.width, 12u);
    ASSERT_EQ(exported.height, 9u);
    for (uint32_t y = 0; y < exported.height; y++) {
        for (uint32_t x = 0; x < exported.width; x++) {
            // Rows at or past the original height are the two added rows, which must read as
            // blocked.
            bool expected = y >= original.height || original.Blocked(x, y);
            EXPECT_EQ(exported.Blocked(x, y), expected) << x << ", " << y;
        }
    }

    // An export at any cell size reads back unchanged at the export's own.
    for (const char* cell : {"1", "7", "20", "33"}) {
        SCOPED_TRACE(cell);
        run = RunCli("grid --map " + std::string(BRASSEL_SOURCE_DIR) + "/images/hittest0.bmp" +
                         " --cell " + cell,
                     folder);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::string first = folder.File("export.map");
        WriteBytes(first, run.out);
        CliRun again = RunCli("grid --map " + first, folder);
        ASSERT_EQ(again.exitCode, 0) << again.err;
        EXPECT_EQ(again.out, run.out);
    }
}

// A grid map wider than the window's grid: search, trace and compare search
// it whole, at scenario coordinates, and agree on the path; with --cell it
// is the window's grid again, where the far cells cannot be picked. The
// pool option limits or grows the search's nodes.
TEST(Cli, GridMapsAreSearchedWholeByEverySearchCommand) {
    TempFolder folder;
    const std::string map = folder.File("wide.map");
    WriteOpenGridMap(map, 900, 3);
    const std::string query = " --map " + map + " --start 1,1 --goal 850,1";

    CliRun search = RunCli("search" + query, folder);
    ASSERT_EQ(search.exitCode, 0) << search.err;
    EXPECT_EQ(Value(search.out, "status"), "\"found\"");
    EXPECT_EQ(Value(search.out, "length"), "849");

    CliRun trace = RunCli("trace" + query, folder);
    ASSERT_EQ(trace.exitCode, 0) << trace.err;
    // Cuts each line at the time_s key so that differing timings do not matter. If the key is
    // missing, find gives npos and the whole line is kept.
    const auto untimed = [](const std::string& line) {
        return line.substr(0, line.find("time_s"));
    };
    EXPECT_EQ(untimed(Lines(trace.out).back()), untimed(Lines(search.out).back()));

    CliRun compare = RunCli("compare" + query + " --weight 1", folder);
    ASSERT_EQ(compare.exitCode, 0) << compare.err;
    EXPECT_EQ(Value(compare.out, "status"), "\"found\"");
    EXPECT_EQ(Value(compare.out, "length"), "849");

    // A pool of 100 nodes runs out before the goal is reached. This is still reported with exit
    // code 0, as a status in the JSON. A growing pool must give search's own path.
    CliRun small = RunCli("search" + query + " --pool 100", folder);
    ASSERT_EQ(small.exitCode, 0) << small.err;
    EXPECT_EQ(Value(small.out, "status"), "\"pool_exhausted\"");
    CliRun grown = RunCli("search" + query + " --pool grow", folder);
    ASSERT_EQ(grown.exitCode, 0) << grown.err;
    EXPECT_EQ(Value(grown.out, "path"), Value(search.out, "path"));

    // With --cell 1 the map is read onto the window's grid instead. There the goal's column is
    // outside the grid, so the query is refused with exit code 2.
    CliRun windowed = RunCli("search" + query + " --cell 1", folder);
    EXPECT_EQ(windowed.exitCode, 2);
    EXPECT_NE(windowed.err.find("--goal 850,1 is outside the grid at cell size 1"),
              std::string::npos)
        << windowed.err;
}
