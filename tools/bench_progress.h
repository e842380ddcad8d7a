#pragma once
// The progress line of a long bench run on standard error: searches done of
// the total, searches per second and the time left, redrawn in place a few
// times a second. Shown only when standard error is a terminal, so that a
// log or a pipe receives none of it.

#include <chrono>
#include <cstdint>
#include <string>

class BenchProgress {
  public:
    // shown: draw at all (standard error is a terminal).
    BenchProgress(uint64_t total, bool shown);
    // Redraws the line for `done` searches, at most a few times a second.
    void Update(uint64_t done);
    // Clears the line, before another line is written to standard error and
    // at the end; the next Update draws it again.
    void Clear();

    // The line for `done` of `total` after `seconds`, e.g.
    // "1200 of 35512 searches, 845 per second, 0:40 left".
    static std::string Line(uint64_t done, uint64_t total, double seconds);

  private:
    using Clock = std::chrono::steady_clock;
    uint64_t total_;
    bool shown_;
    bool drawn_ = false;
    Clock::time_point start_;
    Clock::time_point last_;
};
