#include "search/replay_state.h"

#include <algorithm>

#include "globals/settings.h"

ReplayState::ReplayState(const ExpansionTrace& trace) : trace_(trace) {
    std::copy(std::begin(Search.PathPoints), std::end(Search.PathPoints), path_);
}

void ReplayState::Growing(uint32_t steps) {
    if (!growing_) {
        growing_ = true;
        ClearVisited();
        // An end entry at the front (and the two the filter looks ahead to)
        // hides the path.
        for (uint32_t i = 0; i < 3; i++) {
            Search.PathPoints[i].x = 0;
        }
    }
    for (; marked_ < trace_.created.size() && trace_.created[marked_].step <= steps; marked_++) {
        Search.Cells[trace_.created[marked_].x][trace_.created[marked_].y] |= CELL_VISITED;
    }
}

void ReplayState::Finished() {
    if (growing_) {
        Growing(uint32_t(trace_.steps.size()));
    }
    std::copy(std::begin(path_), std::end(path_), Search.PathPoints);
}

void ReplayState::ClearVisited() {
    for (uint32_t x = 0; x < ActiveColumns(CellSize); x++) {
        for (uint32_t y = 0; y < ActiveRows(CellSize); y++) {
            Search.Cells[x][y] &= ~CELL_VISITED;
        }
    }
}
