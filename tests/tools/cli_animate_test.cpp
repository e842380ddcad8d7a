// brassel-cli animate: the GIF's frames, put together as a browser shows
// them, grow the visited layer in expansion order and end on the frame snap
// draws for the same search.

#include <gtest/gtest.h>

#include <gif_lib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/png_file.h"
#include "tests/fixtures/bitmap_files.h"
#include "tests/fixtures/cli_run.h"

namespace {

constexpr uint32_t WIDTH = 800;
constexpr uint32_t HEIGHT = 600;
constexpr uint32_t VISITED_CENTRE = 0xFF6428;

// Every frame of a GIF as shown, each image drawn over the picture before
// (the replays leave every image in place), 0x00RRGGBB; empty when giflib
// cannot read the file.
std::vector<std::vector<uint32_t>> ShownFrames(const std::string& path) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    std::vector<std::vector<uint32_t>> frames;
    if (gif == nullptr) {
        return frames;
    }
    if (DGifSlurp(gif) == GIF_OK && gif->SWidth == int(WIDTH) && gif->SHeight == int(HEIGHT) &&
        gif->SColorMap != nullptr) {
        std::vector<uint32_t> shown(WIDTH * HEIGHT, 0);
        for (int i = 0; i < gif->ImageCount; i++) {
            const SavedImage& image = gif->SavedImages[i];
            GraphicsControlBlock control{};
            control.TransparentColor = NO_TRANSPARENT_COLOR;
            DGifSavedExtensionToGCB(gif, i, &control);
            EXPECT_EQ(control.DisposalMode, DISPOSE_DO_NOT);
            const GifImageDesc& d = image.ImageDesc;
            EXPECT_LE(d.Left + d.Width, int(WIDTH));
            EXPECT_LE(d.Top + d.Height, int(HEIGHT));
            for (int y = 0; y < d.Height; y++) {
                for (int x = 0; x < d.Width; x++) {
                    const int index = image.RasterBits[y * d.Width + x];
                    if (index == control.TransparentColor) {
                        continue;
                    }
                    const GifColorType& c = gif->SColorMap->Colors[index];
                    shown[size_t(d.Top + y) * WIDTH + size_t(d.Left + x)] =
                        uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue;
                }
            }
            frames.push_back(shown);
        }
    }
    DGifCloseFile(gif, &error);
    return frames;
}

// The cells whose visited mark shows in a frame at cell size 10, outside the
// panel's corner.
std::set<std::string> MarkedCells(const std::vector<uint32_t>& frame) {
    std::set<std::string> cells;
    for (uint32_t x = 1; x < 80; x++) {
        for (uint32_t y = 1; y < 60; y++) {
            if ((x * 10 > 130 || y * 10 > 155) &&
                frame[y * 10 * WIDTH + x * 10] == VISITED_CENTRE) {
                cells.insert("[" + std::to_string(x) + "," + std::to_string(y) + "]");
            }
        }
    }
    return cells;
}

// Pixels of two frames whose channels differ by more than `tolerance`, apart
// from the search time on the panel's first line, which changes from run to run.
size_t DifferingPixels(const std::vector<uint32_t>& shown, const std::vector<uint32_t>& expected,
                       int tolerance) {
    size_t differing = 0;
    for (uint32_t y = 0; y < HEIGHT; y++) {
        for (uint32_t x = 0; x < WIDTH; x++) {
            if (y >= 1 && y < 17 && x >= 4 && x < 128) {
                continue;
            }
            const uint32_t a = shown[y * WIDTH + x];
            const uint32_t b = expected[y * WIDTH + x];
            for (int shift = 0; shift < 24; shift += 8) {
                if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) {
                    differing++;
                    break;
                }
            }
        }
    }
    return differing;
}

// snap's frame for a search on the map images/hittest0.bmp in folder.
std::vector<uint32_t> SnapFrame(const TempFolder& folder, const std::string& events) {
    const std::string png = folder.File("snap.png");
    CliRun snap = RunCli("snap --dir " + folder.File("") + " --out " + png + " " + events, folder);
    EXPECT_EQ(snap.exitCode, 0) << snap.err;
    std::vector<uint32_t> pixels;
    UINT width = 0, height = 0;
    EXPECT_TRUE(ReadPngPixels(png.c_str(), pixels, width, height));
    EXPECT_EQ(width, WIDTH);
    EXPECT_EQ(height, HEIGHT);
    for (uint32_t& pixel : pixels) {
        pixel &= 0xFFFFFF;
    }
    pixels.resize(WIDTH * HEIGHT);
    return pixels;
}

// A map of 800 x 600 pixels: black ground with an orange and a blue block in
// the way and a grey bar, in colours the frame's overlay does not use.
void WriteFixtureMap(const std::string& path) {
    WriteBitmap24(path, 800, 600, [](int x, int y) -> uint32_t {
        if (x >= 300 && x < 340 && y >= 100 && y < 500) {
            return 0xC08040;
        }
        if (x >= 500 && x < 700 && y >= 250 && y < 290) {
            return 0x4060C0;
        }
        if (y >= 560 && x < 200) {
            return 0x808080;
        }
        return 0;
    });
}

} // namespace

TEST(CliAnimate, FramesGrowInExpansionOrderAndEndOnTheSnapFrame) {
    TempFolder folder;
    std::filesystem::create_directories(folder.File("images"));
    const std::string map = folder.File("images/hittest0.bmp");
    WriteFixtureMap(map);
    const std::string gif = folder.File("replay.gif");
    const std::string search = " --map " + map + " --start 20,30 --goal 60,30 --weight 1";
    CliRun animate = RunCli("animate" + search + " --frames 6 --delay 50 --out " + gif, folder);
    ASSERT_EQ(animate.exitCode, 0) << animate.err;
    EXPECT_EQ(Value(animate.out, "status"), "\"found\"");
    EXPECT_EQ(Value(animate.out, "exact"), "true");
    EXPECT_EQ(Value(animate.out, "images"), "7");
    EXPECT_EQ(Value(animate.out, "bytes"), std::to_string(std::filesystem::file_size(gif)));

    // The same search in the workbench: start picked at pixel (205, 305), the
    // mouse at (605, 305), F5 on, weight 1 (Home).
    const std::vector<uint32_t> expected =
        SnapFrame(folder, "--mouse 205,305 --rclick --mouse 605,305 --key F5 --key Home");

    const std::vector<std::vector<uint32_t>> frames = ShownFrames(gif);
    ASSERT_EQ(frames.size(), 7u);
    // The last frame is snap's, but for the search time on the panel's first line.
    EXPECT_EQ(DifferingPixels(frames.back(), expected, 0), 0u);

    // The trace of the same search: each frame before the last shows exactly
    // the cells made by the first s expansions, for an s that grows from frame
    // to frame, and no path yet.
    CliRun trace = RunCli("trace" + search, folder);
    ASSERT_EQ(trace.exitCode, 0) << trace.err;
    std::vector<std::string> lines = Lines(trace.out);
    lines.pop_back();
    std::map<std::string, size_t> stepOf;
    std::map<std::string, size_t> madeAt; // expanded cell -> step that made it
    for (size_t i = 0; i < lines.size(); i++) {
        const std::string cell = Value(lines[i], "cell");
        stepOf[cell] = i + 1;
        const std::string parent = Value(lines[i], "parent");
        madeAt[cell] = parent == "null" ? 0 : stepOf.at(parent);
    }
    const std::set<std::string> finallyMarked = MarkedCells(frames.back());
    size_t previous = 0;
    for (size_t f = 0; f + 1 < frames.size(); f++) {
        SCOPED_TRACE("frame " + std::to_string(f));
        const std::set<std::string> marked = MarkedCells(frames[f]);
        size_t lowest = 0;             // the latest step that made a marked cell
        size_t highest = lines.size(); // one before the earliest step that made an unmarked one
        for (const auto& [cell, made] : madeAt) {
            if (finallyMarked.count(cell) == 0) {
                continue; // under the panel or path in the last frame
            }
            if (marked.count(cell) != 0) {
                lowest = std::max(lowest, made);
            } else {
                highest = std::min(highest, made - 1);
            }
        }
        EXPECT_LE(lowest, highest);
        EXPECT_GT(lowest, previous);
        previous = lowest;
        EXPECT_NE(frames[f], frames.back());
    }
}

TEST(CliAnimate, PaletteIsExactOnTheShippedMaps) {
    TempFolder folder;
    struct Case {
        const char* map;
        const char* options;
    };
    const Case cases[] = {
        {"hittest0.bmp", "--start 3,50 --goal 75,10 --weight 2"},
        {"hittest1.bmp", "--start 7,7 --goal 72,52"},
        {"hittest2.bmp", "--start 20,25 --goal 50,33 --cell 12"},
        {"hittest3.bmp", "--start 6,56 --goal 74,8 --weight 5 --straight"},
        {"hittest1.bmp", "--start 150,150 --goal 700,500 --cell 1 --weight 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.map) + " " + c.options);
        const std::string gif = folder.File("replay.gif");
        CliRun run = RunCli("animate --map " + std::string(BRASSEL_SOURCE_DIR) + "/images/" +
                                c.map + " " + c.options + " --frames 4 --out " + gif,
                            folder);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(Value(run.out, "status"), "\"found\"");
        EXPECT_EQ(Value(run.out, "exact"), "true");
        EXPECT_EQ(ShownFrames(gif).size(), 5u);
    }
}

TEST(CliAnimate, ManyColoursAreDrawnWithTheNearest) {
    // A map picture with 4096 colours in its right half: the overlay's
    // colours stay exact, and every other colour stays close to its own.
    TempFolder folder;
    std::filesystem::create_directories(folder.File("images"));
    const std::string map = folder.File("images/hittest0.bmp");
    WriteBitmap24(map, 800, 600, [](int x, int y) -> uint32_t {
        if (x < 400 || y < 40) {
            return 0;
        }
        return uint32_t(x % 64 * 4) << 16 | uint32_t(y % 64 * 4) << 8 | 0x80;
    });
    const std::string gif = folder.File("replay.gif");
    CliRun run = RunCli(
        "animate --map " + map + " --start 5,20 --goal 30,50 --frames 3 --out " + gif, folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Value(run.out, "exact"), "false");
    const std::vector<std::vector<uint32_t>> frames = ShownFrames(gif);
    ASSERT_EQ(frames.size(), 4u);
    const std::vector<uint32_t> expected =
        SnapFrame(folder, "--mouse 55,205 --rclick --mouse 305,505 --key F5");
    EXPECT_EQ(DifferingPixels(frames.back(), expected, 24), 0u);
    size_t overlay = 0;
    for (size_t i = 0; i < expected.size(); i++) {
        if (expected[i] == VISITED_CENTRE || expected[i] == 0xFFFFFF) {
            overlay++;
            EXPECT_EQ(frames.back()[i], expected[i]) << "pixel " << i;
        }
    }
    EXPECT_GT(overlay, 1000u);
}

TEST(CliAnimate, BadOptionsAreOneLineAndExitCodeTwo) {
    TempFolder folder;
    const std::string map = std::string(BRASSEL_SOURCE_DIR) + "/images/hittest0.bmp";
    const std::string gif = " --out " + folder.File("x.gif");
    const std::string query = " --map " + map + " --start 3,50 --goal 75,10";
    struct Case {
        std::string arguments;
        std::string said;
    };
    const Case cases[] = {
        {"animate" + query + gif + " --frames 0", "--frames"},
        {"animate" + query + gif + " --frames 1001", "--frames"},
        {"animate" + query + gif + " --delay 5", "--delay"},
        {"animate" + query, "--out is required"},
        {"trace --map " + map + " --start 3,50", "--goal is required"},
        {"trace" + query + " --queries q.txt", "unknown option --queries"},
        {"compare" + query + " --weights 1,,2", "--weights"},
        {"compare" + query + " --weights 1,2,", "--weights"},
        {"compare" + query + " --weights 0,11", "--weights"},
        {"compare" + query + " --weight 1 --weights 1,2", "either --weight or --weights"},
        {"compare" + query + " --switches off,F8", "'F8'"},
        {"compare" + query + " --switches F6 --straight", "either --switches"},
        {"compare" + query + " --repeats 0", "--repeats"},
        {"compare" + query + " --out " + folder.File("none/sheet.png"), "no folder"},
        {"animate" + query + " --out " + folder.File("none/x.gif"), "no folder"},
        {"animate" + query + " --out " + folder.File(""), "is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        CliRun run = RunCli(c.arguments, folder);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_FALSE(std::filesystem::exists(folder.File("x.gif")));
    }
}
