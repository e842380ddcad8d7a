/*
 * Checks WritePixelsPng and ReadPngPixels together: rows of 32-bit pixels spaced by a pitch are
 * written to a file and read back packed as 0x00RRGGBB. Writes that fail on opening or on writing,
 * and calls with a zero width, a short pitch or null pixels, must report failure and leave no
 * file. Files that are empty, cut short or not PNG must be refused with the outputs untouched.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/png_file.h"

namespace {

// The process id in the name keeps runs that share the temporary directory apart.
std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("brassel_png_file_" + std::to_string(getpid()) + "_" + name))
        .string();
}

} // namespace

// Rows are read pitch bytes apart, the unused top byte is dropped, and the
// picture comes back exactly.
TEST(PngFile, PixelsRoundTripThroughAFile) {
    constexpr UINT WIDTH = 3;
    constexpr UINT HEIGHT = 2;
    // Each row uses 3 of its 5 words, so the 0xDEADBEEF padding must never appear in what is read
    // back.
    constexpr UINT PITCH = 5 * 4; // two words of padding per row
    const uint32_t rows[HEIGHT][5] = {
        {0xFF123456, 0x00000000, 0x7FFFFFFF, 0xDEADBEEF, 0xDEADBEEF},
        {0x00FF0000, 0xAA00FF00, 0x000000FF, 0xDEADBEEF, 0xDEADBEEF},
    };
    std::string path = TempPath("round_trip.png");
    ASSERT_TRUE(WritePixelsPng(rows, WIDTH, HEIGHT, PITCH, path.c_str()));
    std::vector<uint32_t> read;
    UINT width = 0;
    UINT height = 0;
    ASSERT_TRUE(ReadPngPixels(path.c_str(), read, width, height));
    std::remove(path.c_str());
    EXPECT_EQ(width, WIDTH);
    EXPECT_EQ(height, HEIGHT);
    // The top byte is dropped whatever it held: 0xFF123456 comes back as 0x123456 and 0x7FFFFFFF
    // as 0xFFFFFF.
    EXPECT_EQ(read,
              (std::vector<uint32_t>{0x123456, 0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF}));
}

// A write that fails anywhere, at the start or only when the bytes go out,
// reports failure.
TEST(PngFile, FailedWritesReportFailure) {
    const uint32_t pixels[4] = {0x112233, 0x445566, 0x778899, 0xAABBCC};
    // "/dev/full" opens but every write to it fails for lack of space, while the missing folder
    // fails at the open.
    const std::vector<std::string> paths = {
        "/dev/full",
        TempPath("no_such_folder") + "/picture.png",
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(WritePixelsPng(pixels, 2, 2, 8, path.c_str()));
    }
    std::string path = TempPath("refused.png");
    EXPECT_FALSE(WritePixelsPng(pixels, 0, 2, 8, path.c_str()));
    // A row of 2 pixels needs 8 bytes, so a pitch of 4 is refused.
    EXPECT_FALSE(WritePixelsPng(pixels, 2, 2, 4, path.c_str())); // pitch shorter than a row
    EXPECT_FALSE(WritePixelsPng(nullptr, 2, 2, 8, path.c_str()));
    // None of the refused calls may leave a file behind.
    EXPECT_FALSE(std::filesystem::exists(path));
}

// Files that are not whole PNG pictures are refused and the outputs stay as
// they were.
TEST(PngFile, BrokenFilesAreRefusedLeavingTheOutputs) {
    const uint32_t pixels[4] = {0x112233, 0x445566, 0x778899, 0xAABBCC};
    std::string good = TempPath("good.png");
    ASSERT_TRUE(WritePixelsPng(pixels, 2, 2, 8, good.c_str()));
    // The bytes of a good file are the source for the cut-down copies below.
    std::vector<char> bytes(std::filesystem::file_size(good));
    std::FILE* in = std::fopen(good.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), in), bytes.size());
    std::fclose(in);
    std::remove(good.c_str());

    // Cutting the last 20 bytes takes the 12-byte IEND chunk and the end of the pixel data with
    // it.
    const std::vector<std::pair<std::string, std::vector<char>>> cases = {
        {"empty", {}},
        {"signature only", std::vector<char>(bytes.begin(), bytes.begin() + 8)},
        {"cut in the pixel data", std::vector<char>(bytes.begin(), bytes.end() - 20)},
        {"not a PNG", {'B', 'M', 0, 0, 0, 0}},
    };
    for (const auto& [name, contents] : cases) {
        SCOPED_TRACE(name);
        std::string path = TempPath("broken.png");
        std::FILE* out = std::fopen(path.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        // An empty case still creates the file, just with nothing written.
        if (!contents.empty()) {
            std::fwrite(contents.data(), 1, contents.size(), out);
        }
        std::fclose(out);
        // Sentinel values show whether a failed read touched any output.
        std::vector<uint32_t> read = {7};
        UINT width = 9;
        UINT height = 9;
        EXPECT_FALSE(ReadPngPixels(path.c_str(), read, width, height));
        EXPECT_EQ(read, std::vector<uint32_t>{7});
        EXPECT_EQ(width, 9u);
        EXPECT_EQ(height, 9u);
        std::remove(path.c_str());
    }
    std::vector<uint32_t> read;
    UINT width = 0;
    UINT height = 0;
    // A missing file and a null path are refused as well.
    EXPECT_FALSE(ReadPngPixels(TempPath("missing.png").c_str(), read, width, height));
    EXPECT_FALSE(ReadPngPixels(nullptr, read, width, height));
}
