#pragma once
// Edits of the workbench's map: a cell painted as a wall or erased to free
// ground changes the map picture (the bitmap and the picture the frame
// copies) and the grid exactly as a reload of the changed picture would.
// Every edit keeps the pixels it replaced, so it can be put back.

#include <cstdint>
#include <vector>

#include "platform/gdi.h"

// A painted wall's one colour in the picture; erased cells are pure black,
// the only free colour.
constexpr COLORREF WALL_COLOUR = RGB(176, 176, 176);

// The pixels one edit replaced: area, row by row, as GetPixel gave them.
struct PixelPatch {
    RECT area = {};
    std::vector<COLORREF> before;
};

// Makes cell (x, y) of the active region, at CellSize, a wall (blocked) or
// free ground: its square of pixels, clipped to the picture, is filled with
// WALL_COLOUR or black, the picture is brought up to date, and the cell is
// classified again. False, with nothing changed, when the cell is outside
// the active region, already so, or has no pixel in the picture (a cell the
// picture does not reach is blocked whatever is drawn).
bool EditMapCell(uint32_t x, uint32_t y, bool blocked, PixelPatch& undo);

// Puts the pixels of an edit back, brings the picture up to date and
// classifies again every cell of the active region whose pixel (its
// top-left one) lies in the patch. The cell size may have changed since.
void RestorePixels(const PixelPatch& patch);
