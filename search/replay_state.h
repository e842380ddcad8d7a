#pragma once
// A search engine put into the state of its last search part-way through:
// the cells reached by the first expansions marked visited and no path yet,
// for frames that show a search growing (brassel-cli animate, the page's
// replay). Finished puts the finished state back.

#include <cstdint>
#include <vector>

#include "search/expansion_trace.h"
#include "search/grid_search.h"

class ReplayState {
  public:
    // Keeps its own copy of the trace; the search must outlive the replay.
    ReplayState(GridSearch& search, ExpansionTrace trace);

    // The state after the first `steps` expansions. Steps only grow.
    void Growing(uint32_t steps);
    // The state the search left: every reached cell marked, its path back.
    void Finished();

  private:
    void ClearVisited();

    GridSearch& search_;
    ExpansionTrace trace_;
    std::vector<PathPoint> path_;
    bool growing_ = false;
    size_t marked_ = 0;
};
