#include "search/replay_state.h"

#include <utility>

ReplayState::ReplayState(const GridSearch& search, ExpansionTrace trace)
    : trace_(std::move(trace)), path_(search.PathPoints) {}

void ReplayState::HidePath(GridSearch& search) {
    search.PathPoints = path_;
    // An end entry at the front (and the two the filter looks ahead to)
    // hides the path.
    for (size_t i = 0; i < 3 && i < search.PathPoints.size(); i++) {
        search.PathPoints[i].x = 0;
    }
}

void ReplayState::Growing(GridSearch& search, uint32_t steps) {
    if (!growing_) {
        growing_ = true;
        ClearVisited(search);
        marked_ = 0;
        HidePath(search);
    }
    for (; marked_ < trace_.created.size() && trace_.created[marked_].step <= steps; marked_++) {
        const CreatedCell& cell = trace_.created[marked_];
        search.SetCell(cell.x, cell.y, search.Cell(cell.x, cell.y) | CELL_VISITED);
    }
}

void ReplayState::Show(GridSearch& search, uint32_t steps) {
    // Going back starts again from the first expansion.
    if (growing_ && marked_ > 0 && trace_.created[marked_ - 1].step > steps) {
        growing_ = false;
    }
    if (steps >= Expansions()) {
        Finished(search);
        return;
    }
    if (growing_ && search.PathPoints.size() > 0 && search.PathPoints[0].x != 0) {
        // Back from the finished state: the path goes again.
        HidePath(search);
    }
    Growing(search, steps);
}

void ReplayState::Finished(GridSearch& search) {
    Growing(search, Expansions());
    search.PathPoints = path_;
}

void ReplayState::ClearVisited(GridSearch& search) {
    for (uint32_t x = 0; x < search.RegionColumns(); x++) {
        for (uint32_t y = 0; y < search.RegionRows(); y++) {
            search.SetCell(x, y, search.Cell(x, y) & ~CELL_VISITED);
        }
    }
}
