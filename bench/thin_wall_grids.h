#pragma once
// Synthetic grids of 1-cell walls at cell size 1 (800 x 600 cells), the hard
// case of the straight-line check: a ray crosses a thin wall at one or two
// samples, so a sparse first pass over the samples misses it. Each grid comes
// with its query.
//
//   stripes   vertical walls every 4 columns, each with one gap at a random row
//   ring      a closed ring around a goal in a far corner: no path, and no
//             node ever sees the goal, so every check is a miss
//   diamond   a diamond (diagonal walls, which diagonal steps and rays can
//             slip through) around a goal in the middle, one gap
//   spiral    a square spiral of walls 4 cells apart wound around the goal
//   segments  random short segments, straight and diagonal, over open ground

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>

#include "search/grid_search.h"

enum class ThinWall { Stripes, Ring, Diamond, Spiral, Segments };

constexpr ThinWall THIN_WALLS[] = {ThinWall::Stripes, ThinWall::Ring, ThinWall::Diamond,
                                   ThinWall::Spiral, ThinWall::Segments};

struct ThinWallQuery {
    uint32_t startX, startY, goalX, goalY;
};

inline const char* ThinWallName(ThinWall grid) {
    switch (grid) {
    case ThinWall::Stripes:
        return "stripes";
    case ThinWall::Ring:
        return "ring";
    case ThinWall::Diamond:
        return "diamond";
    case ThinWall::Spiral:
        return "spiral";
    case ThinWall::Segments:
        return "segments";
    }
    return "";
}

// Clears the grid, draws the walls and returns the query.
inline ThinWallQuery DrawThinWalls(GridSearch& search, ThinWall grid) {
    for (uint32_t x = 0; x < GRID_COLUMNS; x++) {
        for (uint32_t y = 0; y < GRID_ROWS; y++) {
            search.SetCell(x, y, 0);
        }
    }
    auto block = [&](int32_t x, int32_t y) {
        if (x >= 0 && y >= 0 && x < int32_t(GRID_COLUMNS) && y < int32_t(GRID_ROWS)) {
            search.SetCell(x, y, CELL_BLOCKED);
        }
    };
    std::mt19937 rng(13);
    switch (grid) {
    case ThinWall::Stripes:
        for (int32_t x = 8; x < 792; x += 4) {
            const int32_t gap = 1 + int32_t(rng() % (GRID_ROWS - 2));
            for (int32_t y = 1; y < int32_t(GRID_ROWS); y++) {
                if (y != gap) {
                    block(x, y);
                }
            }
        }
        return {4, 300, 796, 300};
    case ThinWall::Ring: {
        const int32_t gx = 760, gy = 560, r = 30;
        for (int32_t dx = -r - 2; dx <= r + 2; dx++) {
            for (int32_t dy = -r - 2; dy <= r + 2; dy++) {
                // The cells outside the disc that touch it, even at a
                // corner: one cell thick, and closed to diagonal steps.
                auto inside = [&](int32_t a, int32_t b) { return a * a + b * b <= r * r; };
                bool touches = false;
                for (int32_t ex = -1; ex <= 1; ex++) {
                    for (int32_t ey = -1; ey <= 1; ey++) {
                        touches = touches || inside(dx + ex, dy + ey);
                    }
                }
                if (!inside(dx, dy) && touches) {
                    block(gx + dx, gy + dy);
                }
            }
        }
        return {40, 40, 760, 560};
    }
    case ThinWall::Diamond: {
        const int32_t gx = 400, gy = 300, r = 120;
        for (int32_t i = 0; i < r; i++) {
            block(gx + r - i, gy + i);
            block(gx - i, gy + r - i);
            block(gx - r + i, gy - i);
            if (i != r / 2) {
                block(gx + i, gy - r + i);
            }
        }
        return {20, 20, 400, 300};
    }
    case ThinWall::Spiral: {
        // Legs of growing length around the goal, turning right each time.
        int32_t x = 400, y = 300;
        const int32_t stepX[] = {1, 0, -1, 0};
        const int32_t stepY[] = {0, 1, 0, -1};
        int32_t length = 4;
        for (int32_t leg = 0; leg < 280; leg++) {
            for (int32_t i = 0; i < length; i++) {
                x += stepX[leg % 4];
                y += stepY[leg % 4];
                block(x, y);
            }
            if (leg % 2 == 1) {
                length += 4;
            }
        }
        search.SetCell(398, 298, 0);
        return {20, 20, 398, 298};
    }
    case ThinWall::Segments:
        for (int32_t n = 0; n < 6000; n++) {
            const int32_t x = int32_t(rng() % GRID_COLUMNS);
            const int32_t y = int32_t(rng() % GRID_ROWS);
            const int32_t length = 3 + int32_t(rng() % 10);
            const int32_t dir = int32_t(rng() % 4);
            const int32_t sx[] = {1, 0, 1, 1};
            const int32_t sy[] = {0, 1, 1, -1};
            for (int32_t i = 0; i < length; i++) {
                block(x + sx[dir] * i, y + sy[dir] * i);
            }
        }
        search.SetCell(10, 10, 0);
        search.SetCell(790, 590, 0);
        return {10, 10, 790, 590};
    }
    return {};
}
