/*
 * Drives snap, which replays mouse and key events on the workbench and saves the frame as a PNG.
 * One test paints a wall in edit mode and saves the map, then requires grid and search to see the
 * wall in the saved copy while the opened map is unchanged. Another counts the visited-cell pixels
 * in frames taken after the replay keys. A third requires malformed events to be refused. Each
 * step runs the tool as its own process through RunCli in a temporary folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/png_file.h"
#include "tests/fixtures/bitmap_files.h"
#include "tests/fixtures/cli_run.h"
#include "tools/movingai_map.h"

namespace {

// An open field of 80 x 60 cells, drawn at 10 pixels a cell.
std::string OpenField(const TempFolder& folder) {
    const std::string path = folder.File("field.map");
    // The last test here relies on this map having no blocked cells: its grid export must contain
    // no '@'.
    WriteOpenGridMap(path, 80, 60);
    return path;
}

size_t VisitedMarks(const std::string& png) {
    std::vector<uint32_t> pixels;
    UINT width = 0;
    UINT height = 0;
    EXPECT_TRUE(ReadPngPixels(png.c_str(), pixels, width, height)) << png;
    // Counts only pixels of exactly 0xFF6428, the colour this test treats as the visited-cell
    // mark. A pixel of any other value is not counted.
    return size_t(std::count(pixels.begin(), pixels.end(), 0xFF6428u));
}

} // namespace

// At 10 pixels a cell, the mouse at 105,305 is cell (10,30) and 705,305 is (70,30), the query's
// start and goal. The drag from 405,55 to 405,555 runs down column 40 from row 5 to row 55.
TEST(CliSnap, APaintedWallIsSavedAndTheSearchAndTheGridExportSeeIt) {
    TempFolder folder;
    const std::string field = OpenField(folder);
    const std::string search = " --start 10,30 --goal 70,30";
    CliRun before = RunCli("search --map " + field + search, folder);
    ASSERT_EQ(before.exitCode, 0) << before.err;
    // Before the edit, the path runs straight along row 30: cells 10 to 70 inclusive make 61
    // points.
    ASSERT_EQ(PathOf(before.out).size(), 61u);

    // Edit mode, a left-button drag down column 40, then Ctrl+S.
    CliRun snap = RunCli("snap --dir " + folder.File("") + " --map " + field + " --out " +
                             folder.File("frame.png") +
                             " --mouse 105,305 --rclick --mouse 705,305 --key E --mouse 405,55"
                             " --lpress --mouse 405,300 --mouse 405,555 --lrelease --key Ctrl+S",
                         folder);
    ASSERT_EQ(snap.exitCode, 0) << snap.err;
    // The edited map is saved under the opened name with "-edited" before the extension. The save
    // notice must be the whole of standard error.
    const std::string saved = folder.File("field-edited.map");
    EXPECT_EQ(snap.err, "brassel: saved the map as " + saved + "\n");

    CliRun grid = RunCli("grid --map " + saved, folder);
    ASSERT_EQ(grid.exitCode, 0) << grid.err;
    const GridMap exported = ParseMovingAiMap(grid.out);
    ASSERT_EQ(exported.width, 80u);
    ASSERT_EQ(exported.height, 60u);
    for (uint32_t y = 0; y < 60; y++) {
        for (uint32_t x = 0; x < 80; x++) {
            // Both ends of the drag are included, so exactly the cells of column 40 in rows 5 to
            // 55 are blocked.
            EXPECT_EQ(exported.Blocked(x, y), x == 40 && y >= 5 && y <= 55) << x << ", " << y;
        }
    }

    CliRun after = RunCli("search --map " + saved + search, folder);
    ASSERT_EQ(after.exitCode, 0) << after.err;
    const auto path = PathOf(after.out);
    ASSERT_FALSE(path.empty());
    // To get from column 10 to column 70, the path must cross column 40 in rows 0–4 or 56–59,
    // round one end of the wall.
    bool roundAnEnd = false;
    for (const auto& [x, y] : path) {
        EXPECT_FALSE(x == 40 && y >= 5 && y <= 55) << x << ", " << y;
        roundAnEnd = roundAnEnd || x == 40;
    }
    EXPECT_TRUE(roundAnEnd);
    // The opened map is as it was.
    CliRun original = RunCli("grid --map " + field, folder);
    EXPECT_EQ(original.out.find('@'), std::string::npos);
}

// Each frame starts from the same base events and adds replay keys. The stepped frame must show
// some visited marks but fewer than the live frame. Shift+Period must show more than the stepped
// frame, and a second R must match the live frame exactly.
TEST(CliSnap, TheReplayKeysShowFewerVisitedCellsThanTheLiveFrame) {
    TempFolder folder;
    const std::string base = "snap --dir " + std::string(BRASSEL_SOURCE_DIR) +
                             " --mouse 160,220 --rclick --mouse 620,440 --key F5";
    // Each call overwrites frame.png in a fresh snap run and returns that frame's mark count.
    auto marks = [&](const std::string& keys) {
        const std::string out = folder.File("frame.png");
        CliRun run = RunCli(base + " --out " + out + keys, folder);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return VisitedMarks(out);
    };
    const size_t live = marks("");
    const size_t paused = marks(" --key R --key Space --key Period --key Period");
    EXPECT_GT(paused, 0u);
    EXPECT_LT(paused, live);
    // Shift+Period jumps to the end; R again is the live frame.
    EXPECT_GT(marks(" --key R --key Space --key Shift+Period"), paused);
    EXPECT_EQ(marks(" --key R --key Space --key Shift+Period --key R"), live);
}

// Each malformed event must give exit code 2 and exactly one line on standard error, and must not
// write frame.png.
TEST(CliSnap, BadEventsAreOneLineAndExitCodeTwo) {
    TempFolder folder;
    const std::string out = " --out " + folder.File("frame.png");
    const char* const cases[] = {"--key Ctrl+",      "--key Shift+Nothing",
                                 "--key Ctrl+Alt+Z", "--keydown Hyper",
                                 "--keyup",          "--key ab"};
    for (const char* events : cases) {
        SCOPED_TRACE(events);
        CliRun run =
            RunCli("snap --dir " + std::string(BRASSEL_SOURCE_DIR) + out + " " + events, folder);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        // All cases share one output name, so a frame written by one case would also fail this
        // check for every later case.
        EXPECT_FALSE(std::filesystem::exists(folder.File("frame.png")));
    }
}
