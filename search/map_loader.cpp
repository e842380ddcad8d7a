// Map loading: a map bitmap becomes the occupancy grid at a cell size, each
// cell classified by its top-left pixel alone (only exact black is free
// ground). The bitmap stays selected into MapDC for whoever makes the map's
// picture from the same decode.

#include <cstdio>

#include "platform/gdi.h"
#include "platform/message_text.h"
#include "search/grid_search.h"

namespace {

// Why a map file gave no bitmap: the loader's own reason (the file's open
// included), so the message speaks of the file that was read.
std::string UnreadableMapReason() {
    std::string reason = GetLastImageLoadError();
    return reason.empty() ? "not a readable bitmap" : reason;
}

} // namespace

bool GridSearch::IsPixelSet(int32_t x, int32_t y) {
    return GetPixel(MapDC, x, y) != 0;
}

void GridSearch::ReleaseMap() {
    if (MapDC != nullptr) {
        DeleteDC(MapDC);
        MapDC = nullptr;
    }
    if (MapBitmap != nullptr) {
        DeleteObject(MapBitmap);
        MapBitmap = nullptr;
    }
}

void GridSearch::LoadMap(std::string fileName, uint32_t cellSize) {
    std::string reason;
    if (!LoadMapQuietly(fileName, cellSize, reason)) {
        // The name may be a dropped file's: one line, whatever it holds.
        std::fprintf(stderr, "brassel: cannot load map %s: %s; every cell is blocked\n",
                     EscapeControlBytes(fileName).c_str(), reason.c_str());
    }
}

bool GridSearch::LoadMapQuietly(const std::string& fileName, uint32_t cellSize,
                                std::string& reason) {
    reason.clear();
    // Nothing uses the earlier load's objects once a new load replaces them.
    ReleaseMap();

    MapDC = CreateCompatibleDC(nullptr);
    MapBitmap = static_cast<HBITMAP>(
        LoadImageA(nullptr, fileName.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    if (MapBitmap != nullptr) {
        SelectObject(MapDC, MapBitmap);
    } else {
        // With no bitmap selected every pixel reads as invalid, which is not
        // black, so the classification below blocks every cell.
        reason = UnreadableMapReason();
    }

    SetActiveRegion(ActiveColumns(cellSize), ActiveRows(cellSize));
    const uint32_t columns = regionColumns_;
    const uint32_t rows = regionRows_;
    for (uint32_t i = 0; i < columns; i++) {
        for (uint32_t j = 0; j < rows; j++) {
            SetBlocked(
                i, j,
                IsPixelSet(static_cast<int32_t>(i * cellSize), static_cast<int32_t>(j * cellSize)));
        }
    }
    return MapBitmap != nullptr;
}
