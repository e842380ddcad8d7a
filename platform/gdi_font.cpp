// Fonts and text of the graphics stand-in: the backend finds the file of the
// face a name asks for (internal/font_lookup.h), and stb_truetype renders
// anti-aliased glyphs from it into the selected bitmap. Every backend draws
// text with this one rasteriser, so a frame is the same pixels everywhere.

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/internal/font_lookup.h"
#include "platform/internal/gdi_objects.h"

namespace {

// An em of this many pixels stands in for a font height of 0.
constexpr int64_t DEFAULT_EM_PIXELS = 12;
// Larger ems (or cells) are drawn at this em: glyphs bigger than any bitmap we
// accept would only cost time.
constexpr int64_t MAX_EM_PIXELS = 1024;

// The whole file of a font, or nothing when it cannot be read. Font files
// are a few hundred kilobytes; anything beyond this is not one.
constexpr long MAX_FONT_FILE_BYTES = 64L << 20;

std::vector<unsigned char> ReadFontFile(const std::string& path) {
    std::vector<unsigned char> bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return bytes;
    }
    if (std::fseek(file, 0, SEEK_END) == 0) {
        long size = std::ftell(file);
        if (size > 0 && size <= MAX_FONT_FILE_BYTES && std::fseek(file, 0, SEEK_SET) == 0) {
            bytes.resize(static_cast<size_t>(size));
            if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
                bytes.clear();
            }
        }
    }
    std::fclose(file);
    return bytes;
}

// Big-endian reads inside the file; 0 past its end.
uint32_t ReadU16(const std::vector<unsigned char>& bytes, size_t at) {
    return at + 2 <= bytes.size() ? (uint32_t{bytes[at]} << 8) | bytes[at + 1] : 0;
}
uint32_t ReadU32(const std::vector<unsigned char>& bytes, size_t at) {
    return (ReadU16(bytes, at) << 16) | ReadU16(bytes, at + 2);
}

// Where a table of the face starting at faceOffset lies in the file, or 0
// when the face has no such table (or a table that runs past the file).
size_t FindTable(const std::vector<unsigned char>& bytes, size_t faceOffset, const char* tag,
                 size_t minimumLength) {
    const uint32_t wanted = (uint32_t(uint8_t(tag[0])) << 24) | (uint32_t(uint8_t(tag[1])) << 16) |
                            (uint32_t(uint8_t(tag[2])) << 8) | uint32_t(uint8_t(tag[3]));
    const uint32_t tables = ReadU16(bytes, faceOffset + 4);
    for (uint32_t i = 0; i < tables; i++) {
        const size_t record = faceOffset + 12 + size_t{i} * 16;
        if (ReadU32(bytes, record) != wanted) {
            continue;
        }
        const size_t offset = ReadU32(bytes, record + 8);
        const size_t length = ReadU32(bytes, record + 12);
        return length >= minimumLength && offset + minimumLength <= bytes.size() ? offset : 0;
    }
    return 0;
}

// Pixel value (0x00RRGGBB) of a colour 0x00BBGGRR.
DWORD PixelOf(COLORREF colour) {
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

// Mixes text over background by coverage 0..255, rounding to nearest.
DWORD Blend(DWORD background, DWORD text, unsigned coverage) {
    DWORD mixed = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        unsigned back = (background >> shift) & 0xFF;
        unsigned front = (text >> shift) & 0xFF;
        unsigned channel = (back * (255 - coverage) + front * coverage + 127) / 255;
        mixed |= static_cast<DWORD>(channel) << shift;
    }
    return mixed;
}

void FillRect(GdiBitmap& bitmap, int64_t left, int64_t top, int64_t right, int64_t bottom,
              DWORD pixel) {
    left = std::max<int64_t>(left, 0);
    top = std::max<int64_t>(top, 0);
    right = std::min<int64_t>(right, bitmap.width);
    bottom = std::min<int64_t>(bottom, bitmap.height);
    for (int64_t y = top; y < bottom; y++) {
        DWORD* row = bitmap.Row(static_cast<LONG>(y));
        std::fill(row + left, row + std::max(left, right), pixel);
    }
}

} // namespace

struct GdiFont {
    std::vector<unsigned char> file;
    stbtt_fontinfo face{};
    float scale = 0.0f; // pixels per font unit
    int ascent = 0;     // pixels above the baseline, rounded up
    int descent = 0;    // pixels below the baseline, rounded up

    // The advance of one character in whole pixels; 0 when it has no glyph.
    int64_t Advance(unsigned char character) const {
        if (stbtt_FindGlyphIndex(&face, character) == 0) {
            return 0;
        }
        int advance = 0;
        int bearing = 0;
        stbtt_GetCodepointHMetrics(&face, character, &advance, &bearing);
        return std::lround(static_cast<float>(advance) * scale);
    }

    int64_t TextWidth(const char* text, size_t count) const {
        int64_t width = 0;
        for (size_t i = 0; i < count; i++) {
            width += Advance(static_cast<unsigned char>(text[i]));
        }
        return width;
    }
};

namespace {

// Opens the face and sizes it: a negative height is the em in pixels, a
// positive one the cell height, which the em is scaled to fit.
std::shared_ptr<GdiFont> OpenFont(const FontFile& source, int height) {
    auto font = std::make_shared<GdiFont>();
    font->file = ReadFontFile(source.path);
    if (font->file.empty()) {
        return nullptr;
    }
    const int faceOffset = stbtt_GetFontOffsetForIndex(font->file.data(), source.index);
    if (faceOffset < 0 || static_cast<size_t>(faceOffset) + 12 > font->file.size() ||
        stbtt_InitFont(&font->face, font->file.data(), faceOffset) == 0) {
        return nullptr;
    }
    const std::vector<unsigned char>& bytes = font->file;
    const size_t head = FindTable(bytes, static_cast<size_t>(faceOffset), "head", 54);
    const int64_t units = head != 0 ? ReadU16(bytes, head + 18) : 0;
    if (units == 0) {
        return nullptr;
    }
    // A cell spans the OS/2 table's usWinAscent above the baseline and
    // usWinDescent below it, where the face has that table: the extent meant
    // to hold every glyph. Otherwise the horizontal header's ascender and
    // descender.
    int hheaAscent = 0;
    int hheaDescent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&font->face, &hheaAscent, &hheaDescent, &lineGap);
    int64_t unitsAscent = hheaAscent;
    int64_t unitsDescent = -static_cast<int64_t>(hheaDescent);
    const size_t os2 = FindTable(bytes, static_cast<size_t>(faceOffset), "OS/2", 78);
    if (os2 != 0 && ReadU16(bytes, os2 + 74) + ReadU16(bytes, os2 + 76) > 0) {
        unitsAscent = ReadU16(bytes, os2 + 74);
        unitsDescent = ReadU16(bytes, os2 + 76);
    }
    int64_t unitsCell = std::max<int64_t>(unitsAscent + unitsDescent, 1);
    unitsAscent = std::clamp<int64_t>(unitsAscent, 0, unitsCell);
    unitsDescent = std::max<int64_t>(unitsDescent, 0);
    // The em in 1/64 pixels. A positive height fixes the cell: the em is
    // scaled to it and the ascent rounded, the descent takes the rest. Other
    // heights fix the em, and ascent and descent are rounded up so every
    // glyph fits its cell.
    int64_t em64 = DEFAULT_EM_PIXELS * 64;
    bool cellGiven = height > 0 && height <= MAX_EM_PIXELS;
    if (cellGiven) {
        em64 = (int64_t{height} * 64 * units + unitsCell / 2) / unitsCell;
    } else if (height != 0) {
        em64 = std::abs(int64_t{height}) * 64;
    }
    em64 = std::clamp<int64_t>(em64, 64, MAX_EM_PIXELS * 64);
    font->scale = static_cast<float>(static_cast<double>(em64) / 64.0 / static_cast<double>(units));
    if (cellGiven) {
        font->ascent = static_cast<int>((height * unitsAscent + unitsCell / 2) / unitsCell);
        font->descent = height - font->ascent;
    } else {
        int64_t scale = units * 64;
        font->ascent = static_cast<int>((unitsAscent * em64 + scale - 1) / scale);
        font->descent = static_cast<int>((unitsDescent * em64 + scale - 1) / scale);
    }
    return font;
}

struct TextTarget {
    GdiDeviceContext* context = nullptr;
    GdiFont* font = nullptr;
};

bool FindTextTarget(HDC dc, TextTarget& target) {
    target.context = FindGdiDeviceContext(dc);
    if (target.context == nullptr) {
        return false;
    }
    target.font = FindGdiFont(target.context->font);
    return target.font != nullptr;
}

// Renders one character and blends it with its top-left pixel at (left, top).
void DrawGlyph(GdiBitmap& bitmap, const GdiFont& font, unsigned char character, int64_t left,
               int64_t top, int width, int height, DWORD textPixel) {
    std::vector<unsigned char> coverage(static_cast<size_t>(width) * height);
    stbtt_MakeCodepointBitmap(&font.face, coverage.data(), width, height, width, font.scale,
                              font.scale, character);
    for (int64_t row = 0; row < height; row++) {
        int64_t y = top + row;
        if (y < 0 || y >= bitmap.height) {
            continue;
        }
        const unsigned char* line = coverage.data() + row * width;
        DWORD* target = bitmap.Row(static_cast<LONG>(y));
        for (int64_t column = 0; column < width; column++) {
            int64_t x = left + column;
            if (x < 0 || x >= bitmap.width || line[column] == 0) {
                continue;
            }
            target[x] = Blend(target[x], textPixel, line[column]);
        }
    }
}

} // namespace

HFONT CreateFontA(int height, int, int, int, int weight, DWORD italic, DWORD, DWORD, DWORD, DWORD,
                  DWORD, DWORD, DWORD, LPCSTR faceName) {
    const char* family = faceName != nullptr && faceName[0] != '\0' ? faceName : "sans-serif";
    FontFile file;
    std::shared_ptr<GdiFont> font;
    if (FindFontFile(family, weight, italic != 0, file)) {
        font = OpenFont(file, height);
    }
    // A name the lookup resolves to an unusable file still gets a font.
    if (font == nullptr && FindFontFile("sans-serif", weight, italic != 0, file)) {
        font = OpenFont(file, height);
    }
    if (font == nullptr) {
        return nullptr;
    }
    return static_cast<HFONT>(AddGdiFont(std::move(font)));
}

namespace {

// Sets one of a device context's colours and returns the one before.
COLORREF SetContextColour(HDC dc, COLORREF GdiDeviceContext::*which, COLORREF colour) {
    GdiDeviceContext* context = FindGdiDeviceContext(dc);
    if (context == nullptr) {
        return CLR_INVALID;
    }
    COLORREF previous = context->*which;
    context->*which = colour & 0x00FFFFFF;
    return previous;
}

} // namespace

COLORREF SetTextColor(HDC dc, COLORREF colour) {
    return SetContextColour(dc, &GdiDeviceContext::textColor, colour);
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
    return SetContextColour(dc, &GdiDeviceContext::backgroundColor, colour);
}

UINT SetTextAlign(HDC dc, UINT align) {
    GdiDeviceContext* context = FindGdiDeviceContext(dc);
    if (context == nullptr || align != (TA_TOP | TA_LEFT)) {
        return GDI_ERROR;
    }
    UINT previous = context->textAlign;
    context->textAlign = align;
    return previous;
}

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, SIZE* size) {
    TextTarget target;
    if (size == nullptr || count < 0 || (text == nullptr && count > 0) ||
        !FindTextTarget(dc, target)) {
        return FALSE;
    }
    int64_t width = target.font->TextWidth(text, static_cast<size_t>(count));
    size->cx = static_cast<LONG>(std::min<int64_t>(width, INT32_MAX));
    size->cy = target.font->ascent + target.font->descent;
    return TRUE;
}

BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                 const INT* dx) {
    TextTarget target;
    if (dx != nullptr || (text == nullptr && count > 0) || !FindTextTarget(dc, target)) {
        return FALSE;
    }
    GdiBitmap* bitmap = FindGdiBitmap(target.context->bitmap);
    if (bitmap == nullptr) {
        return FALSE;
    }
    GdiFont& font = *target.font;
    DWORD background = PixelOf(target.context->backgroundColor);
    DWORD foreground = PixelOf(target.context->textColor);
    if ((options & ETO_OPAQUE) != 0) {
        if (rect != nullptr) {
            FillRect(*bitmap, rect->left, rect->top, rect->right, rect->bottom, background);
        }
        int64_t width = font.TextWidth(text, count);
        FillRect(*bitmap, x, y, int64_t{x} + width, int64_t{y} + font.ascent + font.descent,
                 background);
    }
    int64_t pen = x;
    int64_t baseline = int64_t{y} + font.ascent;
    for (UINT i = 0; i < count; i++) {
        unsigned char character = static_cast<unsigned char>(text[i]);
        if (stbtt_FindGlyphIndex(&font.face, character) == 0) {
            continue;
        }
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;
        int y1 = 0;
        stbtt_GetCodepointBitmapBox(&font.face, character, font.scale, font.scale, &x0, &y0, &x1,
                                    &y1);
        if (x1 > x0 && y1 > y0) {
            DrawGlyph(*bitmap, font, character, pen + x0, baseline + y0, x1 - x0, y1 - y0,
                      foreground);
        }
        pen += font.Advance(character);
    }
    return TRUE;
}
