#include "search/straight_jumps.h"

void StraightJumps::Build(const PassabilityGrid& grid) {
    const int32_t stride = int32_t(grid.Stride());
    Delta[UP] = -stride;
    Delta[DOWN] = stride;
    Delta[LEFT] = -1;
    Delta[RIGHT] = 1;
    Table.assign(size_t(grid.FramedSize()) * 4, 0);
    for (uint32_t y = 0; y < grid.Height(); y++) {
        FillRow(grid, y);
    }
    for (uint32_t x = 0; x < grid.Width(); x++) {
        FillColumn(grid, x);
    }
}

void StraightJumps::Update(const PassabilityGrid& grid, uint32_t x, uint32_t y) {
    if (!grid.Contains(x, y)) {
        return;
    }
    // The cell's own line, and the lines on both sides, whose forced
    // neighbours it decides.
    for (uint32_t row = y == 0 ? 0 : y - 1; row <= y + 1 && row < grid.Height(); row++) {
        FillRow(grid, row);
    }
    for (uint32_t column = x == 0 ? 0 : x - 1; column <= x + 1 && column < grid.Width(); column++) {
        FillColumn(grid, column);
    }
}

void StraightJumps::FillRow(const PassabilityGrid& grid, uint32_t y) {
    const uint32_t stride = grid.Stride();
    const uint32_t first = grid.Index(0, y);
    const uint32_t last = grid.Index(grid.Width() - 1, y);
    FillLine(grid.Cells(), last, grid.Width(), -1, int32_t(stride), RIGHT);
    FillLine(grid.Cells(), first, grid.Width(), 1, int32_t(stride), LEFT);
}

void StraightJumps::FillColumn(const PassabilityGrid& grid, uint32_t x) {
    const int32_t stride = int32_t(grid.Stride());
    const uint32_t first = grid.Index(x, 0);
    const uint32_t last = grid.Index(x, grid.Height() - 1);
    FillLine(grid.Cells(), last, grid.Height(), -stride, 1, DOWN);
    FillLine(grid.Cells(), first, grid.Height(), stride, 1, UP);
}

void StraightJumps::FillLine(const uint8_t* cells, uint32_t first, uint32_t count, int32_t step,
                             int32_t side, uint32_t direction) {
    // The cells are visited against the scan's direction, so that each
    // cell's count follows from the one ahead of it: the scan moves by
    // -step. The frame around the grid is blocked, so the cell ahead of the
    // line's last cell exists and stops every scan.
    const int32_t ahead = -step;
    uint32_t steps = 0; // from the current cell to the stop; unbounded
    bool jump = false;
    for (uint32_t k = 0; k < count; k++) {
        const uint32_t at = uint32_t(int64_t(first) + int64_t(k) * step);
        const uint32_t next = uint32_t(int64_t(at) + ahead);
        const bool blocked = cells[next] != 0;
        const bool forced =
            (cells[next - uint32_t(side)] == 0 && cells[at - uint32_t(side)] != 0) ||
            (cells[next + uint32_t(side)] == 0 && cells[at + uint32_t(side)] != 0);
        if (blocked || forced) {
            steps = 1;
            jump = !blocked;
        } else {
            steps++;
        }
        Table[size_t(at) * 4 + direction] =
            steps >= FAR ? FAR : uint16_t(steps | (jump ? JUMP : 0));
    }
}
