#include <gtest/gtest.h>

#include <algorithm>

#include "app/headless_run.h"
#include "search/expansion_trace.h"
#include "search/grid_search.h"

namespace {

// The search every run below makes: on the first shipped map at cell size
// 10, from pixel (160, 220) to pixel (620, 440).
constexpr uint32_t START_X = 16;
constexpr uint32_t START_Y = 22;
constexpr uint32_t GOAL_X = 62;
constexpr uint32_t GOAL_Y = 44;
constexpr uint32_t VISITED_CENTRE = 0xFF6428;

std::vector<ScriptedEvent> SearchEvents() {
    return {{WM_MOUSEMOVE, 0, MAKELPARAM(160, 220)},
            {WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(160, 220)},
            {WM_MOUSEMOVE, 0, MAKELPARAM(620, 440)}};
}

ScriptedEvent Key(WPARAM key) {
    return {WM_KEYDOWN, key, 1};
}

PresentedFrame RunScript(std::vector<ScriptedEvent> events) {
    PresentedFrame frame;
    EXPECT_EQ(RunWorkbenchHeadless(events, frame), 0);
    EXPECT_EQ(frame.pixels.size(), size_t(800 * 600));
    return frame;
}

// The cells drawn with the visited mark: the centres of the plus signs.
size_t VisitedMarks(const PresentedFrame& frame) {
    return size_t(std::count(frame.pixels.begin(), frame.pixels.end(), VISITED_CENTRE));
}

// The cells the first `expansions` expansions of the same search reached,
// counting only those the panel, three lines taller in a replay, leaves in
// sight.
size_t ReachedCells(uint32_t expansions) {
    GridSearch engine;
    std::string reason;
    EXPECT_TRUE(engine.LoadMapQuietly("images/hittest0.bmp", 10, reason)) << reason;
    engine.FindPath(SearchQuery{START_X, START_Y, GOAL_X, GOAL_Y, {}});
    const ExpansionTrace trace = TraceLastSearch(engine);
    size_t reached = 0;
    for (const CreatedCell& cell : trace.created) {
        const bool underPanel = cell.x * 10 < 130 && cell.y * 10 < 185;
        reached += cell.step <= expansions && !underPanel ? 1 : 0;
    }
    engine.ReleaseMap();
    return reached;
}

// Pixels that differ between two frames outside the digits of the search
// time, which change from run to run.
size_t DifferingPixels(const PresentedFrame& a, const PresentedFrame& b) {
    size_t differing = 0;
    for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); i++) {
        const size_t x = i % 800;
        const size_t y = i / 800;
        const bool timeDigits = y < 18 && x >= 50 && x < 128;
        differing += !timeDigits && a.pixels[i] != b.pixels[i] ? 1 : 0;
    }
    return differing;
}

} // namespace

TEST(Replay, PausedAtTheStartThenEachPeriodShowsOneMoreExpansion) {
    std::vector<ScriptedEvent> events = SearchEvents();
    events.push_back({WM_KEYDOWN, VK_F5, 1});
    const size_t live = VisitedMarks(RunScript(events));
    events.push_back(Key('R'));
    events.push_back(Key(VK_SPACE));
    const size_t atStart = VisitedMarks(RunScript(events));
    EXPECT_LT(atStart, live);
    EXPECT_EQ(atStart, ReachedCells(0));

    uint32_t stepped = 0;
    for (uint32_t k : {1u, 7u, 40u}) {
        SCOPED_TRACE(k);
        for (; stepped < k; stepped++) {
            events.push_back(Key(VK_OEM_PERIOD));
        }
        const size_t shown = VisitedMarks(RunScript(events));
        EXPECT_EQ(shown, ReachedCells(k));
        EXPECT_LT(shown, live);
    }
    // Comma steps back.
    events.push_back(Key(VK_OEM_COMMA));
    EXPECT_EQ(VisitedMarks(RunScript(events)), ReachedCells(39));
}

TEST(Replay, RAgainGivesTheLiveFrameBackAndTheClockIsTheFrames) {
    std::vector<ScriptedEvent> events = SearchEvents();
    const PresentedFrame live = RunScript(events);
    // Played for some frames with the visited layer off (the replay shows
    // it all the same), then ended.
    events.push_back(Key('R'));
    for (int i = 0; i < 10; i++) {
        events.push_back({WM_MOUSEMOVE, 0, MAKELPARAM(620, 440)});
    }
    const PresentedFrame playing = RunScript(events);
    EXPECT_GT(VisitedMarks(playing), 0u);
    EXPECT_EQ(DifferingPixels(playing, RunScript(events)), 0u);
    events.push_back(Key('R'));
    EXPECT_EQ(DifferingPixels(RunScript(events), live), 0u);
}
