#pragma once
// The search object put into the state of its last search part-way through:
// the cells reached by the first expansions marked visited and no path yet,
// for frames that show a search growing (brassel-cli animate, the page's
// replay). Finished puts the finished state back.

#include <cstdint>

#include "search/expansion_trace.h"
#include "search/grid_search.h"

class ReplayState {
  public:
    explicit ReplayState(const ExpansionTrace& trace);

    // The state after the first `steps` expansions. Steps only grow.
    void Growing(uint32_t steps);
    // The state the search left: every reached cell marked, its path back.
    void Finished();

  private:
    static void ClearVisited();

    const ExpansionTrace& trace_;
    PathPoint path_[PATH_CAPACITY];
    bool growing_ = false;
    size_t marked_ = 0;
};
