// The node pool: every search node is made once, at construction, and only
// circulates between FreeList, OpenList and ClosedList afterwards.

#include "platform/huge_pages.h"
#include "search/grid_search.h"
#include "search/sample_parameters.h"

GridSearch::GridSearch() {
    PrepareSampleParameters();
    OpenList.reserve(NODE_POOL_SIZE);
    ClosedList.reserve(NODE_POOL_SIZE);
    FreeList.reserve(NODE_POOL_SIZE);
    packedNodes_.resize(NODE_POOL_SIZE);
    CurrentNode = nullptr;
    StartNode = nullptr;
    StraightLineFound = false;
    // Default-initialised, as nodes are: the search writes every field.
    nodeStore_.reset(new SearchNode[NODE_POOL_SIZE]);
    for (LoopI = 0; LoopI < NODE_POOL_SIZE; LoopI++) {
        FreeList.push_back(&nodeStore_[LoopI]);
    }
    // Every search walks these blocks all over (platform/huge_pages.h).
    AdviseHugePages(Cells, sizeof Cells);
    AdviseHugePages(nodeStore_.get(), NODE_POOL_SIZE * sizeof(SearchNode));
    AdviseHugePages(packedNodes_.data(), packedNodes_.size() * sizeof(uint64_t));
    for (const std::vector<SearchNode*>* list : {&OpenList, &ClosedList, &FreeList}) {
        AdviseHugePages(list->data(), list->capacity() * sizeof(SearchNode*));
    }
    FastOpenList.AdviseHugePages();
}

GridSearch::~GridSearch() = default;

void GridSearch::RecycleNodes() {
    // Closed nodes go back last-expanded first, so the next search makes its
    // nodes in the memory order this one expanded them. Which node is handed
    // out when is invisible in any result, but in the plain order every other
    // search walks the pool against its layout and takes three times as long
    // on a full pool (6 ms instead of 2 at cell size 1).
    FreeList.insert(FreeList.end(), ClosedList.rbegin(), ClosedList.rend());
    ClosedList.clear();
    FreeList.insert(FreeList.end(), OpenList.begin(), OpenList.end());
    OpenList.clear();
    FastOpenList.Clear();
}
