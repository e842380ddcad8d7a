// The map files LoadImageA reads besides BMP: PNG of every kind, and grid map
// files drawn as pictures, told apart by their bytes, not their names.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/gdi.h"
#include "tests/fixtures/png_writer.h"

namespace {

// The process id in the name keeps test runs that share a temporary directory apart.
std::string TempPath(const std::string& name) {
    return ::testing::TempDir() + "/map_formats_" + std::to_string(::getpid()) + "_" + name;
}

// Writes the bytes under a name that says nothing of their kind and loads them.
HBITMAP LoadBytes(const std::string& bytes) {
    // The ".dat" name gives no hint of the format, so LoadImageA must tell PNG, BMP and grid map
    // apart by content.
    const std::string path = TempPath("case.dat");
    // The temporary stream is flushed and closed at the end of this statement, before LoadImageA
    // opens the file.
    std::ofstream(path, std::ios::binary) << bytes;
    auto bitmap = static_cast<HBITMAP>(
        LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    // The file goes whether or not the load succeeded; the bitmap, when there is one, is the
    // caller's to delete.
    std::remove(path.c_str());
    return bitmap;
}

std::string Text(const png::Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The chunks of an encoded PNG, each as its type and data.
std::vector<std::pair<std::string, png::Bytes>> Chunks(const png::Bytes& file) {
    std::vector<std::pair<std::string, png::Bytes>> chunks;
    // Chunks start after the 8-byte signature; each is a 4-byte big-endian length, a 4-byte type,
    // the data and a 4-byte CRC, hence the 12 added to the length. Fewer than 12 bytes left ends
    // the walk.
    for (size_t at = 8; at + 12 <= file.size();) {
        const uint32_t length = (uint32_t(file[at]) << 24) | (uint32_t(file[at + 1]) << 16) |
                                (uint32_t(file[at + 2]) << 8) | file[at + 3];
        chunks.emplace_back(
            std::string(file.begin() + long(at) + 4, file.begin() + long(at) + 8),
            png::Bytes(file.begin() + long(at) + 8, file.begin() + long(at) + 8 + long(length)));
        at += 12 + length;
    }
    return chunks;
}

// A PNG made of the given chunks, in order.
std::string Assemble(const std::vector<std::pair<std::string, png::Bytes>>& chunks) {
    // The eight PNG signature bytes; png::Chunk then appends each chunk after them in the given
    // order.
    png::Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const auto& [type, data] : chunks) {
        png::Chunk(out, type.c_str(), data);
    }
    return Text(out);
}

// 0x00RRGGBB as the 0x00BBGGRR GetPixel gives.
COLORREF Ref(uint32_t rgb) {
    // Swaps red and blue: 0x000001, blue 1, becomes RGB(0, 0, 1), which is 0x010000.
    return RGB(BYTE(rgb >> 16), BYTE(rgb >> 8), BYTE(rgb));
}

// Reads the top row through a memory DC with the bitmap selected; the DC is freed here, the bitmap
// is not.
std::vector<COLORREF> Row(HBITMAP bitmap, int width) {
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, bitmap);
    std::vector<COLORREF> pixels;
    for (int x = 0; x < width; x++) {
        pixels.push_back(GetPixel(dc, x, 0));
    }
    DeleteDC(dc);
    return pixels;
}

} // namespace

// Three pixels each: exact black, a colour a step from black, and a third
// that shows alpha is ignored (black under alpha 0 stays free ground, a
// colour under alpha 0 stays an obstacle).
TEST(MapFormats, EveryKindOfPngReadsWithAlphaIgnored) {
    struct Case {
        const char* what;
        png::Layout layout;
        std::vector<uint32_t> expected;
    };
    using png::Bytes;
    using png::Picture;
    // Worked packed case, "palette 2": the byte 0b00100100 holds indices 0, 2, 1, 0 at two bits
    // each; the first three pick (0,0,0), (0,2,0) and (7,7,7) from PLTE, giving 0, 0x000200 and
    // 0x070707. In "grey 1" the bits 0, 1, 0 give black, white, black, and in "grey 16" the sample
    // 0x0001 must still come out as 0x010101, not black.
    const Case cases[] = {
        {"grey 8", Picture(3, 1, 8, png::GREY, {Bytes{0, 1, 200}}), {0, 0x010101, 0xC8C8C8}},
        {"grey 1", Picture(3, 1, 1, png::GREY, {Bytes{0b01000000}}), {0, 0xFFFFFF, 0}},
        {"grey 16, a step from black",
         Picture(3, 1, 16, png::GREY, {Bytes{0, 0, 0, 1, 0xFF, 0xFF}}),
         {0, 0x010101, 0xFFFFFF}},
        {"grey and alpha",
         Picture(3, 1, 8, png::GREY_ALPHA, {Bytes{0, 0, 5, 255, 0, 255}}),
         {0, 0x050505, 0}},
        {"RGB 8",
         Picture(3, 1, 8, png::RGB, {Bytes{0, 0, 0, 0, 0, 1, 255, 0, 0}}),
         {0, 0x000001, 0xFF0000}},
        {"RGBA 8",
         Picture(3, 1, 8, png::RGBA, {Bytes{0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 255}}),
         {0, 0x000100, 0}},
        {"RGB 16",
         Picture(3, 1, 16, png::RGB,
                 {Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}}),
         {0, 0x000001, 0xFF0000}},
        {"palette 8 with transparency",
         Picture(3, 1, 8, png::PALETTE, {Bytes{0, 1, 2}}, Bytes{0, 0, 0, 0, 0, 1, 9, 9, 9},
                 Bytes{0, 255, 0}),
         {0, 0x000001, 0x090909}},
        {"palette 2",
         Picture(3, 1, 2, png::PALETTE, {Bytes{0b00100100}}, Bytes{0, 0, 0, 7, 7, 7, 0, 2, 0}),
         {0, 0x000200, 0x070707}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HBITMAP bitmap = LoadBytes(Text(png::Encode(c.layout)));
        // On a failed load the reason from GetLastImageLoadError is printed with the failure.
        ASSERT_NE(bitmap, nullptr) << GetLastImageLoadError();
        BITMAP info{};
        GetObjectA(bitmap, sizeof info, &info);
        EXPECT_EQ(info.bmWidth, 3);
        EXPECT_EQ(info.bmHeight, 1);
        // A picture file reports a cell size of 0; only grid maps report one.
        EXPECT_EQ(GetGridMapCellSize(bitmap), 0u);
        std::vector<COLORREF> expected;
        for (uint32_t rgb : c.expected) {
            expected.push_back(Ref(rgb));
        }
        EXPECT_EQ(Row(bitmap, 3), expected);
        DeleteObject(bitmap);
    }
}

TEST(MapFormats, PngImageDataReadsHoweverItIsSplitIntoChunks) {
    // 3 x 2 grey: the first row black, a step from black, light grey; the second white.
    const png::Layout layout =
        png::Picture(3, 2, 8, png::GREY, {png::Bytes{0, 1, 200}, png::Bytes{255, 255, 255}});
    // Encoding gives IHDR, IDAT and IEND in that order, so whole[0] is the header, whole[1] the
    // data and whole[2] the end.
    const auto whole = Chunks(png::Encode(layout));
    ASSERT_EQ(whole[1].first, "IDAT");
    const png::Bytes& data = whole[1].second;
    // The compressed data is cut after five bytes, so neither part is a whole stream on its own.
    const png::Bytes head(data.begin(), data.begin() + 5);
    const png::Bytes tail(data.begin() + 5, data.end());
    // The same picture interlaced: Adam7's passes hold pixels 0, 2 and 1 of
    // the first row, then the second row.
    png::Layout interlaced =
        png::Picture(3, 2, 8, png::GREY,
                     {png::Bytes{0}, png::Bytes{200}, png::Bytes{1}, png::Bytes{255, 255, 255}});
    auto adam7 = Chunks(png::Encode(interlaced));
    // Byte 12 of the IHDR data is the interlace method; 1 marks the data as Adam7 passes, as the
    // pass-ordered rows above were laid out.
    adam7[0].second[12] = 1;
    struct Case {
        const char* what;
        std::string file;
    };
    const Case cases[] = {
        {"an empty IDAT first", Assemble({whole[0], {"IDAT", {}}, whole[1], whole[2]})},
        {"the data over two IDATs with an empty one between",
         Assemble({whole[0], {"IDAT", head}, {"IDAT", {}}, {"IDAT", tail}, whole[2]})},
        {"interlaced", Assemble(adam7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HBITMAP bitmap = LoadBytes(c.file);
        ASSERT_NE(bitmap, nullptr) << GetLastImageLoadError();
        // All three files must decode to the same first row as the plain single-IDAT picture.
        EXPECT_EQ(Row(bitmap, 3), (std::vector<COLORREF>{0, Ref(0x010101), Ref(0xC8C8C8)}));
        DeleteObject(bitmap);
    }
}

TEST(MapFormats, GridMapIsDrawnAtItsOwnCellSize) {
    // 3 x 2 cells: k = min(800 / 3, 600 / 2) = 266.
    HBITMAP bitmap = LoadBytes("type octile\r\nheight 2\r\nwidth 3\r\nmap\r\n@T.\r\nWGS\r\n");
    ASSERT_NE(bitmap, nullptr) << GetLastImageLoadError();
    // The cell size is kept with the bitmap so callers can get it back from the handle.
    EXPECT_EQ(GetGridMapCellSize(bitmap), 266u);
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    // 3 cells of 266 pixels give 798 and 2 give 532, a little under 800 x 600.
    EXPECT_EQ(info.bmWidth, 798);
    EXPECT_EQ(info.bmHeight, 532);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, bitmap);
    const char* rows[] = {"@T.", "WGS"};
    for (int y = 0; y < 2; y++) {
        for (int x = 0; x < 3; x++) {
            SCOPED_TRACE(std::string(1, rows[y][x]));
            // '.', 'G' and 'S' are the passable letters and come out black; every other letter is
            // an obstacle with a nonzero colour.
            const bool passable = rows[y][x] == '.' || rows[y][x] == 'G' || rows[y][x] == 'S';
            const COLORREF first = GetPixel(dc, x * 266, y * 266);
            EXPECT_EQ(first == 0, passable);
            // The whole cell is one colour, up to its last pixel.
            EXPECT_EQ(GetPixel(dc, x * 266 + 265, y * 266 + 265), first);
        }
    }
    // Each blocked letter has a colour of its own.
    EXPECT_NE(GetPixel(dc, 0, 0), GetPixel(dc, 266, 0));
    EXPECT_NE(GetPixel(dc, 0, 0), GetPixel(dc, 0, 266));
    DeleteDC(dc);
    DeleteObject(bitmap);

    // Larger than the grid: one pixel per cell, cut later by the grid itself.
    std::string wide = "type octile\nheight 2\nwidth 900\nmap\n";
    // 800 / 900 rounds to 0 pixels per cell, so the size floors at 1 and the bitmap is 900 x 2,
    // wider than 800.
    wide += std::string(900, '.') + "\n" + std::string(900, '@') + "\n";
    bitmap = LoadBytes(wide);
    ASSERT_NE(bitmap, nullptr) << GetLastImageLoadError();
    EXPECT_EQ(GetGridMapCellSize(bitmap), 1u);
    GetObjectA(bitmap, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 900);
    EXPECT_EQ(info.bmHeight, 2);
    DeleteObject(bitmap);
}

TEST(MapFormats, BrokenFilesGiveNoBitmapAndTheReason) {
    // 5000 x 5000 is 25 million pixels, far above the cap of 8388608 named in the expected
    // message.
    png::Layout huge = png::Picture(5000, 5000, 8, png::RGB, {});
    const std::string hugePng = Text(png::Encode(huge));
    const std::string goodPng =
        Text(png::Encode(png::Picture(2, 1, 8, png::GREY, {png::Bytes{0, 1}})));
    // 4000 x 2100 is 8400000 cells, just above the cap of 8388608 pixels at one pixel per cell.
    std::string tooManyCells = "type octile\nheight 2100\nwidth 4000\nmap\n";
    for (int y = 0; y < 2100; y++) {
        tooManyCells += std::string(4000, '.') + "\n";
    }
    // The header promises one row but 20000 follow, so the reader must stop on the line count, not
    // the cell count.
    std::string tooManyLines = "type octile\nheight 1\nwidth 1\nmap\n";
    for (int y = 0; y < 20000; y++) {
        tooManyLines += ".\n";
    }
    struct Case {
        const char* what;
        std::string bytes;
        std::string reason;
    };
    // One pixel declared, a megabyte of image data given.
    const std::string bomb =
        Text(png::Encode(png::Picture(1, 1, 8, png::GREY, {png::Bytes(1 << 20, 0)})));
    const auto good = Chunks(png::Encode(png::Picture(2, 1, 8, png::GREY, {png::Bytes{0, 1}})));
    // Copies a valid IHDR and writes the width and height big-endian into bytes 0 to 7 and the
    // colour type into byte 9, leaving the rest valid.
    auto header = [&](uint32_t width, uint32_t height, uint8_t colourType) {
        png::Bytes ihdr = good[0].second;
        for (int i = 0; i < 4; i++) {
            ihdr[i] = uint8_t(width >> (24 - 8 * i));
            ihdr[4 + i] = uint8_t(height >> (24 - 8 * i));
        }
        ihdr[9] = colourType;
        return std::pair<std::string, png::Bytes>("IHDR", ihdr);
    };
    const Case cases[] = {
        {"a PNG over the pixel cap", hugePng, "PNG too large"},
        {"a PNG whose data unpacks past its size", bomb,
         "PNG image data unpacks to more than the 2 bytes its 1 x 1 pixels take"},
        {"a PNG without IEND", Assemble({good[0], good[1]}), "PNG cut short: no IEND chunk"},
        {"a PNG declaring no pixels", Assemble({header(0, 1, png::GREY), good[1], good[2]}),
         "PNG declares 0 x 1 pixels"},
        {"a PNG declaring 2^31 columns",
         Assemble({header(0x80000000u, 1, png::GREY), good[1], good[2]}),
         "PNG too large (2147483648 x 1 pixels; at most 8388608)"},
        {"a palette PNG without PLTE", Assemble({header(2, 1, png::PALETTE), good[1], good[2]}),
         "palette PNG without its PLTE chunk"},
        {"a chunk type of control bytes", Assemble({good[0], {"\x1b[2J", {}}, good[1], good[2]}),
         "PNG chunk type '\\x1B[2J' is not four letters"},
        {"a PNG cut short", goodPng.substr(0, goodPng.size() - 20), "PNG"},
        {"a grid map with a row missing", "type octile\nheight 2\nwidth 3\nmap\n...\n",
         "grid map line 6: expected 2 rows, found 1"},
        {"a grid map with a control byte in its header", "type octile\nhight \x1b[2J\n",
         "\\x1B[2J"},
        {"a grid map over the pixel cap", tooManyCells, "grid map too large"},
        {"a grid map longer than any map", tooManyLines, "line 16390: more lines than a map"},
        {"text", "hello", "not a BMP, PNG or grid map file"},
    };
    // Every case must give no bitmap, a reason holding the expected fragment, and no byte below
    // 0x20 in that reason, so control bytes from a file come back escaped.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LoadBytes(c.bytes), nullptr);
        const std::string reason = GetLastImageLoadError();
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        EXPECT_TRUE(std::none_of(reason.begin(), reason.end(), [](char b) {
            return static_cast<unsigned char>(b) < 0x20;
        })) << reason;
    }
}
