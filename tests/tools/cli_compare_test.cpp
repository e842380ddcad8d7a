// brassel-cli compare: each row is what a separate brassel-cli search run
// with that setting prints, and the contact sheet holds each setting's frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/png_file.h"
#include "tests/fixtures/bitmap_files.h"
#include "tests/fixtures/cli_run.h"

namespace {

// Points of a search line's "path" list: the number of "[x,y]" entries.
size_t PathPoints(const std::string& json) {
    const std::string path = Value(json, "path");
    size_t points = 0;
    for (size_t at = path.find('[', 1); at != std::string::npos; at = path.find('[', at + 1)) {
        points++;
    }
    return points;
}

} // namespace

TEST(CliCompare, RowsEqualSeparateSearchRuns) {
    TempFolder folder;
    // A 40 x 30 grid map: a room with a wall and an enclosed corner.
    std::string text = "type octile\nheight 30\nwidth 40\nmap\n";
    for (int y = 0; y < 30; y++) {
        for (int x = 0; x < 40; x++) {
            const bool wall = x == 20 && y > 2 && y < 27;
            const bool box = (x == 34 && y >= 22) || (y == 22 && x >= 34);
            text += wall || box ? '@' : '.';
        }
        text += '\n';
    }
    const std::string map = folder.File("room.map");
    WriteBytes(map, text);

    struct Query {
        std::string cells;
        size_t rows;
    };
    const Query queries[] = {
        // Across the wall: found under every setting.
        {"--start 5,15 --goal 35,12", 8},
        // Into the closed corner: no path, path figures null.
        {"--start 5,15 --goal 37,26", 8},
    };
    for (const Query& q : queries) {
        SCOPED_TRACE(q.cells);
        const std::string common = " --map " + map + " --cell 1 " + q.cells;
        CliRun compare = RunCli(
            "compare" + common + " --weights 0,3 --switches off,F6,F7,F6+F7 --repeats 3", folder);
        ASSERT_EQ(compare.exitCode, 0) << compare.err;
        const std::vector<std::string> rows = Lines(compare.out);
        ASSERT_EQ(rows.size(), q.rows) << compare.out;
        const char* const switchOptions[] = {"", " --straight", " --filter",
                                             " --straight --filter"};
        const char* const switchNames[] = {"\"off\"", "\"F6\"", "\"F7\"", "\"F6+F7\""};
        for (size_t i = 0; i < rows.size(); i++) {
            const std::string& row = rows[i];
            SCOPED_TRACE(row);
            const std::string weight = i % 2 == 0 ? "0" : "3";
            EXPECT_EQ(Value(row, "weight"), weight);
            EXPECT_EQ(Value(row, "switches"), switchNames[i / 2]);
            EXPECT_EQ(Value(row, "repeats"), "3");
            EXPECT_GE(std::stod(Value(row, "median_time_s")), 0.0);
            CliRun search =
                RunCli("search" + common + " --weight " + weight + switchOptions[i / 2], folder);
            ASSERT_EQ(search.exitCode, 0) << search.err;
            const std::string line = Lines(search.out).at(0);
            for (const char* field : {"status", "expanded", "open", "cost", "length"}) {
                EXPECT_EQ(Value(row, field), Value(line, field)) << field;
            }
            const bool found = Value(line, "status") == "\"found\"";
            EXPECT_EQ(Value(row, "path_points"),
                      found ? std::to_string(PathPoints(line)) : std::string("null"));
        }
    }
}

TEST(CliCompare, ContactSheetHasATilePerSetting) {
    TempFolder folder;
    const std::string sheet = folder.File("sheet.png");
    CliRun run = RunCli("compare --map " + std::string(BRASSEL_SOURCE_DIR) +
                            "/images/hittest3.bmp --start 6,56 --goal 74,8 --weights 0,2,5 "
                            "--switches off,F7 --repeats 1 --out " +
                            sheet,
                        folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Lines(run.out).size(), 6u);
    std::vector<uint32_t> pixels;
    UINT width = 0, height = 0;
    ASSERT_TRUE(ReadPngPixels(sheet.c_str(), pixels, width, height));
    // Three frames across, two down, each under an 18-pixel label, 6-pixel gaps.
    EXPECT_EQ(width, 3u * 800 + 4 * 6);
    EXPECT_EQ(height, 2u * (18 + 600) + 3 * 6);
    ASSERT_EQ(pixels.size(), size_t(width) * height);

    // The second tile of the first row (weight 2, switches off) is the frame
    // the workbench shows for that search with F5 on, but for the search time.
    const std::string png = folder.File("snap.png");
    CliRun snap = RunCli("snap --dir " + std::string(BRASSEL_SOURCE_DIR) + " --out " + png +
                             " --key Right --key Right --key Right --mouse 60,560 --rclick"
                             " --mouse 740,80 --key F5 --key Home --key Home",
                         folder);
    ASSERT_EQ(snap.exitCode, 0) << snap.err;
    std::vector<uint32_t> frame;
    UINT frameWidth = 0, frameHeight = 0;
    ASSERT_TRUE(ReadPngPixels(png.c_str(), frame, frameWidth, frameHeight));
    ASSERT_EQ(frame.size(), 800u * 600);
    const size_t left = 6 + 800 + 6;
    const size_t top = 6 + 18;
    size_t differing = 0;
    for (size_t y = 0; y < 600; y++) {
        for (size_t x = 0; x < 800; x++) {
            const bool time = y >= 1 && y < 17 && x >= 4 && x < 128;
            differing += !time && (pixels[(top + y) * width + left + x] & 0xFFFFFF) !=
                                      (frame[y * 800 + x] & 0xFFFFFF);
        }
    }
    EXPECT_EQ(differing, 0u);
    // Its label strip holds text.
    size_t lit = 0;
    for (size_t y = 6; y < top; y++) {
        for (size_t x = left; x < left + 200; x++) {
            lit += (pixels[y * width + x] & 0xFFFFFF) != 0;
        }
    }
    EXPECT_GT(lit, 50u);
}
