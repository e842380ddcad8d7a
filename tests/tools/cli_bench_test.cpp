/*
 * Runs brassel-cli bench on one map and one scenario file. It checks that every problem gets one
 * JSON line, and that a summary line comes last whose counts, ratio and rates match those lines.
 * It also checks that a map wider than the window is searched whole while grid shows only its
 * top-left part. Malformed scenario files must stop the run with exit code 2 and one line naming
 * the bad line. Each test writes its files into a TempFolder, runs the tool through RunCli and
 * reads fields with Value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fixtures/bitmap_files.h"
#include "tests/fixtures/cli_run.h"

namespace {

// 7 x 5 cells; a wall in row 2 from column 2 to 4.
const char* const TINY_MAP = "type octile\n"
                             "height 5\n"
                             "width 7\n"
                             "map\n"
                             ".......\n"
                             ".......\n"
                             "..@@@..\n"
                             ".......\n"
                             ".......\n";

// Parses a field's text with std::stod, so a "null" field throws; callers use it only on fields
// known to hold numbers.
double NumberOf(const std::string& json, const std::string& name) {
    return std::stod(Value(json, name));
}

} // namespace

TEST(CliBench, OneLinePerProblemAndASummary) {
    TempFolder folder;
    const std::string map = folder.File("tiny.map");
    const std::string scen = folder.File("tiny.map.scen");
    WriteBytes(map, TINY_MAP);
    WriteBytes(scen, "version 1\r\n"
                     "0\tmaps/tiny.map\t7\t5\t1\t1\t5\t1\t4\r\n"
                     "0\tmaps/tiny.map\t7\t5\t1\t3\t5\t1\t6\r\n"
                     "\r\n"
                     "1 maps/tiny.map 7 5 0 3 5 3 5\r\n"
                     "1\tmaps/tiny.map\t7\t5\t1\t1\t900\t2\t899\r\n"
                     "2\tmaps/tiny.map\t7\t5\t1\t1\t3\t0\t2.41421\r\n");
    // The skipped problem is reported on standard error, yet the exit code stays 0.
    CliRun run = RunCli("bench --map " + map + " --scen " + scen, folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "brassel-cli: 1 of 5 problems skipped: a start or goal lies outside the "
                       "7 x 5 cells searched\n");
    const std::vector<std::string> lines = Lines(run.out);
    // Five problem lines, then the summary.
    ASSERT_EQ(lines.size(), 6u) << run.out;

    struct Expected {
        const char* line;
        const char* bucket;
        const char* start;
        const char* goal;
        const char* status;
        const char* length; // compared as text: null, or a number
        // For example, problem 1's path of length 4 + √2 is four straight steps and one diagonal:
        // 4·3 + 4 = 16.
        const char* cost;   // 3 per straight and 4 per diagonal step
        const char* cut;
    };
    // 0: a straight run of four steps.
    // 1: around the wall's end with one diagonal step past its corner, which
    //    the scenario's measure forbids: shorter than the stated optimal.
    // 2: a start in column 0 ends the path list early: only the four steps
    //    from column 1 are seen, and the path is marked cut.
    // 3: a goal outside the 800 x 600 grid is skipped, not searched.
    // 4: the search never enters row 0.
    const Expected expected[] = {
        {"2", "0", "[1,1]", "[5,1]", "\"found\"", "4", "12", "false"},
        {"3", "0", "[1,3]", "[5,1]", "\"found\"", "5.41421356", "16", "false"},
        {"5", "1", "[0,3]", "[5,3]", "\"found\"", "4", "12", "true"},
        {"6", "1", "[1,1]", "[900,2]", "\"skipped\"", "null", "null", "false"},
        {"7", "2", "[1,1]", "[3,0]", "\"no_path\"", "null", "null", "false"},
    };
    for (size_t i = 0; i < std::size(expected); i++) {
        SCOPED_TRACE(lines[i]);
        const Expected& e = expected[i];
        // index counts problems from 0 in file order, while line counts file lines from 1,
        // including the version line and the blank line.
        EXPECT_EQ(Value(lines[i], "index"), std::to_string(i));
        EXPECT_EQ(Value(lines[i], "line"), e.line);
        EXPECT_EQ(Value(lines[i], "bucket"), e.bucket);
        EXPECT_EQ(Value(lines[i], "start"), e.start);
        EXPECT_EQ(Value(lines[i], "goal"), e.goal);
        EXPECT_EQ(Value(lines[i], "status"), e.status);
        EXPECT_EQ(Value(lines[i], "length"), e.length);
        EXPECT_EQ(Value(lines[i], "cost"), e.cost);
        EXPECT_EQ(Value(lines[i], "cut"), e.cut);
        // A skipped problem is never searched, so its expansion count and time are null rather
        // than zero.
        if (std::string(e.status) == "\"skipped\"") {
            EXPECT_EQ(Value(lines[i], "expanded"), "null");
            EXPECT_EQ(Value(lines[i], "time_s"), "null");
        } else {
            EXPECT_GT(NumberOf(lines[i], "expanded"), 0);
            EXPECT_GE(NumberOf(lines[i], "time_s"), 0);
        }
    }
    // optimal is the scenario file's own text, so "2.41421" keeps the digits it was given.
    EXPECT_EQ(Value(lines[1], "optimal"), "6");
    EXPECT_EQ(Value(lines[4], "optimal"), "2.41421");

    const std::string& summary = lines[5];
    SCOPED_TRACE(summary);
    EXPECT_EQ(Value(summary, "scenarios"), "5");
    EXPECT_EQ(Value(summary, "searched"), "4");
    EXPECT_EQ(Value(summary, "skipped"), "1");
    EXPECT_EQ(Value(summary, "found"), "3");
    EXPECT_EQ(Value(summary, "cut"), "1");
    // The summary's counts add up: 4 searched = 3 found + 1 no_path, and 4 searched + 1 skipped =
    // 5 scenarios.
    EXPECT_EQ(Value(summary, "no_path"), "1");
    // The cut path is left out of the ratio: (4 / 4 + 5.41421356 / 6) / 2.
    EXPECT_EQ(Value(summary, "ratio_count"), "2");
    // Mean of length over optimal for the two uncut paths: (4/4 + 5.41421356/6) / 2 ≈ (1 + 0.902)
    // / 2 ≈ 0.951.
    EXPECT_NEAR(NumberOf(summary, "mean_length_ratio"), (1 + (4 + std::sqrt(2.0)) / 6) / 2, 1e-6);
    const double median = NumberOf(summary, "median_time_s");
    EXPECT_GT(median, 0);
    EXPECT_GE(NumberOf(summary, "p99_time_s"), median);
    EXPECT_GT(NumberOf(summary, "searches_per_s"), 0);
    // Sums the expansions of every searched problem; skipped lines hold null and are left out
    // before NumberOf is called.
    double expandedTotal = 0;
    for (size_t i = 0; i < 5; i++) {
        if (Value(lines[i], "expanded") != "null") {
            expandedTotal += NumberOf(lines[i], "expanded");
        }
    }
    // The rate must be the total expansions divided by the total time, checked by multiplying back
    // with a relative tolerance of 1e-6.
    EXPECT_NEAR(NumberOf(summary, "expanded_per_s") * NumberOf(summary, "total_time_s"),
                expandedTotal, expandedTotal * 1e-6);
}

// A grid map larger than the window's grid is searched whole by bench, at
// scenario coordinates; grid, which prints the window's grid, still shows its
// top-left 800 x 600 cells and says so in one line.
TEST(CliBench, MapLargerThanTheWindowIsSearchedWhole) {
    TempFolder folder;
    const std::string map = folder.File("wide.map");
    // 900 columns, past the window's 800, with three rows.
    WriteOpenGridMap(map, 900, 3);
    const std::string scen = folder.File("wide.map.scen");
    // Goals at columns 700 and 850, and one problem starting at column 810, test both sides of
    // column 800.
    WriteBytes(scen, "version 1\n"
                     "0\twide.map\t900\t3\t1\t1\t700\t1\t699\n"
                     "0\twide.map\t900\t3\t1\t1\t850\t1\t849\n"
                     "0\twide.map\t900\t3\t810\t1\t850\t2\t40.4\n");

    CliRun run = RunCli("bench --map " + map + " --scen " + scen, folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 4u);
    for (size_t i = 0; i < 3; i++) {
        EXPECT_EQ(Value(lines[i], "status"), "\"found\"") << lines[i];
    }
    // A straight run along row 1 from column 1 to 850 takes 849 steps.
    EXPECT_EQ(Value(lines[1], "length"), "849");
    // Nothing is skipped: the bounds are the map's own 900 x 3, not the window's.
    EXPECT_EQ(Value(lines[3], "skipped"), "0");

    run = RunCli("grid --map " + map, folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "brassel-cli: wide.map is 900 x 3 cells; shown: the top-left 800 x 3\n");
    // The third line of grid's output gives the clipped width, not the map's 900.
    EXPECT_EQ(Lines(run.out)[2], "width 800");
}

TEST(CliBench, MalformedScenarioFilesNameTheLineAndExitTwo) {
    TempFolder folder;
    const std::string map = folder.File("tiny.map");
    WriteBytes(map, TINY_MAP);
    const std::string good = "0\ttiny.map\t7\t5\t1\t1\t5\t1\t4\n";
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"empty file", "", "line 1:"},
        {"no version line", good, "line 1: expected 'version 1'"},
        {"other version", "version 2\n" + good, "line 1:"},
        {"eight fields", "version 1\n" + good + "0\ttiny.map\t7\t5\t1\t1\t5\t1\n",
         "line 3: expected 9 fields"},
        {"word for a coordinate", "version 1\n0 tiny.map 7 5 1 one 5 1 4\n", "line 2: start y"},
        {"negative coordinate", "version 1\n0 tiny.map 7 5 1 1 -5 1 4\n", "line 2: goal x"},
        {"bad length", "version 1\n0 tiny.map 7 5 1 1 5 1 four\n", "line 2: optimal length"},
        {"negative length", "version 1\n0 tiny.map 7 5 1 1 5 1 -4\n", "line 2: optimal length"},
        {"problem for another map", "version 1.0\n" + good + "0 tiny.map 8 5 1 1 5 1 4\n",
         "line 3: the problem is for a 8 x 5 map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string scen = folder.File("bad.scen");
        WriteBytes(scen, c.text);
        CliRun run = RunCli("bench --map " + map + " --scen " + scen, folder);
        // Every malformed file stops the whole run: exit code 2, nothing on standard output and
        // exactly one line on standard error.
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
    }

    // A scenario file that does not exist is reported with the system's error text after its path,
    // and also exits with 2.
    CliRun missing = RunCli("bench --map " + map + " --scen " + folder.File("none.scen"), folder);
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("none.scen: No such file or directory"), std::string::npos)
        << missing.err;
}
