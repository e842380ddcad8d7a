#pragma once
// The replay's clock and position: which expansion of the last search the
// frame shows, playing at a rate in expansions per second of the clock (not
// per displayed frame), paused, or stepped by hand. The clock is passed in
// (seconds), so the control itself reads none.

#include <cstddef>
#include <cstdint>

class ReplayControl {
  public:
    // The speeds + and - choose from, in expansions per second.
    static constexpr uint32_t RATES[] = {1,     2,      5,      10,     20,     50,    100,
                                         200,   500,    1000,   2000,   5000,   10000, 20000,
                                         50000, 100000, 200000, 500000, 1000000};

    // Plays a replay of `expansions` expansions from the first, at the
    // slowest rate that shows it whole in at most four seconds.
    void Start(uint32_t expansions, double now);

    // The expansion the frame at `now` shows (0: none yet, Expansions(): the
    // finished search), remembered as the one shown. Playing stops at the end.
    uint32_t Frame(double now);

    // Space: pauses on the expansion last shown, or plays on from it (from
    // the first again when the end was shown).
    void TogglePause(double now);
    // Comma and period: pauses and shows one expansion back or forward of
    // the one last shown, within 0 and Expansions().
    void Step(int delta);
    // Pauses on an expansion (0 or Expansions(): the first or the last).
    void StepTo(uint32_t expansion);
    // + and -: the next rate up or down, from the position at `now`.
    void Faster(double now);
    void Slower(double now);

    bool Playing() const { return playing_; }
    uint32_t Rate() const { return RATES[rateIndex_]; }
    uint32_t Expansions() const { return expansions_; }
    uint32_t Shown() const { return shown_; }

  private:
    uint32_t PositionAt(double now) const;
    void ChangeRate(size_t index, double now);

    uint32_t expansions_ = 0;
    // Playing: the position at anchorTime_, from which the clock counts on.
    // Paused: the position shown.
    uint32_t anchor_ = 0;
    double anchorTime_ = 0;
    uint32_t shown_ = 0;
    size_t rateIndex_ = 0;
    bool playing_ = false;
};
