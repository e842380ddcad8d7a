#include "search/replay_state.h"

#include <utility>

ReplayState::ReplayState(GridSearch& search, ExpansionTrace trace)
    : search_(search), trace_(std::move(trace)), path_(search.PathPoints) {}

void ReplayState::Growing(uint32_t steps) {
    if (!growing_) {
        growing_ = true;
        ClearVisited();
        // An end entry at the front (and the two the filter looks ahead to)
        // hides the path.
        for (size_t i = 0; i < 3 && i < search_.PathPoints.size(); i++) {
            search_.PathPoints[i].x = 0;
        }
    }
    for (; marked_ < trace_.created.size() && trace_.created[marked_].step <= steps; marked_++) {
        const CreatedCell& cell = trace_.created[marked_];
        search_.SetCell(cell.x, cell.y, search_.Cell(cell.x, cell.y) | CELL_VISITED);
    }
}

void ReplayState::Finished() {
    if (growing_) {
        Growing(uint32_t(trace_.steps.size()));
    }
    search_.PathPoints = path_;
}

void ReplayState::ClearVisited() {
    for (uint32_t x = 0; x < search_.RegionColumns(); x++) {
        for (uint32_t y = 0; y < search_.RegionRows(); y++) {
            search_.SetCell(x, y, search_.Cell(x, y) & ~CELL_VISITED);
        }
    }
}
