// brassel-cli fed what a careless user or an attacker would give it: files
// that are not files, endless inputs, oversized headers, names with control
// bytes, outputs that cannot be written. Every row must end in its exit code
// and one line on standard error naming the reason, without hanging.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/fixtures/bitmap_files.h"
#include "tests/fixtures/cli_run.h"
#include "tests/fixtures/png_writer.h"

namespace {

// A 12 x 7 grid map with a wall down column 5 and a gap in row 5.
const char* const WALL_MAP = "type octile\nheight 7\nwidth 12\nmap\n"
                             "............\n.....@......\n.....@......\n.....@......\n"
                             ".....@......\n............\n.....@......\n";

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// A 64-byte RLE8 bitmap whose header claims 16384 x 4096 pixels: two palette
// entries and an end-of-bitmap code.
std::string OversizedRle8() {
    std::string bytes(64, '\0');
    auto put32 = [&](size_t at, uint32_t value) {
        for (int i = 0; i < 4; i++) {
            bytes[at + i] = static_cast<char>(value >> (8 * i));
        }
    };
    auto put16 = [&](size_t at, uint16_t value) {
        bytes[at] = static_cast<char>(value);
        bytes[at + 1] = static_cast<char>(value >> 8);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, 64);     // file size
    put32(10, 62);    // pixel data offset
    put32(14, 40);    // info header size
    put32(18, 16384); // width
    put32(22, 4096);  // height, bottom-up
    put16(26, 1);     // planes
    put16(28, 8);     // bits per pixel
    put32(30, 1);     // RLE8
    put32(46, 2);     // colours used
    bytes[62] = 0;    // end of bitmap
    bytes[63] = 1;
    return bytes;
}

struct HostileCase {
    std::string what;
    std::string command; // brassel-cli's arguments, and any redirection
    int exitCode;
    std::string said; // part of the one line on standard error; "" for a clean run
    std::string environment = "";
    bool skipAsRoot = false;
    // Run a copy of brassel-cli that lies in no tree holding images/, so the
    // lookup of the program's own maps beside its executable finds nothing.
    bool alone = false;
    // The folder to run in; "" for the test's own (the checkout).
    std::string dir = "";
};

// Runs brassel-cli under a time limit, so a hang fails the row instead of the suite.
CliRun RunLimited(const HostileCase& c, const TempFolder& folder) {
    const std::string errFile = folder.File("stderr.txt");
    const std::string program = c.alone ? folder.File("alone/brassel-cli") : BRASSEL_CLI;
    const std::string command = (c.dir.empty() ? "" : "cd " + c.dir + " && ") +
                                "timeout -k 5 60 env " + c.environment + " " + program + " " +
                                c.command + " 2>" + errFile;
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        out.append(buffer, n);
    }
    int status = pclose(pipe);
    std::ifstream errStream(errFile);
    std::stringstream err;
    err << errStream.rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, err.str()};
}

} // namespace

TEST(CliHostileInput, EachEndsInItsExitCodeAndOneLineWithTheReason) {
    TempFolder folder;
    const std::string map = folder.File("wall.map");
    WriteBytes(map, WALL_MAP);
    WriteBytes(folder.File("WALL.MAP"), WALL_MAP);
    const std::string fifo = folder.File("pipe.bmp");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string fifoMap = folder.File("pipe.map");
    ASSERT_EQ(mkfifo(fifoMap.c_str(), 0600), 0);
    std::filesystem::create_directory(folder.File("folder.bmp"));
    std::filesystem::create_directory(folder.File("folder.map"));
    std::filesystem::create_symlink("/dev/zero", folder.File("zero.map"));
    std::filesystem::create_symlink("/dev/zero", folder.File("zero.scen"));
    WriteBytes(folder.File("huge.bmp"), OversizedRle8());
    WriteBytes(folder.File("text.bmp"), "not a picture\n");
    WriteBytes(folder.File("locked.bmp"), "BM");
    chmod(folder.File("locked.bmp").c_str(), 0);
    WriteBytes(folder.File("queries.txt"), "2 2 9 2\n");
    WriteBytes(folder.File("far.txt"), "2 2 9 2\n2 2 80 2\n");
    WriteBytes(folder.File("long.txt"), std::string(2000, ' ') + "2 2 9 2\n");
    WriteBytes(folder.File("long.scen"), "version 1\n" + std::string(5000, 'x') + "\n");
    WriteBytes(folder.File("wall.map.scen"), "version 1\n0 wall.map 12 7 2 2 9 2 7\n");
    std::filesystem::create_directory(folder.File("empty"));
    const std::string images = std::string(BRASSEL_SOURCE_DIR);
    const std::string goal = " --start 2,2 --goal 9,2";
    const std::string oddName = folder.File("bad\nname\x1b[31m.bmp");
    // CSI as the C1 control U+009B and as a lone byte, beside a letter of
    // two bytes that stays as it is.
    const std::string c1Name = folder.File("c\xc3\xa9\xc2\x9b"
                                           "2J\x9b.bmp");
    // One pixel declared, a megabyte of image data.
    const png::Bytes bomb = png::Encode(png::Picture(1, 1, 8, png::GREY, {png::Bytes(1 << 20)}));
    WriteBytes(folder.File("bomb.png"), std::string(bomb.begin(), bomb.end()));
    std::string manyWeights = "0";
    for (int i = 1; i < 45; i++) {
        manyWeights += "," + std::to_string(i % 11);
    }
    const std::string traps = " --map " + images + "/images/hittest3.bmp --start 6,56 --goal 74,8";

    const HostileCase cases[] = {
        {"a FIFO as map", "search --map " + fifo + goal, 2, "not a regular file"},
        {"a FIFO as grid map", "search --map " + fifoMap + goal, 2, "not a regular file"},
        {"a directory as map", "search --map " + folder.File("folder.bmp") + goal, 2,
         "Is a directory"},
        {"a directory as grid map", "search --map " + folder.File("folder.map") + goal, 2,
         "Is a directory"},
        {"/dev/zero as grid map", "search --map " + folder.File("zero.map") + goal, 2,
         "not a regular file"},
        {"/dev/zero as scenario file", "bench --map " + map + " --scen " + folder.File("zero.scen"),
         2, "not a regular file"},
        {"/dev/zero as queries", "search --map " + map + " --queries /dev/zero", 2,
         "not a regular file"},
        {"standard input from /dev/zero as queries",
         "search --map " + map + " --queries - </dev/zero", 2, "larger than 16 MiB"},
        {"standard input as queries",
         "search --map " + map + " --cell 1 --queries - <" + folder.File("queries.txt"), 0, ""},
        {"a query line too long", "search --map " + map + " --queries " + folder.File("long.txt"),
         2, "line 1: longer than 1024 bytes"},
        {"a scenario line too long", "bench --map " + map + " --scen " + folder.File("long.scen"),
         2, "line 2: line longer than 4096 bytes"},
        {"RLE8 header claiming 16384 x 4096", "grid --map " + folder.File("huge.bmp"), 2,
         "too large"},
        {"a missing map", "search --map " + folder.File("none.bmp") + goal, 2,
         "none.bmp: No such file or directory"},
        {"a text file as bitmap", "search --map " + folder.File("text.bmp") + goal, 2,
         "text.bmp: not a BMP, PNG or grid map file"},
        {"an unreadable map", "search --map " + folder.File("locked.bmp") + goal, 2,
         "Permission denied", "", true},
        {"control bytes in the name", "search --map " + Quote(oddName) + goal, 2,
         "bad\\nname\\x1B[31m.bmp: No such file or directory"},
        {"C1 controls in the name", "search --map " + Quote(c1Name) + goal, 2,
         "c\xc3\xa9\\xC2\\x9B2J\\x9B.bmp: No such file or directory"},
        {"a 1 x 1 PNG unpacking to a megabyte", "search --map " + folder.File("bomb.png") + goal, 2,
         "PNG image data unpacks to more than the 2 bytes its 1 x 1 pixels take"},
        {"a relative name the working folder lacks", "grid --map tests/fuzz/map_corpus/small.map",
         2, "tests/fuzz/map_corpus/small.map: No such file or directory", "", false, false,
         folder.File("empty")},
        {"a shipped map from any folder", "grid --map images/hittest1.bmp", 0, "", "", false, false,
         folder.File("empty")},
        {"a shipped map's bare name", "grid --map hittest2.bmp", 2,
         "hittest2.bmp: No such file or directory; the shipped map is images/hittest2.bmp", "",
         false, false, folder.File("empty")},
        {"animate on a full disk", "animate" + traps + " --frames 2 --out /dev/full", 1,
         "cannot write /dev/full: No space left on device"},
        {"bench's rows on a full disk", "bench " + folder.File("wall.map.scen") + " >/dev/full", 1,
         "cannot write the rows to standard output"},
        {"bench's summaries on a full disk",
         "bench " + folder.File("wall.map.scen") + " --summary /dev/full >/dev/null", 1,
         "cannot write /dev/full: No space left on device"},
        {"compare on a full disk", "compare" + traps + " --repeats 1 --out /dev/full", 1,
         "cannot write /dev/full: No space left on device"},
        {"a contact sheet of 45 tiles",
         "compare" + traps + " --weights " + manyWeights + " --out " + folder.File("sheet.png"), 2,
         "--out: 45 weights by 1 switch settings are more than the contact sheet's 44 tiles"},
        {"an unwritable temporary folder", "grid --map " + map, 0, "", "TMPDIR=/proc"},
        {"an upper-case .MAP", "grid --map " + folder.File("WALL.MAP") + " --cell 1", 0, ""},
        {"a start outside the map", "search --map " + map + " --start 700,500 --goal 2,2", 2,
         "--start 700,500 is outside the map: columns 0 to 11, rows 0 to 6"},
        {"a goal the workbench cannot pick",
         "search --map " + map + " --cell 1 --start 2,2 --goal 700,600", 2,
         "--goal 700,600 is outside the grid at cell size 1: columns 0 to 799, rows 0 to 599"},
        {"one past the active region",
         "search --map " + map + " --cell 7 --start 114,85 --goal 2,2", 0, ""},
        {"a query beyond the grid",
         "search --map " + map + " --cell 10 --queries " + folder.File("far.txt"), 2,
         "line 2: goal 80,2 is outside the grid at cell size 10: columns 0 to 79"},
        {"a grid with no rows", "grid --map " + map + " --cell 601", 2, "leaves no rows"},
        {"an empty output name", "snap --dir " + images + " --out ''", 2,
         "--out needs a file name"},
        {"an output that is not PNG", "snap --dir " + images + " --out " + folder.File("x.jpg"), 2,
         "PNG only"},
        {"an output on a full disk", "snap --dir " + images + " --out /dev/full", 1,
         "cannot write /dev/full: No space left on device"},
        {"snap without its start-up map",
         "snap --dir " + folder.File("empty") + " --out " + folder.File("frame.png"), 1,
         "start-up map images/hittest0.bmp: No such file or directory", "", false, true},
        {"snap without images/ but with --map",
         "snap --dir " + folder.File("empty") + " --map " + map + " --out " +
             folder.File("map.png"),
         0, ""},
        {"snap with a directory as --map",
         "snap --dir " + images + " --map " + folder.File("folder.map") + " --out " +
             folder.File("frame.png"),
         2, "Is a directory"},
    };
    std::filesystem::create_directories(folder.File("alone"));
    std::filesystem::copy_file(BRASSEL_CLI, folder.File("alone/brassel-cli"));
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.skipAsRoot && geteuid() == 0) {
            // Root reads a file whatever its mode says, so the row cannot fail.
            std::printf("skipped as root: %s\n", c.what.c_str());
            continue;
        }
        CliRun run = RunLimited(c, folder);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        if (c.said.empty()) {
            EXPECT_EQ(run.err, "");
            continue;
        }
        // compare prints its rows before it writes the sheet.
        if (c.command.rfind("compare", 0) != 0) {
            EXPECT_EQ(run.out, "");
        }
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.File("x.jpg")));
    EXPECT_FALSE(std::filesystem::exists(folder.File("frame.png")));
    EXPECT_FALSE(std::filesystem::exists(folder.File("sheet.png")));
    EXPECT_TRUE(std::filesystem::exists(folder.File("map.png")));
}

TEST(CliHostileInput, SnapReplacesItsOutputWhole) {
    // The picture is written beside the old file and renamed over it: the
    // file is a whole PNG, readable by everyone, and nothing is left beside it.
    TempFolder folder;
    const std::string out = folder.File("frame.PNG");
    WriteBytes(out, "old contents");
    CliRun run = RunCli("snap --dir " + std::string(BRASSEL_SOURCE_DIR) + " --out " + out +
                            " --mouse 400,300",
                        folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::ifstream file(out, std::ios::binary);
    std::string head(8, '\0');
    file.read(head.data(), 8);
    EXPECT_EQ(head, "\x89PNG\r\n\x1a\n");
    struct stat status {};
    ASSERT_EQ(stat(out.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.File(""))) {
        files += entry.path().filename() != "stderr.txt";
    }
    EXPECT_EQ(files, 1u);
}

TEST(CliHostileInput, EveryOutputThroughALinkReplacesTheLinkNotItsTarget) {
    // Each command writes beside the named file and renames over it: a link
    // placed there is replaced by the new file, and the file it pointed to
    // stays as it was.
    TempFolder folder;
    const std::string traps = " --map " + std::string(BRASSEL_SOURCE_DIR) +
                              "/images/hittest3.bmp --start 6,56 --goal 74,8";
    struct Case {
        const char* what;
        std::string command; // without --out
        std::string out;
        std::string magic;
    };
    const Case cases[] = {
        {"snap", "snap --dir " + std::string(BRASSEL_SOURCE_DIR), "frame.png", "\x89PNG"},
        {"animate", "animate" + traps + " --frames 2", "replay.gif", "GIF89a"},
        {"compare", "compare" + traps + " --repeats 1", "sheet.png", "\x89PNG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string target = folder.File(std::string("target-") + c.what);
        WriteBytes(target, "keep me");
        const std::string link = folder.File(c.out);
        std::filesystem::create_symlink(target, link);
        CliRun run = RunCli(c.command + " --out " + link, folder);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::ifstream kept(target);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep me");
        EXPECT_FALSE(std::filesystem::is_symlink(link));
        std::ifstream written(link, std::ios::binary);
        std::string head(c.magic.size(), '\0');
        written.read(head.data(), std::streamsize(head.size()));
        EXPECT_EQ(head, c.magic);
    }
}
