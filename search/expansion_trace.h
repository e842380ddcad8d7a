#pragma once
// The order in which the last search grew, read back from the search object
// after it has run: ClosedList holds the expanded nodes in expansion order,
// and every node made (closed or still open) knows its parent, which was
// expanded in the step that made it. The search itself records nothing, so
// a search nobody traces pays nothing for the trace.

#include <cstdint>
#include <vector>

#include "search/grid_search.h"

struct TraceStep {
    uint32_t step; // 1 for the first expansion (the start node), then one more per expansion
    const SearchNode* node;
    // Nodes on the open list right after this one was taken from it, before
    // its neighbours were added.
    uint32_t open;
};

// A cell the search reached and the expansion step that reached it: 0 for the
// start, else the step of its parent's expansion.
struct CreatedCell {
    uint32_t x;
    uint32_t y;
    uint32_t step;
};

struct ExpansionTrace {
    std::vector<TraceStep> steps;
    // Every node made, in the order of the steps that made them.
    std::vector<CreatedCell> created;
};

// The trace of the last FindPath of search. A refused search expanded nothing
// (its lists are the previous search's), so its trace is empty.
ExpansionTrace TraceLastSearch(const GridSearch& search);
