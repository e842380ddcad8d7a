#include <gtest/gtest.h>

#include "search/expansion_trace.h"
#include "search/grid_search.h"
#include "search/replay_state.h"

namespace {

// An open 30 x 20 grid with a wall across the middle, searched round it.
void SearchRoundAWall(GridSearch& search) {
    search.SetActiveRegion(30, 20);
    for (uint32_t y = 0; y < 16; y++) {
        search.SetBlocked(15, y, true);
    }
    search.FindPath(SearchQuery{3, 3, 26, 3, {}});
    ASSERT_EQ(search.Outcome, SearchOutcome::FOUND);
}

std::vector<uint32_t> Words(const GridSearch& search) {
    std::vector<uint32_t> words;
    for (uint32_t x = 0; x < search.Columns(); x++) {
        for (uint32_t y = 0; y < search.Rows(); y++) {
            words.push_back(search.Cell(x, y));
        }
    }
    return words;
}

} // namespace

TEST(ReplayState, ShowGoesBackAndForthAsAFreshReplayGrowsAndTheEndIsTheSearch) {
    GridSearch search(30, 20, 1000);
    SearchRoundAWall(search);
    const std::vector<uint32_t> finished = Words(search);
    const std::vector<PathPoint> path = search.PathPoints;
    ReplayState replay(search, TraceLastSearch(search));
    const uint32_t n = replay.Expansions();
    ASSERT_GT(n, 20u);

    // Each k also shown by a replay that grows once from nothing, on another
    // engine whose search is done again and then replaced by another search:
    // the state keeps what it needs itself.
    const std::vector<uint32_t> shown = {n, 5u, 0u, 17u, n - 1, 3u, n};
    GridSearch other(30, 20, 1000);
    SearchRoundAWall(other);
    const std::vector<ReplayState> fresh(shown.size(), ReplayState(other, TraceLastSearch(other)));
    other.FindPath(SearchQuery{1, 1, 2, 2, {}});

    for (size_t i = 0; i < shown.size(); i++) {
        const uint32_t k = shown[i];
        SCOPED_TRACE(k);
        replay.Show(search, k);
        ReplayState once = fresh[i];
        once.Show(other, k);
        EXPECT_EQ(Words(search), Words(other));
        EXPECT_EQ(search.PathPoints[0].x, other.PathPoints[0].x);
        // The path shows only once the search is whole.
        EXPECT_EQ(search.PathPoints[0].x != 0, k == n);
    }
    EXPECT_EQ(Words(search), finished);
    EXPECT_EQ(search.PathPoints[1].x, path[1].x);
}
