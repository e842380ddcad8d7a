/*
 * Tests loading a bitmap map into the search grid. Each cell is marked blocked when its top-left
 * pixel is non-zero. Only cells inside the grid extent for the current cell size are written.
 * Cells past a smaller bitmap are blocked, and an unreadable file blocks the whole extent, drops
 * the picture and prints one line to stderr. Further checks cover releasing resources over many
 * reloads and opening the file once per load. The fixture writes an 800 x 600 pattern before each
 * test and releases the map and restores cell size 10 after it.
 */
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include "globals/settings.h"
#include "render/map_picture.h"
#include "render/workbench_search.h"
#include "tests/fixtures/bitmap_files.h"
#include "tests/fixtures/headless_device.h"

namespace {

// A scattered pattern with a few very dark, not-quite-black pixels.
uint32_t Pattern(int x, int y) {
    // For example, (0, 0) gives 0 % 11 = 0, a blocked pixel, and (1, 0) gives 7, which is black
    // and open.
    switch ((x * 7 + y * 13) % 11) {
    case 0:
        return 0x010000; // red 1: an obstacle all the same
    case 3:
        return 0x000001;
    case 5:
        return 0x808080;
    default:
        return 0;
    }
}

class MapLoader : public testing::Test {
  protected:
    void SetUp() override {
        mapFile = folder.File("pattern.bmp");
        WriteBitmap24(mapFile, 800, 600, Pattern);
    }
    void TearDown() override {
        // Restoring cell size 10 stops a test's own size from carrying into the next test.
        ReleaseMap();
        CellSize = 10;
    }

    HeadlessDevice device;
    TempFolder folder;
    std::string mapFile;
};

} // namespace

TEST_F(MapLoader, ClassifiesEachCellByItsTopLeftPixel) {
    // At size 7 the grid is 800 / 7 = 114 by 600 / 7 = 85 cells, and the leftover pixel columns
    // and rows belong to no cell.
    for (uint32_t cellSize : {10u, 7u, 1u}) {
        SCOPED_TRACE(testing::Message() << "cell size " << cellSize);
        CellSize = cellSize;
        LoadMap(mapFile);
        const uint32_t columns = 800 / cellSize;
        const uint32_t rows = 600 / cellSize;
        uint32_t wrong = 0;
        for (uint32_t i = 0; i < columns; i++) {
            for (uint32_t j = 0; j < rows; j++) {
                bool blocked =
                    Pattern(static_cast<int>(i * cellSize), static_cast<int>(j * cellSize)) != 0;
                // This adds one for each cell whose blocked bit disagrees with the pattern, so
                // every mismatch is counted, not only the first.
                wrong += ((Search.Cell(i, j) & CELL_BLOCKED) != 0) != blocked;
            }
        }
        EXPECT_EQ(wrong, 0u);
        ASSERT_NE(MapSurface, nullptr);
        EXPECT_EQ(MapCopyRect.right, 800);
        EXPECT_EQ(MapCopyRect.bottom, 600);
    }
}

TEST_F(MapLoader, TouchesOnlyTheExtentAndClearsVisitedMarksThere) {
    CellSize = 5;
    LoadMap(mapFile);
    // At size 5 the extent is 160 x 120 cells, so (100, 100) is inside it now but outside the 80 x
    // 60 extent at size 10.
    Search.SetCell(100, 100,
                   Search.Cell(100, 100) | CELL_VISITED); // outside the coarser extent below
    Search.SetCell(10, 10, Search.Cell(10, 10) | CELL_VISITED);
    const uint32_t staleOutside = Search.Cell(100, 100);
    CellSize = 10;
    LoadMap(mapFile);
    EXPECT_EQ(Search.Cell(100, 100), staleOutside);
    // Cell (10, 10) lies inside both extents, so the reload clears its visited mark.
    EXPECT_EQ(Search.Cell(10, 10) & CELL_VISITED, 0u);

    // Above 600 pixels a cell the grid has no rows: nothing is touched at all.
    CellSize = 700;
    // With 600 / 700 = 0 rows, this cell keeps both bits through the load.
    Search.SetCell(0, 0, CELL_VISITED | CELL_BLOCKED);
    LoadMap(mapFile);
    EXPECT_EQ(Search.Cell(0, 0), CELL_VISITED | CELL_BLOCKED);
}

TEST_F(MapLoader, CellsBeyondASmallBitmapAreBlocked) {
    const std::string small = folder.File("small.bmp");
    WriteBitmap24(small, 300, 200, [](int, int) { return 0u; });
    CellSize = 10;
    LoadMap(small);
    for (uint32_t i = 0; i < 80; i++) {
        for (uint32_t j = 0; j < 60; j++) {
            // A 300 x 200 bitmap at size 10 covers only columns 0 to 29 and rows 0 to 19 of the 80
            // x 60 extent.
            ASSERT_EQ((Search.Cell(i, j) & CELL_BLOCKED) != 0, i >= 30 || j >= 20)
                << "cell " << i << ", " << j;
        }
    }
    ASSERT_NE(MapSurface, nullptr);
    D3DSURFACE_DESC desc{};
    MapSurface->GetDesc(&desc);
    // The picture keeps the bitmap's own size, not the 800 x 600 frame.
    EXPECT_EQ(desc.Width, 300u);
    EXPECT_EQ(desc.Height, 200u);
}

TEST_F(MapLoader, UnreadableMapBlocksTheExtentLeavesNoPictureAndSaysWhy) {
    // A valid-looking two-byte signature followed by junk.
    WriteBytes(folder.File("garbage.bmp"), std::string("BM") + std::string(100, '\x7f'));
    WriteBitmap24(folder.File("truncated.bmp"), 64, 64, [](int, int) { return 0u; });
    // Cutting the file to 200 bytes keeps its header but loses most pixel rows.
    std::filesystem::resize_file(folder.File("truncated.bmp"), 200);
    CellSize = 10;
    for (const char* name : {"missing.bmp", "garbage.bmp", "truncated.bmp"}) {
        SCOPED_TRACE(name);
        // Loading a good map first means the failed load below must release an existing picture,
        // not merely leave none.
        LoadMap(mapFile);
        ASSERT_NE(MapSurface, nullptr);
        Search.SetCell(85, 70, 0); // outside the extent: left alone

        testing::internal::CaptureStderr();
        LoadMap(folder.File(name));
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(folder.File(name)), std::string::npos) << said;
        // Exactly one newline, so one line per failure.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;

        EXPECT_EQ(MapSurface, nullptr);
        uint32_t free = 0;
        for (uint32_t i = 0; i < 80; i++) {
            for (uint32_t j = 0; j < 60; j++) {
                free += (Search.Cell(i, j) & CELL_BLOCKED) == 0;
            }
        }
        EXPECT_EQ(free, 0u);
        EXPECT_EQ(Search.Cell(85, 70), 0u);
    }
}

TEST_F(MapLoader, ManyReloadsReleaseWhatTheyReplace) {
    // Run under the leak checker: every replaced device context, bitmap and
    // surface must be released, including after failed loads.
    CellSize = 10;
    for (int i = 0; i < 200; i++) {
        // Every tenth load fails (i = 9, 19, ...), 20 of 200 in all, which mixes failed loads
        // between good ones.
        LoadMap(i % 10 == 9 ? folder.File("missing.bmp") : mapFile);
    }
    testing::internal::CaptureStderr();
    LoadMap(mapFile);
    // A good load after failures prints nothing, so no failure state lingers.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_NE(MapSurface, nullptr);
}

TEST_F(MapLoader, ALoadReadsItsFileOnce) {
    // Each open of the map file is an event on its watch: one load, one open,
    // at whatever cell size.
    int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, mapFile.c_str(), IN_OPEN), 0);
    for (uint32_t cellSize : {10u, 3u}) {
        SCOPED_TRACE(testing::Message() << "cell size " << cellSize);
        CellSize = cellSize;
        LoadMap(mapFile);
        ASSERT_NE(MapSurface, nullptr);
        int opens = 0;
        // The alignment lets the buffer be read as inotify_event records.
        alignas(inotify_event) char events[4096];
        // The watch is non-blocking, so read returns -1 once the queue is drained and ends the
        // loop.
        for (ssize_t n; (n = read(watch, events, sizeof events)) > 0;) {
            for (char* at = events; at < events + n;) {
                auto* event = reinterpret_cast<inotify_event*>(at);
                opens += (event->mask & IN_OPEN) != 0;
                // Each event is variable-length: its header followed by len name bytes.
                at += sizeof(inotify_event) + event->len;
            }
        }
        EXPECT_EQ(opens, 1);
    }
    close(watch);
}
