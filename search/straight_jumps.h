#pragma once
// The straight scans of jump point search, answered from a table instead of
// by stepping: for every cell and each of the four straight directions, how
// many steps ahead the first cell lies that stops a scan, and whether that
// cell is a jump point or blocked.
//
// A straight scan stops at a blocked cell, or at a free cell with a forced
// neighbour: a cell beside it free while the cell beside the one before it
// is blocked (no corner cutting, so the free side cell and the diagonal past
// it can be reached optimally only through this cell). Both depend on the
// line and its two neighbouring lines alone, so an edit of one cell changes
// the table in three rows and three columns, which Update redoes.
//
// jps spends most of its time in these scans, half of them from every cell a
// diagonal scan steps onto; with the table each is one read.

#include <cstdint>
#include <vector>

#include "search/passability_grid.h"

class StraightJumps {
  public:
    // The straight directions, in the order of jps's scan directions:
    // up (0, -1), down (0, 1), left (-1, 0), right (1, 0).
    static constexpr uint32_t UP = 0;
    static constexpr uint32_t DOWN = 1;
    static constexpr uint32_t LEFT = 2;
    static constexpr uint32_t RIGHT = 3;

    // Makes the table for every cell of grid.
    void Build(const PassabilityGrid& grid);
    // Redoes what an edit of cell (x, y) of grid, already made, can change.
    void Update(const PassabilityGrid& grid, uint32_t x, uint32_t y);

    // The scan from the free cell at (framed) index along direction, with
    // the goal goalSteps ahead on this line (~0u when it is not ahead on
    // it): the steps to the jump point it finds (the goal, or a cell with a
    // forced neighbour), or 0 when a blocked cell comes first. walked is set
    // to the number of free cells the scan stepped onto.
    uint32_t Scan(uint32_t index, uint32_t direction, uint32_t goalSteps, uint32_t& walked) const {
        uint32_t done = 0;
        for (;;) {
            const uint16_t entry = Table[size_t(index) * 4 + direction];
            const uint32_t steps = entry & STEPS;
            if (steps == FAR) {
                // No stop within FAR_STEPS: go on from the cell that far on.
                if (goalSteps <= done + FAR_STEPS) {
                    walked = goalSteps;
                    return goalSteps;
                }
                done += FAR_STEPS;
                index = uint32_t(int64_t(index) + int64_t(FAR_STEPS) * Delta[direction]);
                continue;
            }
            const uint32_t total = done + steps;
            const bool jump = (entry & JUMP) != 0;
            if (goalSteps <= total) {
                walked = goalSteps;
                return goalSteps;
            }
            walked = jump ? total : total - 1;
            return jump ? total : 0;
        }
    }

  private:
    // An entry: the steps to the stopping cell in the low 15 bits, and
    // whether that cell is a jump point (not blocked) in the top bit. Lines
    // longer than the low bits count hold FAR where no stop lies within
    // FAR_STEPS.
    static constexpr uint16_t JUMP = 0x8000;
    static constexpr uint16_t STEPS = 0x7FFF;
    static constexpr uint16_t FAR = 0x7FFF;
    static constexpr uint32_t FAR_STEPS = FAR - 1;

    // Fills direction's entries of the count cells of a line, first at
    // index first and each step cells on, for a scan that moves by step;
    // side is the index difference to the neighbouring lines.
    void FillLine(const uint8_t* cells, uint32_t first, uint32_t count, int32_t step, int32_t side,
                  uint32_t direction);
    void FillRow(const PassabilityGrid& grid, uint32_t y);
    void FillColumn(const PassabilityGrid& grid, uint32_t x);

    std::vector<uint16_t> Table; // four entries per framed cell index
    int32_t Delta[4] = {};       // index difference of one step, per direction
};
