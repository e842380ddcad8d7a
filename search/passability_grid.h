#pragma once
// Which cells of a map may be entered, laid out for the benchmark-rules
// searches (rules_search.h): one byte per cell, 0 free and 1 blocked, row by
// row, inside a frame of blocked cells one cell wide. A search tests a
// neighbour by reading the byte at its index, with no bounds check: the frame
// stops every step that would leave the map.
//
// Cells are (x, y), x the column and y the row, (0, 0) the top-left cell, as
// in the grid map files. Inside the searches a cell is its index into the
// framed array, Index(x, y); the neighbours of index i are i - 1, i + 1,
// i - Stride() and i + Stride() and their combinations.

#include <cstddef>
#include <cstdint>
#include <vector>

// The largest grid: each side at most 65535 cells (a coordinate fits 16
// bits), and at most 2^24 cells in all.
constexpr uint32_t PASSABILITY_MAX_SIDE = 65535;
constexpr uint32_t PASSABILITY_MAX_CELLS = 1u << 24;

class PassabilityGrid {
  public:
    // An empty grid, 0 x 0: every cell is outside it.
    PassabilityGrid() = default;

    // True when width x height is a grid this type holds: both sides at least
    // 1 and at most PASSABILITY_MAX_SIDE, at most PASSABILITY_MAX_CELLS cells.
    static bool FitsSize(uint32_t width, uint32_t height);

    // Makes the grid from blocked flags given row by row (width x height of
    // them; nonzero is blocked). False, and the grid left as it was, when the
    // size does not fit or the flags are not width x height.
    bool Assign(uint32_t width, uint32_t height, const std::vector<uint8_t>& blocked);

    // The same from a function bool(uint32_t x, uint32_t y) that says whether
    // a cell is blocked; it is called once per cell, row by row.
    template <class BlockedFunction>
    bool Build(uint32_t width, uint32_t height, BlockedFunction blocked) {
        if (!FitsSize(width, height)) {
            return false;
        }
        Resize(width, height);
        for (uint32_t y = 0; y < height; y++) {
            uint8_t* row = &Bytes[Index(0, y)];
            for (uint32_t x = 0; x < width; x++) {
                row[x] = blocked(x, y) ? 1 : 0;
            }
        }
        return true;
    }

    uint32_t Width() const { return Columns; }
    uint32_t Height() const { return Rows; }
    // Bytes from one row to the next: the width and the frame on both sides.
    uint32_t Stride() const { return Columns + 2; }
    // Bytes of the framed array, frame included: the size of any per-cell
    // array a search indexes by Index.
    uint32_t FramedSize() const { return uint32_t(Bytes.size()); }

    bool Contains(uint32_t x, uint32_t y) const { return x < Columns && y < Rows; }
    // True for a blocked cell and for every cell outside the grid.
    bool Blocked(uint32_t x, uint32_t y) const { return !Contains(x, y) || Bytes[Index(x, y)]; }
    // Blocks or frees one cell of the grid; a cell outside it is ignored.
    void SetBlocked(uint32_t x, uint32_t y, bool blocked);

    uint32_t Index(uint32_t x, uint32_t y) const { return (y + 1) * Stride() + x + 1; }
    uint32_t X(uint32_t index) const { return index % Stride() - 1; }
    uint32_t Y(uint32_t index) const { return index / Stride() - 1; }
    // The framed bytes, FramedSize() of them: 1 for blocked, frame included.
    const uint8_t* Cells() const { return Bytes.data(); }

  private:
    // Every byte blocked at the new size; Assign and Build then free the
    // cells inside.
    void Resize(uint32_t width, uint32_t height);

    uint32_t Columns = 0;
    uint32_t Rows = 0;
    std::vector<uint8_t> Bytes;
};
