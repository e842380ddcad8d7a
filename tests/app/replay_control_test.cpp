#include <gtest/gtest.h>

#include "app/replay_control.h"

TEST(ReplayControl, StartsAtARateThatShowsTheSearchInFourSecondsAtMost) {
    struct Case {
        uint32_t expansions;
        uint32_t rate;
    };
    const Case cases[] = {{1, 1},     {4, 1},       {5, 2},          {399, 100},         {400, 100},
                          {401, 200}, {3088, 1000}, {100000, 50000}, {50000000, 1000000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expansions);
        ReplayControl replay;
        replay.Start(c.expansions, 0.0);
        EXPECT_EQ(replay.Rate(), c.rate);
        EXPECT_TRUE(replay.Playing());
        EXPECT_EQ(replay.Frame(0.0), 0u);
    }
}

TEST(ReplayControl, PositionFollowsTheClockNotTheFramesAndStopsAtTheEnd) {
    // One second at 100 expansions a second is 100 expansions, whether it
    // took 60 frames or 144.
    for (int framesPerSecond : {60, 144, 7}) {
        SCOPED_TRACE(framesPerSecond);
        ReplayControl replay;
        replay.Start(399, 10.0);
        uint32_t last = 0;
        for (int frame = 1; frame <= framesPerSecond; frame++) {
            const uint32_t shown = replay.Frame(10.0 + double(frame) / framesPerSecond);
            EXPECT_GE(shown, last);
            last = shown;
        }
        EXPECT_EQ(last, 100u);
        EXPECT_EQ(replay.Frame(13.0), 300u);
        EXPECT_EQ(replay.Frame(20.0), 399u);
        EXPECT_FALSE(replay.Playing());
        // Space at the end plays again from the first expansion.
        replay.TogglePause(30.0);
        EXPECT_EQ(replay.Frame(30.5), 50u);
    }
}

TEST(ReplayControl, PauseStepsAndSpeedKeepTheExpansionShown) {
    ReplayControl replay;
    replay.Start(399, 0.0);
    EXPECT_EQ(replay.Frame(0.5), 50u);
    // Paused on what was shown, however long ago it was drawn.
    replay.TogglePause(0.9);
    EXPECT_FALSE(replay.Playing());
    EXPECT_EQ(replay.Frame(5.0), 50u);
    replay.Step(1);
    replay.Step(1);
    replay.Step(-1);
    EXPECT_EQ(replay.Frame(6.0), 51u);
    // On from there at the clock's rate.
    replay.TogglePause(10.0);
    EXPECT_EQ(replay.Frame(10.25), 76u);
    // A faster rate from the position it has reached: no jump back or forth.
    replay.Faster(10.5);
    EXPECT_EQ(replay.Rate(), 200u);
    EXPECT_EQ(replay.Frame(10.5), 101u);
    EXPECT_EQ(replay.Frame(10.75), 151u);
    replay.Slower(10.75);
    replay.Slower(10.75);
    EXPECT_EQ(replay.Rate(), 50u);
    EXPECT_EQ(replay.Frame(11.75), 201u);
    // A step while playing pauses; the ends hold.
    replay.Step(-1);
    EXPECT_FALSE(replay.Playing());
    EXPECT_EQ(replay.Shown(), 200u);
    replay.StepTo(0);
    replay.Step(-1);
    EXPECT_EQ(replay.Frame(12.0), 0u);
    replay.StepTo(replay.Expansions());
    replay.Step(1);
    EXPECT_EQ(replay.Frame(12.0), 399u);
    // The rates stop at their ends.
    for (int i = 0; i < 40; i++) {
        replay.Slower(12.0);
    }
    EXPECT_EQ(replay.Rate(), 1u);
    for (int i = 0; i < 40; i++) {
        replay.Faster(12.0);
    }
    EXPECT_EQ(replay.Rate(), 1000000u);
}
