/*
 * Measures and draws the overlay's text boxes. Text widths and the line height come from
 * OverlayFont's glyph rectangles, which are fractions of its atlas scaled back to pixels. Boxes
 * are drawn as untextured ScreenVertex fans and line lists on D3DDevice. FitOverlayText uses the
 * width measure to cut text before it is drawn. Without a font, the measures return 0 and text
 * draws nothing.
 */
#include "render/overlay_box.h"

#include "globals/platform_objects.h"
#include "render/render.h"
#include "render/screen_vertex.h"
#include "render/text_font.h"

ScreenVertex OverlayVertex(float x, float y, DWORD colour) {
    return ScreenVertex{x, y, 1.0f, 1.0f, colour, 0.0f, 0.0f};
}

float OverlayTextWidth(const std::string& text) {
    if (OverlayFont == nullptr || OverlayFont->AtlasWidth == 0) {
        return 0.0f;
    }
    const TextFont& font = *OverlayFont;
    float width = 0.0f;
    for (const char character : text) {
        // Characters below FIRST_GLYPH and 127 have no glyph and add no width. Bytes above 127
        // turn negative as signed char and are skipped too.
        const auto c = static_cast<signed char>(character);
        if (c < static_cast<signed char>(FIRST_GLYPH) || c == 127) {
            continue;
        }
        const float* rect = font.GlyphRects[c - FIRST_GLYPH];
        // Rect coordinates are atlas fractions: a glyph from 0.1 to 0.125 on a 256-wide atlas at
        // scale 1 is 0.025 * 256 = 6.4 pixels wide.
        width += (rect[2] - rect[0]) * static_cast<float>(font.AtlasWidth) / font.AtlasScale;
    }
    return width;
}

float OverlayLineHeight() {
    if (OverlayFont == nullptr || OverlayFont->AtlasHeight == 0) {
        return 0.0f;
    }
    const TextFont& font = *OverlayFont;
    // Every line's height is taken from the first glyph's rectangle.
    return (font.GlyphRects[0][3] - font.GlyphRects[0][1]) * static_cast<float>(font.AtlasHeight) /
           font.AtlasScale;
}

void DrawOverlayBox(float left, float top, float right, float bottom, DWORD fill,
                    DWORD edgeColour) {
    // Clockwise on screen as a fan, so the default culling keeps both triangles.
    ScreenVertex quad[4] = {OverlayVertex(left, top, fill), OverlayVertex(right, top, fill),
                            OverlayVertex(right, bottom, fill), OverlayVertex(left, bottom, fill)};
    D3DDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(ScreenVertex));
    // The edge on the box's outermost pixels: the fill covers the pixels
    // whose centres lie from left to right - 1 and top to bottom - 1.
    const float x1 = left;
    const float y1 = top;
    const float x2 = right - 1.0f;
    const float y2 = bottom - 1.0f;
    ScreenVertex edge[8] = {OverlayVertex(x1, y1, edgeColour), OverlayVertex(x2, y1, edgeColour),
                            OverlayVertex(x2, y1, edgeColour), OverlayVertex(x2, y2, edgeColour),
                            OverlayVertex(x2, y2, edgeColour), OverlayVertex(x1, y2, edgeColour),
                            OverlayVertex(x1, y2, edgeColour), OverlayVertex(x1, y1, edgeColour)};
    D3DDevice->DrawPrimitiveUP(D3DPT_LINELIST, 4, edge, sizeof(ScreenVertex));
}

void DrawOverlayText(float x, float y, DWORD colour, const std::string& text) {
    if (OverlayFont != nullptr) {
        OverlayFont->DrawString(x, y, colour, text.c_str());
    }
}

std::string FitOverlayText(const std::string& text, float width) {
    if (OverlayTextWidth(text) <= width) {
        return text;
    }
    std::string cut = text;
    // Drops one byte at a time and remeasures with the ellipsis until the text fits. If even "..."
    // alone is too wide, the result is just "...".
    while (!cut.empty() && OverlayTextWidth(cut + "...") > width) {
        cut.pop_back();
    }
    return cut + "...";
}
