/*
 * Keeps the replay position as an anchor plus a clock time while playing, so the position at any
 * moment is the anchor plus elapsed seconds times the rate, capped at the total. Pausing and rate
 * changes fold the current position into the anchor first, so the shown expansion does not jump.
 */
#include "app/replay_control.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Long enough to follow a search, short enough not to wait for it.
constexpr double LONGEST_START_SECONDS = 4.0;

} // namespace

void ReplayControl::Start(uint32_t expansions, double now) {
    expansions_ = expansions;
    anchor_ = 0;
    anchorTime_ = now;
    shown_ = 0;
    playing_ = true;
    rateIndex_ = std::size(RATES) - 1;
    for (size_t i = 0; i < std::size(RATES); i++) {
        // Picks the first rate that shows the whole replay in four seconds: for 300 expansions, 50
        // * 4 = 200 falls short and 100 * 4 = 400 suffices, so the rate is 100; a replay too long
        // for any rate keeps the fastest.
        if (RATES[i] * LONGEST_START_SECONDS >= expansions) {
            rateIndex_ = i;
            break;
        }
    }
}

uint32_t ReplayControl::PositionAt(double now) const {
    if (!playing_) {
        return anchor_;
    }
    // A clock that went backwards counts as no time.
    const double elapsed = std::max(0.0, now - anchorTime_);
    const double moved = std::floor(elapsed * Rate());
    const double position = double(anchor_) + moved;
    // Comparing as a double before the cast keeps a long elapsed time from overflowing uint32_t.
    return position >= expansions_ ? expansions_ : static_cast<uint32_t>(position);
}

uint32_t ReplayControl::Frame(double now) {
    shown_ = PositionAt(now);
    if (playing_ && shown_ == expansions_) {
        playing_ = false;
        anchor_ = shown_;
    }
    return shown_;
}

void ReplayControl::TogglePause(double now) {
    if (playing_) {
        playing_ = false;
        anchor_ = shown_;
        return;
    }
    anchor_ = shown_ == expansions_ ? 0 : shown_;
    anchorTime_ = now;
    playing_ = true;
}

void ReplayControl::Step(int delta) {
    const int64_t target = int64_t(shown_) + delta;
    StepTo(static_cast<uint32_t>(std::clamp<int64_t>(target, 0, expansions_)));
}

void ReplayControl::StepTo(uint32_t expansion) {
    playing_ = false;
    anchor_ = std::min(expansion, expansions_);
    shown_ = anchor_;
}

void ReplayControl::ChangeRate(size_t index, double now) {
    if (playing_) {
        // Re-anchoring at the old rate before switching keeps the position continuous.
        anchor_ = PositionAt(now);
        anchorTime_ = now;
    }
    rateIndex_ = index;
}

void ReplayControl::Faster(double now) {
    ChangeRate(std::min(rateIndex_ + 1, std::size(RATES) - 1), now);
}

void ReplayControl::Slower(double now) {
    ChangeRate(rateIndex_ > 0 ? rateIndex_ - 1 : 0, now);
}
