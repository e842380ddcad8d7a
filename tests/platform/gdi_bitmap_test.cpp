/*
 * Builds BMP files of many depths, compressions and header sizes in memory and checks that the GDI
 * layer either loads each one back pixel for pixel or refuses it with a reason. Variants pairs
 * each file made by bmp::Write with its expected top-down colours. LoadBytes saves the bytes,
 * loads them through LoadImageA and deletes the file again. Later tests check the handle rules of
 * SelectObject, DeleteObject, GetObjectA and GetPixel, and DIB sections made in memory. They also
 * call DecodeBmp directly to check how run-length streams are clipped and that palette indices out
 * of range are refused. A successful load leaves GetLastImageLoadError empty, so it must be read
 * before the next load.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

#include <unistd.h>

#include "bmp_writer.h"
#include "platform/gdi.h"
#include "platform/internal/bmp_decode.h"

namespace {

// Row padding at 24 bpp: 5 pixels take 15 bytes, stored as 16; at 8 bpp 5 bytes become 8, and at 4
// bpp 3 bytes become 4.
constexpr int32_t WIDTH = 5; // odd, so every depth has padded rows
// 5 x 3 gives 15 pixels, which matches the 15 entries in each index and colour table below.
constexpr int32_t HEIGHT = 3;

// A 16-colour palette, 0x00RRGGBB, with black first and colours one step
// away from black.
const std::vector<uint32_t> PALETTE = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0x010000, 0x000001, 0x808080,
    0x123456, 0xABCDEF, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x400000, 0x004000, 0x000040,
};
// One palette index per pixel, in top-down order; entry 15 is used, so the table still fits in 4
// bits.
const std::vector<uint32_t> INDICES = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 14, 13, 0, 10};
// Uses only 0 and 1, the two entries a 1-bit palette can hold.
const std::vector<uint32_t> ONE_BIT_INDICES = {0, 1, 1, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 1, 0};
const std::vector<uint32_t> ONE_BIT_PALETTE = {0x000000, 0x123456};
// Run-length files hold this picture; the streams below spell it out.
const std::vector<uint32_t> RUN_INDICES = {7, 7, 7, 2, 2, 1, 3, 4, 5, 1, 0, 0, 0, 0, 9};
// Direct colours, one per pixel. The values one step from black are lost by the 16-bit formats:
// red 0x01 shifted right by 3 becomes 0.
const std::vector<uint32_t> COLOURS = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0x010000, 0x000100, 0x000001,
    0x808080, 0x123456, 0xABCDEF, 0x7F7F7F, 0xFEDCBA, 0x000000, 0x0F1E2D,
};

// One test file: its name feeds SCOPED_TRACE, and expected holds one colour for each pixel of the
// WIDTH x HEIGHT picture.
struct Variant {
    std::string name;
    bmp::Bytes file;
    std::vector<uint32_t> expected; // top-down, 0x00RRGGBB
};

// palette.at throws on an index past the table, so a mistyped test table fails loudly instead of
// reading past the end.
std::vector<uint32_t> Lookup(const std::vector<uint32_t>& indices,
                             const std::vector<uint32_t>& palette) {
    std::vector<uint32_t> colours;
    for (uint32_t index : indices) {
        colours.push_back(palette.at(index));
    }
    return colours;
}

// Takes one 8-bit channel out of a 0x00RRGGBB value; shift 16 is red, 8 green, 0 blue.
uint32_t Channel(uint32_t colour, int shift) {
    return (colour >> shift) & 0xFF;
}

// 16-bit files: each channel keeps its top bits and is scaled back to 0..255,
// rounding down, so full intensity stays 255 and a lowest step stays above 0.
uint32_t Widen(uint32_t value, int bits) {
    // Example: 5 bits of 31 give 31*255/31 = 255; a value of 1 gives 255/31 = 8; 6 bits of 1 give
    // 255/63 = 4.
    return value * 255 / ((1u << bits) - 1);
}

// Appends the packed 16-bit pixel values to stored, which the caller passes in empty, and returns
// the colours the decoder should give for them. Example, 5-5-5: 0x808080 packs with r = g = b =
// 16, and each widens to 16*255/31 = 131, so the expected colour is 0x838383.
std::vector<uint32_t> SixteenBit(bool green6, std::vector<uint32_t>& stored) {
    int greenBits = green6 ? 6 : 5;
    std::vector<uint32_t> expected;
    for (uint32_t colour : COLOURS) {
        // The right shift keeps the top bits of the channel: 5 for red and blue, 5 or 6 for green.
        uint32_t r = Channel(colour, 16) >> 3;
        uint32_t g = Channel(colour, 8) >> (8 - greenBits);
        uint32_t b = Channel(colour, 0) >> 3;
        // The layout is red, then green, then blue from the top bit down: r << 10 for 5-5-5 and r
        // << 11 for 5-6-5.
        stored.push_back((r << (5 + greenBits)) | (g << 5) | b);
        expected.push_back((Widen(r, 5) << 16) | (Widen(g, greenBits) << 8) | Widen(b, 5));
    }
    return expected;
}

bmp::Layout Palettised(uint16_t bitCount, const std::vector<uint32_t>& indices,
                       const std::vector<uint32_t>& palette, bool topDown) {
    bmp::Layout layout;
    layout.width = WIDTH;
    // In BMP a negative height marks rows stored top row first.
    layout.height = topDown ? -HEIGHT : HEIGHT;
    layout.bitCount = bitCount;
    layout.palette = palette;
    // PackRows gets the same topDown flag as the sign of the height, so the stored row order and
    // the header agree.
    layout.pixels = bmp::PackRows(indices, WIDTH, HEIGHT, bitCount, topDown);
    return layout;
}

bmp::Layout Direct(uint16_t bitCount, const std::vector<uint32_t>& values, bool topDown) {
    // values are the raw stored pixel values, which can differ from the expected colours, as in
    // the 16-bit and masked cases.
    return bmp::Picture(WIDTH, HEIGHT, bitCount, values, topDown);
}

std::vector<Variant> Variants() {
    std::vector<Variant> variants;
    // bmp::Write runs at once. Later edits to a layout variable therefore do not change a file
    // that has already been added.
    auto add = [&](std::string name, const bmp::Layout& layout, std::vector<uint32_t> expected) {
        variants.push_back({std::move(name), bmp::Write(layout), std::move(expected)});
    };
    add("1 bpp", Palettised(1, ONE_BIT_INDICES, ONE_BIT_PALETTE, false),
        Lookup(ONE_BIT_INDICES, ONE_BIT_PALETTE));
    add("4 bpp", Palettised(4, INDICES, PALETTE, false), Lookup(INDICES, PALETTE));
    add("8 bpp, 16-colour palette", Palettised(8, INDICES, PALETTE, false),
        Lookup(INDICES, PALETTE));
    add("8 bpp top-down", Palettised(8, INDICES, PALETTE, true), Lookup(INDICES, PALETTE));

    // Bottom row first: a run and a single pixel; an absolute run of five;
    // two runs, then the end of the bitmap in place of the last end of line.
    bmp::Layout rle8 = Palettised(8, RUN_INDICES, PALETTE, false);
    // The palette and size come from Palettised, but the packed rows are replaced by the
    // hand-written run-length stream.
    rle8.compression = bmp::RLE8;
    rle8.pixels = {4, 0, 1, 9, 0, 0, 0, 5, 1, 3, 4, 5, 1, 0, 0, 0, 3, 7, 2, 2, 0, 1};
    add("RLE8", rle8, Lookup(RUN_INDICES, PALETTE));
    // RLE4 encodes the same picture as the RLE8 stream; each data byte holds two 4-bit indices.
    bmp::Layout rle4 = Palettised(4, RUN_INDICES, PALETTE, false);
    rle4.compression = bmp::RLE4;
    rle4.pixels = {4, 0x00, 1, 0x90, 0, 0, 0, 5, 0x13, 0x45, 0x10, 0, 0, 0, 3, 0x77, 2, 0x22, 0, 1};
    add("RLE4", rle4, Lookup(RUN_INDICES, PALETTE));

    std::vector<uint32_t> stored555;
    // 16-bit data with plain compression and no masks is read as 5-5-5, as the BMP format sets
    // out.
    std::vector<uint32_t> expected555 = SixteenBit(false, stored555);
    add("16 bpp 555", Direct(16, stored555, false), expected555);
    std::vector<uint32_t> stored565;
    std::vector<uint32_t> expected565 = SixteenBit(true, stored565);
    bmp::Layout fields565 = Direct(16, stored565, false);
    // With BITFIELDS the masks, not the default, decide the layout; these three select 5-6-5.
    fields565.compression = bmp::BITFIELDS;
    fields565.masks = {0xF800, 0x07E0, 0x001F};
    add("16 bpp 565 bit fields", fields565, expected565);

    add("24 bpp", Direct(24, COLOURS, false), COLOURS);
    add("24 bpp top-down", Direct(24, COLOURS, true), COLOURS);
    bmp::Layout core = Direct(24, COLOURS, false);
    // 12 bytes is the old, shorter form of the info header; the decoder must find the pixels after
    // it.
    core.headerSize = 12;
    add("24 bpp, 12-byte header", core, COLOURS);

    // The fourth byte of a plain 32-bit pixel is unused and must not matter.
    std::vector<uint32_t> withJunk;
    for (uint32_t colour : COLOURS) {
        // 0x5A is put in the top byte of each pixel, so a decoder that took it into the colour
        // would fail the check.
        withJunk.push_back(colour | 0x5A000000);
    }
    add("32 bpp", Direct(32, withJunk, false), COLOURS);
    add("32 bpp top-down", Direct(32, withJunk, true), COLOURS);

    // Masks in another order: red in the lowest byte.
    std::vector<uint32_t> reordered;
    for (uint32_t colour : COLOURS) {
        // Stores red in bits 0..7 and blue in bits 16..23, the reverse of the usual order; the
        // masks below let the decoder read them back.
        reordered.push_back(Channel(colour, 16) | (Channel(colour, 8) << 8) |
                            (Channel(colour, 0) << 16));
    }
    bmp::Layout fields32 = Direct(32, reordered, false);
    fields32.compression = bmp::BITFIELDS;
    fields32.masks = {0x000000FF, 0x0000FF00, 0x00FF0000};
    add("32 bpp bit fields, red lowest", fields32, COLOURS);

    // A 124-byte header with an alpha mask: alpha is not part of the colour.
    std::vector<uint32_t> halfAlpha;
    for (uint32_t colour : COLOURS) {
        halfAlpha.push_back(colour | 0x80000000);
    }
    // Top-down as well, so the larger header is also checked with a negative height.
    bmp::Layout v5 = Direct(32, halfAlpha, true);
    v5.headerSize = 124;
    v5.compression = bmp::BITFIELDS;
    // The fourth mask selects the alpha byte. Every pixel sets alpha to 0x80, yet the expected
    // colours are still the plain COLOURS.
    v5.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    add("32 bpp, 124-byte header with alpha", v5, COLOURS);
    return variants;
}

// ctest runs each test in its own process, possibly side by side: the process
// id keeps their files apart.
std::string TempPath(const std::string& name) {
    return testing::TempDir() + "brassel_gdi_bitmap_" + std::to_string(getpid()) + "_" + name +
           ".bmp";
}

// Every call writes to the same "case" path, so calls must not overlap. The file is removed right
// after loading, so the bitmap that is returned no longer needs it.
HGDIOBJ LoadBytes(const bmp::Bytes& bytes) {
    std::string path = TempPath("case");
    EXPECT_TRUE(bmp::Save(path, bytes));
    HGDIOBJ bitmap = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    std::remove(path.c_str());
    return bitmap;
}

COLORREF ToColorref(uint32_t rgb) {
    // RGB puts red in the low byte of a COLORREF, so 0x123456 becomes 0x563412.
    return RGB(static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb));
}

} // namespace

TEST(GdiBitmap, EveryKindOfFileReadsBackPixelByPixel) {
    for (const Variant& variant : Variants()) {
        SCOPED_TRACE(variant.name);
        HGDIOBJ bitmap = LoadBytes(variant.file);
        ASSERT_NE(bitmap, nullptr) << GetLastImageLoadError();
        BITMAP bmp{};
        // Asks for 24 bytes, the amount the program asks for; width and height lie within them.
        ASSERT_EQ(GetObjectA(bitmap, 24, &bmp), 24);
        EXPECT_EQ(bmp.bmWidth, WIDTH);
        EXPECT_EQ(bmp.bmHeight, HEIGHT);

        // GetPixel reads through a device context, so the bitmap must be selected into a memory
        // context first.
        HDC dc = CreateCompatibleDC(nullptr);
        SelectObject(dc, bitmap);
        for (int32_t y = 0; y < HEIGHT; y++) {
            for (int32_t x = 0; x < WIDTH; x++) {
                // expected is stored top-down, so pixel (4, 2) is entry 2*5 + 4 = 14.
                uint32_t expected = variant.expected.at(static_cast<size_t>(y * WIDTH + x));
                EXPECT_EQ(GetPixel(dc, x, y), ToColorref(expected)) << "at " << x << ", " << y;
            }
        }
        EXPECT_TRUE(DeleteDC(dc));
        EXPECT_TRUE(DeleteObject(bitmap));
    }
}

TEST(GdiBitmap, BrokenFilesGiveNoBitmap) {
    bmp::Bytes good = bmp::Write(Direct(24, COLOURS, false));
    bmp::Bytes palettised = bmp::Write(Palettised(8, INDICES, PALETTE, false));
    bmp::Layout rle = Palettised(8, RUN_INDICES, PALETTE, false);
    rle.compression = bmp::RLE8;
    rle.pixels = {4, 0, 1, 9, 0, 0, 0, 5, 1, 3, 4, 5, 1, 0, 0, 0, 3, 7, 2, 2, 0, 1};
    bmp::Bytes runs = bmp::Write(rle);

    // Copies the good 24-bit file and applies one change, so each case breaks a single field.
    auto header = [&](auto change) {
        bmp::Bytes bytes = good;
        change(bytes);
        return bytes;
    };
    // Writes little-endian: 0xFFFFFFFB becomes FB FF FF FF, which read as signed is -5.
    auto put32 = [](bmp::Bytes& bytes, size_t at, uint32_t value) {
        for (int i = 0; i < 4; i++) {
            bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
        }
    };
    // The fixed seed makes the noise the same on every run, so a failure can be repeated.
    std::mt19937 random(4);
    bmp::Bytes noise(300);
    for (uint8_t& byte : noise) {
        byte = static_cast<uint8_t>(random());
    }
    // With the magic bytes in place, the noise gets past a check of the first two bytes alone.
    bmp::Bytes noiseWithMagic = noise;
    noiseWithMagic[0] = 'B';
    noiseWithMagic[1] = 'M';
    // An 8-bit file whose palette has two colours but whose pixels use more.
    bmp::Layout shortPalette = Palettised(8, INDICES, {0x000000, 0xFFFFFF}, false);

    // The cut lengths use the BMP layout: the file header ends at byte 14 and a 40-byte info
    // header at byte 54. The header fields changed below sit at 14 (header size), 18 (width), 22
    // (height), 28 (bit count) and 30 (compression).
    const std::vector<std::pair<std::string, bmp::Bytes>> cases = {
        {"empty", {}},
        {"magic only", bmp::Bytes(good.begin(), good.begin() + 2)},
        {"file header only", bmp::Bytes(good.begin(), good.begin() + 14)},
        {"cut in the info header", bmp::Bytes(good.begin(), good.begin() + 30)},
        {"headers only", bmp::Bytes(good.begin(), good.begin() + 54)},
        {"one byte short", bmp::Bytes(good.begin(), good.end() - 1)},
        {"cut in the palette", bmp::Bytes(palettised.begin(), palettised.begin() + 70)},
        {"run-length data cut short", bmp::Bytes(runs.begin(), runs.end() - 6)},
        {"noise", noise},
        {"noise after the magic", noiseWithMagic},
        {"width 0", header([&](bmp::Bytes& b) { put32(b, 18, 0); })},
        {"height 0", header([&](bmp::Bytes& b) { put32(b, 22, 0); })},
        {"negative width", header([&](bmp::Bytes& b) { put32(b, 18, 0xFFFFFFFB); })},
        {"height -2^31", header([&](bmp::Bytes& b) { put32(b, 22, 0x80000000); })},
        {"100000 pixels wide", header([&](bmp::Bytes& b) { put32(b, 18, 100000); })},
        {"20000 x 20000", header([&](bmp::Bytes& b) {
             // 20000 x 20000 is 400 million pixels, 1.6 GB at 4 bytes each.
             put32(b, 18, 20000);
             put32(b, 22, 20000);
         })},
        {"7 bits per pixel", header([&](bmp::Bytes& b) { b[28] = 7; })},
        {"run-length 24 bits", header([&](bmp::Bytes& b) { put32(b, 30, bmp::RLE8); })},
        {"unknown compression", header([&](bmp::Bytes& b) { put32(b, 30, 9); })},
        {"header size 41", header([&](bmp::Bytes& b) { put32(b, 14, 41); })},
        {"pixels outside the palette", bmp::Write(shortPalette)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // DeleteObject on a null handle only returns false, as a later test shows, so the cleanup
        // is harmless when loading fails.
        HGDIOBJ bitmap = LoadBytes(bytes);
        EXPECT_EQ(bitmap, nullptr);
        EXPECT_STRNE(GetLastImageLoadError(), "");
        DeleteObject(bitmap);
    }
}

TEST(GdiBitmap, MissingFileAndUnsupportedRequestsGiveNoBitmap) {
    EXPECT_EQ(LoadImageA(nullptr, "no/such/map.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    EXPECT_STRNE(GetLastImageLoadError(), "");
    EXPECT_EQ(LoadImageA(nullptr, nullptr, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);

    std::string path = TempPath("request");
    ASSERT_TRUE(bmp::Save(path, bmp::Write(Direct(24, COLOURS, false))));
    // A size other than 0, 0 is refused, and so is any image type but IMAGE_BITMAP.
    EXPECT_EQ(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 10, 10, LR_LOADFROMFILE), nullptr);
    EXPECT_EQ(LoadImageA(nullptr, path.c_str(), 1, 0, 0, LR_LOADFROMFILE), nullptr);
    HGDIOBJ bitmap = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    EXPECT_NE(bitmap, nullptr);
    // The same file loads once the request is a plain one, and a success clears the error text.
    EXPECT_STREQ(GetLastImageLoadError(), "");
    DeleteObject(bitmap);
    std::remove(path.c_str());
}

TEST(GdiBitmap, GetPixelIsInvalidOutsideTheBitmapOrWithoutOne) {
    HDC dc = CreateCompatibleDC(nullptr);
    // A fresh context has no bitmap selected, so even (0, 0) reads as invalid.
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);

    HGDIOBJ bitmap = LoadBytes(bmp::Write(Direct(24, COLOURS, false)));
    ASSERT_NE(bitmap, nullptr);
    // SelectObject returns the object that was selected before, and for a fresh context this is
    // not null.
    HGDIOBJ empty = SelectObject(dc, bitmap);
    EXPECT_NE(empty, nullptr);
    // Black reads as 0, which is not CLR_INVALID, so an empty result and a dark pixel cannot be
    // confused.
    EXPECT_EQ(GetPixel(dc, 0, 0), 0u); // pure black reads 0
    EXPECT_EQ(GetPixel(dc, WIDTH - 1, HEIGHT - 1), ToColorref(COLOURS.back()));
    // The extreme coordinates check that the bounds test cannot overflow.
    const POINT outside[] = {{-1, 0},         {0, -1},        {WIDTH, 0},    {0, HEIGHT},
                             {WIDTH, HEIGHT}, {INT32_MIN, 0}, {0, INT32_MAX}};
    for (POINT point : outside) {
        SCOPED_TRACE(testing::Message() << point.x << ", " << point.y);
        EXPECT_EQ(GetPixel(dc, point.x, point.y), CLR_INVALID);
    }

    // Putting the earlier object back leaves no bitmap selected.
    EXPECT_EQ(SelectObject(dc, empty), bitmap);
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    EXPECT_EQ(SelectObject(dc, bitmap), empty);

    // Deleting the selected bitmap takes it out of the context.
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_EQ(SelectObject(dc, bitmap), nullptr);

    // The same holds for a deleted context.
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    EXPECT_FALSE(DeleteDC(dc));
}

TEST(GdiBitmap, HandlesOfOneKindAreRefusedWhereAnotherIsExpected) {
    HDC dc = CreateCompatibleDC(nullptr);
    int local = 0;
    // A context, or a pointer to some other memory, is refused where a bitmap is expected, and the
    // reverse is refused too.
    EXPECT_EQ(SelectObject(dc, dc), nullptr);
    EXPECT_EQ(SelectObject(dc, &local), nullptr);
    EXPECT_EQ(SelectObject(reinterpret_cast<HDC>(&local), dc), nullptr);
    EXPECT_FALSE(DeleteObject(dc));
    EXPECT_FALSE(DeleteObject(&local));
    EXPECT_FALSE(DeleteObject(nullptr));
    BITMAP bmp{};
    EXPECT_EQ(GetObjectA(dc, sizeof(bmp), &bmp), 0);
    EXPECT_TRUE(DeleteDC(dc));
}

TEST(GdiBitmap, GetObjectCopiesNoMoreThanAsked) {
    HGDIOBJ bitmap = LoadBytes(bmp::Write(Direct(24, COLOURS, false)));
    ASSERT_NE(bitmap, nullptr);
    // With no buffer the call returns the full size of the record.
    EXPECT_EQ(GetObjectA(bitmap, 0, nullptr), static_cast<int>(sizeof(BITMAP)));

    // The program asks for 24 bytes; whatever lies beyond them stays untouched.
    unsigned char buffer[sizeof(BITMAP) + 8];
    std::memset(buffer, 0xEE, sizeof(buffer));
    EXPECT_EQ(GetObjectA(bitmap, 24, buffer), 24);
    for (size_t i = 24; i < sizeof(buffer); i++) {
        ASSERT_EQ(buffer[i], 0xEE) << "byte " << i;
    }
    BITMAP bmp;
    std::memcpy(&bmp, buffer, 24);
    EXPECT_EQ(bmp.bmType, 0);
    EXPECT_EQ(bmp.bmWidth, WIDTH);
    EXPECT_EQ(bmp.bmHeight, HEIGHT);
    // A loaded bitmap holds 32 bits per pixel even when the file is 24-bit, so each row is 5 * 4 =
    // 20 bytes.
    EXPECT_EQ(bmp.bmWidthBytes, WIDTH * 4);
    EXPECT_EQ(bmp.bmBitsPixel, 32);

    // A larger buffer gets the whole record and nothing more.
    std::memset(buffer, 0xEE, sizeof(buffer));
    EXPECT_EQ(GetObjectA(bitmap, sizeof(buffer), buffer), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(buffer[sizeof(BITMAP)], 0xEE);
    // A negative buffer size copies nothing and returns 0.
    EXPECT_EQ(GetObjectA(bitmap, -1, buffer), 0);
    DeleteObject(bitmap);
}

TEST(GdiBitmap, DibSectionRowsFollowTheSignOfTheHeight) {
    for (LONG height : {-2, 2}) {
        SCOPED_TRACE(height);
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 3, height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        // bits starts as a non-null value, so the test can tell that the call overwrote it.
        void* bits = reinterpret_cast<void*>(1);
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP section = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(section, nullptr);
        ASSERT_NE(bits, nullptr);
        SelectObject(dc, section);
        auto* pixels = static_cast<DWORD*>(bits);
        EXPECT_EQ(GetPixel(dc, 2, 1), 0u); // starts black
        // Little-endian, 0x00112233 means red 0x11, green 0x22 and blue 0x33. With height -2 the
        // first row in memory is y = 0; with height 2 it is the bottom row, y = 1.
        pixels[0] = 0x00112233;            // first row in memory
        COLORREF value = RGB(0x11, 0x22, 0x33);
        EXPECT_EQ(GetPixel(dc, 0, height < 0 ? 0 : 1), value);
        EXPECT_EQ(GetPixel(dc, 0, height < 0 ? 1 : 0), 0u);
        BITMAP bmp{};
        ASSERT_EQ(GetObjectA(section, sizeof(bmp), &bmp), static_cast<int>(sizeof(bmp)));
        EXPECT_EQ(bmp.bmBits, bits);
        // The height is reported as positive whichever order the rows are stored in.
        EXPECT_EQ(bmp.bmHeight, 2);
        DeleteDC(dc);
        DeleteObject(section);
    }
}

TEST(GdiBitmap, DibSectionRefusesWhatItCannotHold) {
    auto make = [](auto change) {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, -4, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        // The base request, 4 x -4 at 32 bpp with plain compression, is valid; each case changes
        // one field, and a refusal must also set bits to null.
        change(info.bmiHeader);
        void* bits = reinterpret_cast<void*>(1);
        HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        EXPECT_EQ(bits, nullptr);
        return section;
    };
    EXPECT_EQ(make([](BITMAPINFOHEADER& h) { h.biBitCount = 24; }), nullptr);
    EXPECT_EQ(make([](BITMAPINFOHEADER& h) { h.biCompression = 3; }), nullptr);
    EXPECT_EQ(make([](BITMAPINFOHEADER& h) { h.biWidth = 0; }), nullptr);
    EXPECT_EQ(make([](BITMAPINFOHEADER& h) { h.biHeight = INT32_MIN; }), nullptr);
    EXPECT_EQ(make([](BITMAPINFOHEADER& h) { h.biWidth = 100000; }), nullptr);
    EXPECT_EQ(make([](BITMAPINFOHEADER& h) { h.biSize = 12; }), nullptr);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, -4, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    // A null pointer for bits is also refused, even though the header is valid.
    EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
}

// GetPixel remembers its last lookup; reads that alternate between contexts,
// and selections between reads, must still see each context's own bitmap.
TEST(GdiBitmap, GetPixelFollowsEachContextAndEverySelection) {
    auto section = [](DWORD colour) {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, -2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        EXPECT_NE(bitmap, nullptr);
        if (bits != nullptr) {
            std::fill_n(static_cast<DWORD*>(bits), 4, colour);
        }
        return bitmap;
    };
    HBITMAP red = section(0x00FF0000);
    HBITMAP blue = section(0x000000FF);
    HDC first = CreateCompatibleDC(nullptr);
    HDC second = CreateCompatibleDC(nullptr);
    SelectObject(first, red);
    SelectObject(second, blue);
    // The reads are repeated, so a remembered lookup is used across the two contexts as well.
    for (int round = 0; round < 2; round++) {
        EXPECT_EQ(GetPixel(first, 1, 1), RGB(0xFF, 0, 0));
        EXPECT_EQ(GetPixel(second, 1, 1), RGB(0, 0, 0xFF));
    }
    SelectObject(first, blue);
    EXPECT_EQ(GetPixel(first, 0, 0), RGB(0, 0, 0xFF));
    SelectObject(first, red);
    EXPECT_EQ(GetPixel(first, 0, 0), RGB(0xFF, 0, 0));
    DeleteObject(red);
    // Deleting red takes it out of first, while second keeps blue.
    EXPECT_EQ(GetPixel(first, 0, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(second, 0, 0), RGB(0, 0, 0xFF));
    DeleteDC(first);
    DeleteDC(second);
    DeleteObject(blue);
}

// Run-length streams that step outside the picture. Pixels past the end of a
// row or above the top row are dropped (the next row is untouched), and
// pixels the stream never reaches are palette entry 0, here not black.
TEST(GdiBitmap, RunLengthStreamsLeavingThePictureAreClipped) {
    // Entry 0 is not black, so a skipped pixel cannot be mistaken for memory left at zero.
    const std::vector<uint32_t> palette = {0x123456, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF};
    constexpr uint32_t S = 0; // skipped: entry 0
    struct Case {
        std::string name;
        uint16_t bitCount;
        bmp::Bytes stream;
        std::vector<uint32_t> indices; // top-down
    };
    const std::vector<Case> cases = {
        {"run past the row end",
         8,
         {2, 1, 0, 0, 12, 2, 0, 0, 0, 1},
         {S, S, S, S, S, 2, 2, 2, 2, 2, 1, 1, S, S, S}},
        {"absolute run past the row end",
         8,
         {0, 0, 0, 7, 3, 3, 3, 3, 3, 4, 4, 0, 0, 1},
         {S, S, S, S, S, 3, 3, 3, 3, 3, S, S, S, S, S}},
        {"RLE4 run past the row end",
         4,
         {9, 0x34, 0, 0, 1, 0x10, 0, 1},
         {S, S, S, S, S, 1, S, S, S, S, 3, 4, 3, 4, 3}},
        {"delta past the right edge, then above the top",
         8,
         {1, 4, 0, 2, 9, 0, 2, 3, 0, 2, 200, 5, 4, 3, 0, 1},
         {S, S, S, S, S, S, S, S, S, S, 4, S, S, S, S}},
        {"delta skips pixels inside the picture",
         8,
         {1, 2, 0, 2, 2, 1, 1, 3, 0, 1},
         {S, S, S, S, S, S, S, S, 3, S, 2, S, S, S, S}},
        {"end of line past the last row",
         8,
         {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 5, 2, 0, 0, 0, 1},
         {S, S, S, S, S, S, S, S, S, S, 1, S, S, S, S}},
    };
    // DecodeBmp works on the bytes directly, which avoids the temporary file and exposes the
    // decoded pixels.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        bmp::Layout layout;
        layout.width = WIDTH;
        layout.height = HEIGHT;
        layout.bitCount = test.bitCount;
        layout.compression = test.bitCount == 8 ? bmp::RLE8 : bmp::RLE4;
        layout.palette = palette;
        layout.pixels = test.stream;
        bmp::Bytes file = bmp::Write(layout);
        DecodedBmp decoded;
        std::string error;
        ASSERT_TRUE(DecodeBmp(file.data(), file.size(), decoded, error)) << error;
        ASSERT_EQ(decoded.width, WIDTH);
        ASSERT_EQ(decoded.height, HEIGHT);
        // decoded.pixels is top-down 0x00RRGGBB, the same form Lookup gives.
        EXPECT_EQ(decoded.pixels, Lookup(test.indices, palette));
    }
}

// Files whose pixels cannot be given a colour, or whose data is not all there,
// are refused with a reason and no pixels.
TEST(GdiBitmap, HostileIndicesAndStreamsAreRefused) {
    // Three entries, so any index from 3 upward has no colour.
    const std::vector<uint32_t> palette = {0x000000, 0xFFFFFF, 0xFF0000};
    auto runs = [&](uint16_t bitCount, bmp::Bytes stream) {
        bmp::Layout layout;
        layout.width = WIDTH;
        layout.height = HEIGHT;
        layout.bitCount = bitCount;
        layout.compression = bitCount == 8 ? bmp::RLE8 : bmp::RLE4;
        layout.palette = palette;
        layout.pixels = std::move(stream);
        return bmp::Write(layout);
    };
    // An 8-bit file that asks for the whole palette but stores three entries
    // before its pixels: index 3 would take its colour from the pixel data.
    bmp::Layout shortPalette =
        Palettised(8, {0, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, palette, false);
    bmp::Bytes cutPalette = bmp::Write(shortPalette);
    // Byte 46 is the colours-used field, where 0 means 2^bitCount entries, 256 here; only three
    // are stored before the pixels.
    cutPalette[46] = 0; // colours used: all 256
    // Pixel data said to start inside the info header.
    bmp::Bytes early = bmp::Write(Direct(24, COLOURS, false));
    // Byte 10 holds the offset of the pixel data; 40 is less than the 54 bytes of headers.
    early[10] = 40;

    const std::vector<std::pair<std::string, bmp::Bytes>> cases = {
        {"RLE8 run of an index past the palette", runs(8, {2, 3, 0, 1})},
        {"RLE8 absolute index past the palette", runs(8, {0, 3, 1, 2, 9, 0, 0, 1})},
        {"RLE4 run of an index past the palette", runs(4, {2, 0x13, 0, 1})},
        {"index past the palette, clipped run", runs(8, {5, 0, 4, 7, 0, 1})},
        {"stream ends after the last row without its end", runs(8, {0, 0, 0, 0, 0, 0})},
        {"absolute run without its pad byte", runs(8, {0, 3, 1, 2, 1})},
        {"delta cut short", runs(8, {0, 2, 1})},
        {"empty palette leaves skipped pixels no colour",
         [&] {
             bmp::Layout layout;
             layout.width = WIDTH;
             layout.height = HEIGHT;
             layout.bitCount = 8;
             layout.compression = bmp::RLE8;
             layout.pixels = {0, 1};
             bmp::Bytes bytes = bmp::Write(layout);
             // Without the change the file declares no palette; with one colour declared, the
             // reader would look for an entry the file does not hold.
             bytes[46] = 1; // one colour, which the file does not hold
             return bytes;
         }()},
        {"palette cut short by the pixel data", cutPalette},
        {"pixel data inside the header", early},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        DecodedBmp decoded;
        std::string error;
        EXPECT_FALSE(DecodeBmp(bytes.data(), bytes.size(), decoded, error));
        EXPECT_NE(error, "");
        // A refused file leaves no pixels behind, as well as giving an error text.
        EXPECT_TRUE(decoded.pixels.empty());
    }
}
