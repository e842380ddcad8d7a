// brassel-cli report: bench output, JSON lines or CSV, becomes one page that
// carries its charting library and its data, and nothing in the data can end
// the page's script.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/fixtures/bitmap_files.h"
#include "tests/fixtures/cli_run.h"

namespace {

// Runs brassel-cli bench twice over a small open grid to make JSON-lines results, adds a
// hand-written CSV of bench rows, and checks that report folds all three into one HTML page whose
// embedded data is escaped. The second test feeds report missing arguments, an unknown option and
// malformed files, each of which must end with exit code 2 and a single error line naming the
// cause. The 7 x 5 map has no walls.
const char* const OPEN_MAP = "type octile\nheight 5\nwidth 7\nmap\n.......\n.......\n"
                             ".......\n.......\n.......\n";

// Reads in binary mode so the page's bytes come back unchanged for the substring checks below.
std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

TEST(CliReport, BenchOutputOfEitherFormatBecomesOneSelfContainedPage) {
    TempFolder folder;
    WriteBytes(folder.File("open.map"), OPEN_MAP);
    // A map name that would end the page's script if it were copied as it is.
    WriteBytes(folder.File("open.map.scen"), "version 1\n"
                                             "0\tmaps/</script><b>open.map\t7\t5\t1\t1\t5\t1\t4\n"
                                             "0\tmaps/</script><b>open.map\t7\t5\t1\t1\t5\t3\t"
                                             "4.82843\n");
    // Each weight gets its own file, w0.jsonl and w2.jsonl, so report sees one scenario set run at
    // two weights.
    for (const char* weight : {"0", "2"}) {
        CliRun bench = RunCli("bench --map " + folder.File("open.map") + " --scen " +
                                  folder.File("open.map.scen") + " --weight " + weight,
                              folder);
        ASSERT_EQ(bench.exitCode, 0) << bench.err;
        WriteBytes(folder.File(std::string("w") + weight + ".jsonl"), bench.out);
    }
    // Two rows in bench's CSV column order for another map, one by astar and one by jps, both at
    // weight 1.
    WriteBytes(folder.File("rows.csv"),
               "map,index,bucket,start,goal,algorithm,rules,weight,status,expanded,generated,"
               "length,optimal,ratio,valid,time_ns\n"
               "maps/other.map,0,1,1 1,5 1,astar,benchmark,1,found,5,9,4,4,1,true,1500\n"
               "maps/other.map,1,2,1 1,5 3,jps,benchmark,1,found,2,4,4.82843,4.82843,1,true,"
               "900\n");

    CliRun run = RunCli("report " + folder.File("w0.jsonl") + " " + folder.File("w2.jsonl") +
                            " " + folder.File("rows.csv") + " --out " + folder.File("r.html"),
                        folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Six problems: two scenario rows in each of the two JSON-lines files, plus the two CSV rows.
    EXPECT_EQ(Value(run.out, "problems"), "6");
    const std::string page = ReadAll(folder.File("r.html"));
    EXPECT_NE(page.find("Chart.js v3"), std::string::npos) << "the library is inlined";
    EXPECT_EQ(page.find("src="), std::string::npos) << "nothing is loaded from elsewhere";
    EXPECT_EQ(page.find("</script><b>"), std::string::npos) << "data closed the script";
    EXPECT_NE(page.find("\\u003cb>open.map"), std::string::npos);
    // Both weights are one scenario file's, the CSV rows another's, with
    // their algorithms apart.
    EXPECT_NE(page.find("designed, weight 0"), std::string::npos);
    EXPECT_NE(page.find("designed, weight 2"), std::string::npos);
    EXPECT_NE(page.find("\"name\":\"other.map\""), std::string::npos);
    EXPECT_NE(page.find("jps (benchmark rules), weight 1"), std::string::npos);
}

TEST(CliReport, BadInputIsOneLineAndExitCodeTwo) {
    TempFolder folder;
    WriteBytes(folder.File("good.jsonl"), "{\"index\":0,\"status\":\"found\"}\n");
    WriteBytes(folder.File("broken.jsonl"),
               "{\"index\":0,\"status\":\"found\"}\n{\"index\":1,\"status\":\"found\"\n");
    // The header has three columns but the data row has two, so the row is rejected by its field
    // count.
    WriteBytes(folder.File("short.csv"), "map,status,expanded\na.map,found\n");
    WriteBytes(folder.File("text.txt"), "hello\n");
    const std::string out = " --out " + folder.File("r.html");
    struct Case {
        std::string arguments;
        std::string said;
    };
    const Case cases[] = {
        {"report" + out, "name at least one results file"},
        {"report " + folder.File("good.jsonl"), "--out"},
        {"report " + folder.File("good.jsonl") + out + " --fast", "unknown option --fast"},
        {"report " + folder.File("none.jsonl") + out, "none.jsonl"},
        {"report " + folder.File("broken.jsonl") + out, "broken.jsonl: line 2"},
        {"report " + folder.File("short.csv") + out, "short.csv: line 2: 2 fields"},
        {"report " + folder.File("text.txt") + out, "text.txt: line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        CliRun run = RunCli(c.arguments, folder);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        // Exactly one newline: the reason is a single line and nothing else is printed to standard
        // error.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}
