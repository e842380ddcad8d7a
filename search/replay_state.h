#pragma once
// A search engine put into the state of its last search part-way through:
// the cells reached by the first expansions marked visited and no path yet,
// for frames that show a search growing (brassel-cli animate, the
// workbench's replay). Finished puts the finished state back.
//
// The state keeps what it needs by value (the expansion order and the path);
// the engine is passed to each call, so nothing here can outlive it.

#include <cstdint>
#include <vector>

#include "search/expansion_trace.h"
#include "search/grid_search.h"

class ReplayState {
  public:
    // The replay of the search that trace was read from; search is that
    // engine, whose path is kept to be put back.
    ReplayState(const GridSearch& search, ExpansionTrace trace);

    // The number of expansions of the search.
    uint32_t Expansions() const { return uint32_t(trace_.steps.size()); }

    // The state after the first `steps` expansions, forwards or backwards;
    // at every expansion the finished state, path included.
    void Show(GridSearch& search, uint32_t steps);
    // The state after the first `steps` expansions, forwards only.
    void Growing(GridSearch& search, uint32_t steps);
    // The state the search left: every reached cell marked, its path back.
    void Finished(GridSearch& search);

  private:
    void ClearVisited(GridSearch& search);
    void HidePath(GridSearch& search);

    ExpansionTrace trace_;
    std::vector<PathPoint> path_;
    bool growing_ = false;
    size_t marked_ = 0;
};
