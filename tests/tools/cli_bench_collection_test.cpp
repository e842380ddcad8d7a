// brassel-cli bench over a collection: many scenario files and folders with
// their maps looked up by name, weights, threads that change nothing but the
// times, CSV rows, shards that merge back into one run, and the progress
// line that only a terminal sees.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "tests/fixtures/bitmap_files.h"
#include "tests/fixtures/cli_run.h"
#include "tools/bench_progress.h"

namespace {

// 7 x 5 cells; a wall in row 2 from column 2 to 4.
const char* const WALL_MAP = "type octile\nheight 5\nwidth 7\nmap\n.......\n.......\n"
                             "..@@@..\n.......\n.......\n";

const std::filesystem::path MOVINGAI =
    std::filesystem::path(BRASSEL_SOURCE_DIR) / ".." / "shared" / "data" / "movingai";

std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The output without what differs from run to run: every time, and the
// rates made from times (JSON fields; the last column of a CSV row).
std::string WithoutTimes(const std::string& text) {
    static const char* const TIMES[] = {"time_s",          "total_time_s", "searches_per_s",
                                        "median_time_s",   "p99_time_s",   "expanded_per_s",
                                        "ns_per_expansion"};
    std::string out;
    for (std::string line : Lines(text)) {
        if (line.rfind('{', 0) != 0) {
            out += line.substr(0, line.rfind(',') + 1) + "\n";
            continue;
        }
        for (const char* name : TIMES) {
            const size_t at = line.find("\"" + std::string(name) + "\":");
            if (at != std::string::npos) {
                line.erase(at, line.find_first_of(",}", at) - at);
            }
        }
        out += line + "\n";
    }
    return out;
}

// Two real scenario files, small enough for the sanitizers' build: arena's
// 160 problems, and the first 400 of den011d's, which has the longer paths.
// Returns their names for the command line.
std::string RealSample(const TempFolder& folder) {
    for (const char* map : {"arena.map", "den011d.map"}) {
        WriteBytes(folder.File(map), ReadAll((MOVINGAI / map).string()));
    }
    WriteBytes(folder.File("arena.map.scen"), ReadAll((MOVINGAI / "arena.map.scen").string()));
    std::istringstream den(ReadAll((MOVINGAI / "den011d.map.scen").string()));
    std::string first;
    std::string line;
    for (int i = 0; i <= 400 && std::getline(den, line); i++) {
        first += line + "\n";
    }
    WriteBytes(folder.File("den011d.map.scen"), first);
    return folder.File("arena.map.scen") + " " + folder.File("den011d.map.scen");
}

// Runs a shell command, as RunCli runs brassel-cli.
CliRun RunShell(const std::string& command, const TempFolder& folder) {
    const std::string errFile = folder.File("shell_stderr.txt");
    FILE* pipe = popen((command + " 2>" + errFile).c_str(), "r");
    std::string out;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        out.append(buffer, n);
    }
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, ReadAll(errFile)};
}

// The rows of a run: no summary line.
std::string RowsOf(const std::string& text) {
    std::string rows;
    for (const std::string& line : Lines(text)) {
        if (line.rfind("{\"summary\"", 0) != 0) {
            rows += line + "\n";
        }
    }
    return rows;
}

// A folder of scenario files in two levels, the maps in a folder of their
// own: a.map.scen and sub/b.map.scen name maps that are there, c.map.scen
// one that is not.
struct Collection {
    TempFolder folder;
    std::string scen = folder.File("scen");
    std::string maps = folder.File("maps");
    Collection() {
        std::filesystem::create_directories(scen + "/sub");
        std::filesystem::create_directories(maps);
        WriteBytes(maps + "/a.map", WALL_MAP);
        WriteOpenGridMap(maps + "/b.map", 6, 4);
        WriteBytes(scen + "/a.map.scen", "version 1\n"
                                         "0\tmaps/x/a.map\t7\t5\t1\t1\t5\t1\t4\n"
                                         "1\tmaps/x/a.map\t7\t5\t1\t3\t5\t1\t6\n");
        WriteBytes(scen + "/sub/b.map.scen", "version 1\n"
                                             "0\tb.map\t6\t4\t1\t1\t5\t3\t4.82843\n");
        WriteBytes(scen + "/c.map.scen", "version 1\n"
                                         "0\tmaps/c.map\t7\t5\t1\t1\t5\t1\t4\n");
    }
};

} // namespace

TEST(CliBenchCollection, FoldersRunInNameOrderAndAMissingMapSkipsOnlyItsFile) {
    Collection c;
    const CliRun run =
        RunCli("bench " + c.scen + " --maps " + c.maps + " --weights 0,2 --jobs 2", c.folder);
    EXPECT_EQ(run.exitCode, 1) << "a file was skipped";
    EXPECT_EQ(run.err, "brassel-cli: " + c.scen + "/c.map.scen: no map " + c.maps +
                           "/c.map; the file is skipped\n");
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 9u) << run.out;
    // File, then problem, then weight.
    struct Row {
        const char* scen;
        const char* index;
        const char* weight;
        const char* length;
    };
    const Row rows[] = {
        {"/a.map.scen", "0", "0", "4"},
        {"/a.map.scen", "0", "2", "4"},
        {"/a.map.scen", "1", "0", "5.41421356"},
        {"/a.map.scen", "1", "2", "5.41421356"},
        {"/sub/b.map.scen", "0", "0", "4.82842712"},
        {"/sub/b.map.scen", "0", "2", "4.82842712"},
    };
    const size_t order[] = {0, 1, 2, 3, 5, 6}; // lines 4 and 7 are the files' summaries
    for (size_t i = 0; i < std::size(rows); i++) {
        const std::string& line = lines[order[i]];
        SCOPED_TRACE(line);
        EXPECT_EQ(Value(line, "scen"), "\"" + c.scen + rows[i].scen + "\"");
        EXPECT_EQ(Value(line, "index"), rows[i].index);
        EXPECT_EQ(Value(line, "weight"), rows[i].weight);
        EXPECT_EQ(Value(line, "length"), rows[i].length);
    }
    EXPECT_EQ(Value(lines[4], "summary"), "\"file\"");
    EXPECT_EQ(Value(lines[4], "scen"), "\"" + c.scen + "/a.map.scen\"");
    EXPECT_EQ(Value(lines[4], "scenarios"), "4");
    EXPECT_EQ(Value(lines[7], "scenarios"), "2");
    EXPECT_EQ(Value(lines[8], "summary"), "true");
    EXPECT_EQ(Value(lines[8], "scenarios"), "6");
    EXPECT_EQ(Value(lines[8], "found"), "6");
    EXPECT_EQ(Value(lines[8], "files"), "2");
    EXPECT_EQ(Value(lines[8], "files_skipped"), "1");

    // Without --maps a map is looked up beside its scenario file; --scen
    // still names one file, and with every map present the exit code is 0.
    WriteBytes(c.scen + "/sub/b.map", ReadAll(c.maps + "/b.map"));
    const CliRun beside = RunCli("bench --scen " + c.scen + "/sub/b.map.scen", c.folder);
    EXPECT_EQ(beside.exitCode, 0) << beside.err;
    EXPECT_EQ(beside.err, "");
    EXPECT_EQ(Lines(beside.out).size(), 2u) << "one row and the run's summary";
}

// The searches run on several threads, yet the output is the same for any
// number of them but for the times: the rows in one order, every search's
// result its own. Real scenario files, so that the threads overlap long.
TEST(CliBenchCollection, JobsChangeNothingButTheTimes) {
    TempFolder folder;
    const std::string files = RealSample(folder);
    const std::string runs[] = {
        "--weights 0,1",
        "--algo jps --check",
        "--algo wastar --weights 1,2.5 --format csv",
    };
    for (const std::string& options : runs) {
        SCOPED_TRACE(options);
        const CliRun one = RunCli("bench " + files + " " + options + " --jobs 1", folder);
        const CliRun three = RunCli("bench " + files + " " + options + " --jobs 3", folder);
        ASSERT_EQ(one.exitCode, 0) << one.err;
        ASSERT_EQ(three.exitCode, 0) << three.err;
        EXPECT_GT(Lines(one.out).size(), 560u);
        EXPECT_EQ(WithoutTimes(one.out), WithoutTimes(three.out));
        EXPECT_EQ(WithoutTimes(one.err), WithoutTimes(three.err));
        EXPECT_NE(one.out, three.out) << "the times are measured";
    }
}

TEST(CliBenchCollection, CsvRowsHaveTheirColumnsAndTheReportReadsThem) {
    TempFolder folder;
    WriteBytes(folder.File("a.map"), WALL_MAP);
    // A map name with a comma and a quote; the second problem's goal lies
    // outside the map.
    WriteBytes(folder.File("a.map.scen"), "version 1\n"
                                          "3\tmaps/a,\"b\"/a.map\t7\t5\t1\t3\t5\t1\t6\n"
                                          "4\tmaps/a,\"b\"/a.map\t7\t5\t1\t1\t9\t1\t8\n");
    const std::string bench = "bench " + folder.File("a.map.scen") + " --rules benchmark --check";
    const CliRun run = RunCli(bench + " --format csv", folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 3u) << run.out;
    EXPECT_EQ(lines[0], "map,index,bucket,start,goal,algorithm,rules,weight,status,expanded,"
                        "generated,length,optimal,ratio,valid,time_ns");
    // Round the wall's end, not past its corner: 6, the optimum.
    const std::string found = "\"maps/a,\"\"b\"\"/a.map\",0,3,1:3,5:1,astar,benchmark,1,found,";
    EXPECT_EQ(lines[1].substr(0, found.size()), found) << lines[1];
    EXPECT_NE(lines[1].find(",6,6,1,true,"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2], "\"maps/a,\"\"b\"\"/a.map\",1,4,1:1,9:1,astar,benchmark,1,skipped,,,,8,,,");
    // The summary, a JSON line, goes to standard error beside the line on
    // the skipped problem, or to --summary FILE.
    const std::vector<std::string> err = Lines(run.err);
    ASSERT_EQ(err.size(), 2u) << run.err;
    EXPECT_EQ(Value(err[0], "summary"), "true");
    EXPECT_EQ(Value(err[0], "valid"), "1");
    EXPECT_NE(err[1].find("1 of 2 problems skipped"), std::string::npos);
    const CliRun summarised =
        RunCli(bench + " --format csv --summary " + folder.File("summary.json"), folder);
    EXPECT_EQ(WithoutTimes(summarised.out), WithoutTimes(run.out));
    EXPECT_EQ(Value(ReadAll(folder.File("summary.json")), "scenarios"), "2");
    EXPECT_EQ(Lines(summarised.err).size(), 1u) << summarised.err;

    // The report reads CSV rows (two runs put together with cat, each with
    // its header) and a JSON run of several files alike.
    WriteBytes(folder.File("rows.csv"), run.out + run.out);
    Collection c;
    const CliRun many = RunCli("bench " + c.scen + "/a.map.scen " + c.scen + "/sub --maps " +
                                   c.maps + " --weights 0,1",
                               c.folder);
    ASSERT_EQ(many.exitCode, 0) << many.err;
    WriteBytes(folder.File("many.jsonl"), many.out);
    const CliRun report = RunCli("report " + folder.File("rows.csv") + " " +
                                     folder.File("many.jsonl") + " --out " + folder.File("r.html"),
                                 folder);
    ASSERT_EQ(report.exitCode, 0) << report.err;
    EXPECT_EQ(Value(report.out, "problems"), "10");
    const std::string page = ReadAll(folder.File("r.html"));
    for (const char* group : {"\"a.map\"", "\"b.map\""}) {
        EXPECT_NE(page.find(std::string("{\"name\":") + group), std::string::npos) << group;
    }
}

// Shard I of N holds problems I, I+N, ... over the whole run; put back
// together by scripts/bench-merge, the shards' rows are one run's rows.
TEST(CliBenchCollection, ShardsMergeBackIntoOneRun) {
    TempFolder folder;
    const std::string files = RealSample(folder) + " --weights 0,3";
    const std::string merge = std::string(BRASSEL_SOURCE_DIR) + "/scripts/bench-merge 2 ";
    for (const char* format : {"json", "csv"}) {
        SCOPED_TRACE(format);
        const std::string options = files + " --format " + format;
        const CliRun whole = RunCli("bench " + options, folder);
        ASSERT_EQ(whole.exitCode, 0) << whole.err;
        std::string parts;
        for (int i = 0; i < 3; i++) {
            const std::string part = folder.File("part" + std::to_string(i));
            const CliRun shard =
                RunCli("bench " + options + " --shard " + std::to_string(i) + "/3", folder);
            ASSERT_EQ(shard.exitCode, 0) << shard.err;
            // Each shard holds a third of the 560 problems, at both weights.
            const size_t rows = Lines(RowsOf(shard.out)).size() - (format[0] == 'c' ? 1 : 0);
            EXPECT_EQ(rows, 2 * (i < 2 ? 187u : 186u));
            WriteBytes(part, shard.out);
            parts += part + " ";
        }
        const CliRun merged = RunShell(merge + parts, folder);
        ASSERT_EQ(merged.exitCode, 0) << merged.err;
        EXPECT_EQ(WithoutTimes(merged.out), WithoutTimes(RowsOf(whole.out)));
    }
    // Parts that cannot be one run's are refused: the CSV parts as two
    // shards of problems of three weights; JSON parts out of order, which
    // name their shards.
    const CliRun split = RunShell(std::string(BRASSEL_SOURCE_DIR) + "/scripts/bench-merge 3 " +
                                      folder.File("part0") + " " + folder.File("part1"),
                                  folder);
    EXPECT_EQ(split.exitCode, 1);
    EXPECT_NE(split.err.find("not whole problems of 3 weights"), std::string::npos) << split.err;
    for (int i = 0; i < 3; i++) {
        const CliRun shard =
            RunCli("bench " + files + " --shard " + std::to_string(i) + "/3", folder);
        WriteBytes(folder.File("json" + std::to_string(i)), shard.out);
    }
    const CliRun shuffled = RunShell(merge + folder.File("json1") + " " + folder.File("json0") +
                                         " " + folder.File("json2"),
                                     folder);
    EXPECT_EQ(shuffled.exitCode, 1);
    EXPECT_NE(shuffled.err.find("is shard 1/3, not 0/3"), std::string::npos) << shuffled.err;
}

TEST(CliBenchCollection, BadUsageIsOneLineAndExitTwo) {
    Collection c;
    const std::string a = " " + c.scen + "/a.map.scen";
    struct Case {
        std::string args;
        const char* message;
    };
    const Case cases[] = {
        {a + " --shard 3/3", "--shard I must be a whole number from 0 to 2"},
        {a + " --shard 1", "--shard must be I/N"},
        {a + " --shard 0/0", "--shard N must be a whole number from 1"},
        {a + " --jobs 0", "--jobs must be a whole number from 1 to 256"},
        {a + " --format xml", "--format takes json or csv"},
        {a + " --weights 0,1.5", "--weights must be a whole number from 0 to 10, not '1.5'"},
        {a + " --weights 1,", "--weights must be a comma-separated list"},
        {a + " --weight 1 --weights 0,1", "give either --weight or --weights"},
        {a + " --algo wastar --weights 2,0.5", "--weights for wastar must be a real number"},
        {a + " --algo astar --weights 1,2", "--weight applies to wastar and to the designed"},
        {a + " " + c.scen + "/sub/b.map.scen --map " + c.maps + "/a.map",
         "--map names the map of one scenario file"},
        {a + " --maps " + c.maps + "/a.map", "not a folder"},
        {" " + c.maps, "holds no .scen file"},
        {"", "name the scenario files or folders"},
        {a + " --maps " + c.maps + " --summary " + c.folder.File("none/s.json"), "--summary"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.args);
        const CliRun run = RunCli("bench" + k.args, c.folder);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
        EXPECT_NE(run.err.find(k.message), std::string::npos) << run.err;
    }
}

// The progress line is for a person at a terminal: under a pseudo-terminal
// (script(1)) it shows, and the tests above, whose standard error is a
// file, see none of it.
TEST(CliBenchCollection, ProgressOnlyOnATerminal) {
    TempFolder folder;
    const std::string bench = std::string(BRASSEL_CLI) + " bench " +
                              (MOVINGAI / "arena.map.scen").string() +
                              " --weights 0,1,2 --jobs 1 >/dev/null";
    // script copies what the terminal shows, standard error too, to its output.
    const CliRun terminal = RunShell("script -qec '" + bench + "' /dev/null", folder);
    ASSERT_EQ(terminal.exitCode, 0) << terminal.err;
    EXPECT_NE(terminal.out.find("\r\033[Kbrassel-cli bench: "), std::string::npos) << terminal.out;
    EXPECT_NE(terminal.out.find(" of 480 searches, "), std::string::npos) << terminal.out;
    EXPECT_NE(terminal.out.find(" per second, "), std::string::npos) << terminal.out;
    EXPECT_NE(terminal.out.find(" left"), std::string::npos) << terminal.out;

    const CliRun file = RunShell(bench, folder);
    ASSERT_EQ(file.exitCode, 0) << file.err;
    EXPECT_EQ(file.err, "");
}

TEST(CliBenchCollection, ProgressLineSaysDoneRateAndTimeLeft) {
    struct Case {
        uint64_t done;
        uint64_t total;
        double seconds;
        const char* line;
    };
    const Case cases[] = {
        {0, 35512, 0, "0 of 35512 searches"},
        {1200, 35512, 1.42, "1200 of 35512 searches, 845 per second, 0:41 left"},
        {10, 106536, 1, "10 of 106536 searches, 10 per second, 2:57:33 left"},
        {500, 500, 2, "500 of 500 searches, 250 per second, 0:00 left"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BenchProgress::Line(c.done, c.total, c.seconds), c.line);
    }
}
