/*
 * Paints or restores the pixels of one map cell and keeps three things in step: the bitmap in
 * Search.MapDC, the frame's MapSurface copy and the blocked flags of Search's cells. EditMapCell
 * saves the old pixels into a PixelPatch before painting, and RestorePixels writes a patch back.
 * Both then refresh the surface and reclassify the changed rectangle.
 */
#include "render/map_edit.h"

#include <algorithm>

#include "globals/platform_objects.h"
#include "globals/settings.h"
#include "render/map_picture.h"
#include "render/map_surface.h"
#include "render/workbench_search.h"

namespace {

// The picture's size; 0 x 0 when no map picture is loaded.
SIZE PictureSize() {
    BITMAP info{};
    // No bitmap or a failed query gives 0 x 0, which leaves every edit area empty.
    if (Search.MapBitmap == nullptr || GetObjectA(Search.MapBitmap, sizeof info, &info) <= 0) {
        return SIZE{0, 0};
    }
    return SIZE{info.bmWidth, info.bmHeight};
}

// Classifies again the cells of the active region whose top-left pixel lies
// in area, as the map load does.
void ClassifyCells(const RECT& area) {
    const LONG size = static_cast<LONG>(CellSize);
    // Rounding up starts at the first cell whose top-left pixel is inside the area: CellSize 8 and
    // left 9 give (9 + 7) / 8 = 2.
    const LONG firstX = (area.left + size - 1) / size;
    const LONG firstY = (area.top + size - 1) / size;
    const LONG endX =
        std::min<LONG>((area.right + size - 1) / size, static_cast<LONG>(Search.RegionColumns()));
    const LONG endY =
        std::min<LONG>((area.bottom + size - 1) / size, static_cast<LONG>(Search.RegionRows()));
    for (LONG i = firstX; i < endX; i++) {
        for (LONG j = firstY; j < endY; j++) {
            Search.SetBlocked(uint32_t(i), uint32_t(j), Search.IsPixelSet(i * size, j * size));
        }
    }
}

// The frame's copy of the picture follows the bitmap.
void UpdatePicture(const RECT& area) {
    UpdateImageSurface(MapSurface, Search.MapDC, area, DisplayMode.Format);
}

} // namespace

bool EditMapCell(uint32_t x, uint32_t y, bool blocked, PixelPatch& undo) {
    const SIZE picture = PictureSize();
    // A cell already in the asked state is refused, so no patch is recorded for it.
    if (x >= Search.RegionColumns() || y >= Search.RegionRows() ||
        Search.IsBlocked(x, y) == blocked) {
        return false;
    }
    const LONG size = static_cast<LONG>(CellSize);
    // Right and bottom are clipped to the picture, so a cell hanging over its edge is painted only
    // where pixels exist.
    const RECT area = {static_cast<LONG>(x) * size, static_cast<LONG>(y) * size,
                       std::min<LONG>((static_cast<LONG>(x) + 1) * size, picture.cx),
                       std::min<LONG>((static_cast<LONG>(y) + 1) * size, picture.cy)};
    if (area.left >= area.right || area.top >= area.bottom) {
        return false;
    }
    undo.area = area;
    undo.before.clear();
    undo.before.reserve(size_t(area.right - area.left) * size_t(area.bottom - area.top));
    const COLORREF colour = blocked ? WALL_COLOUR : RGB(0, 0, 0);
    // Row-major order; RestorePixels replays undo.before in the same order.
    for (LONG py = area.top; py < area.bottom; py++) {
        for (LONG px = area.left; px < area.right; px++) {
            undo.before.push_back(GetPixel(Search.MapDC, px, py));
            SetPixel(Search.MapDC, px, py, colour);
        }
    }
    UpdatePicture(area);
    ClassifyCells(area);
    return true;
}

void RestorePixels(const PixelPatch& patch) {
    const RECT& area = patch.area;
    size_t k = 0;
    for (LONG py = area.top; py < area.bottom; py++) {
        for (LONG px = area.left; px < area.right && k < patch.before.size(); px++, k++) {
            SetPixel(Search.MapDC, px, py, patch.before[k]);
        }
    }
    UpdatePicture(area);
    ClassifyCells(area);
}
