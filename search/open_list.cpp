// The open list of the search: OpenList itself, and the bucket queue beside it
// that picks the next node (bucket_queue.cpp) unless the search runs the plain
// reference scan. Pushing and taking run for every node: they are inline, in
// bucket_queue.h.

#include "search/grid_search.h"

void GridSearch::BeginOpenList(uint32_t goalX, uint32_t goalY) {
    // The largest estimate on the grid is the one from a corner of the storage.
    const uint64_t a = goalX > columns_ - 1 - goalX ? goalX : columns_ - 1 - goalX;
    const uint64_t b = goalY > rows_ - 1 - goalY ? goalY : rows_ - 1 - goalY;
    const uint64_t longer = a > b ? a : b;
    const uint64_t shorter = a > b ? b : a;
    const uint64_t largestH = (STRAIGHT_COST * longer + shorter) * Options.weight;
    FastOpenList.Begin(static_cast<uint64_t>(DIAGONAL_COST) * capacity_ + largestH);
}
