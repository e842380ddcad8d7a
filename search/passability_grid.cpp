/*
 * Checks sizes before anything changes, then fills the framed byte grid: Resize blocks every byte,
 * frame included, and the cells inside are written row by row.
 */
#include "search/passability_grid.h"

bool PassabilityGrid::FitsSize(uint32_t width, uint32_t height) {
    return width >= 1 && height >= 1 && width <= PASSABILITY_MAX_SIDE &&
           height <= PASSABILITY_MAX_SIDE && uint64_t(width) * height <= PASSABILITY_MAX_CELLS;
}

bool PassabilityGrid::Assign(uint32_t width, uint32_t height, const std::vector<uint8_t>& blocked) {
    // Both checks come before Build, so a wrong flag count leaves the grid as it was.
    if (!FitsSize(width, height) || blocked.size() != size_t(width) * height) {
        return false;
    }
    return Build(width, height,
                 [&](uint32_t x, uint32_t y) { return blocked[size_t(y) * width + x] != 0; });
}

void PassabilityGrid::SetBlocked(uint32_t x, uint32_t y, bool blocked) {
    if (Contains(x, y)) {
        Bytes[Index(x, y)] = blocked ? 1 : 0;
    }
}

void PassabilityGrid::Resize(uint32_t width, uint32_t height) {
    Columns = width;
    Rows = height;
    // (width + 2) x (height + 2) bytes, all 1: a 3 x 2 grid gives 5 x 4 = 20 bytes, and the outer
    // ring stays blocked.
    Bytes.assign(size_t(width + 2) * (height + 2), 1);
}
