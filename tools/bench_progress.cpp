/*
 * Keeps a single progress line on standard error. Each redraw returns to the start of the line
 * with a carriage return, erases it with the erase-line escape and writes the new text, at most
 * once every REDRAW. Line works out the search rate and the time left. Clear erases the line so
 * other output can be printed, and resets the timer so the next Update draws again at once.
 */
#include "tools/bench_progress.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// The line is redrawn no more often than this.
constexpr auto REDRAW = std::chrono::milliseconds(250);

std::string Duration(double seconds) {
    // The time is rounded to whole seconds. Under an hour it prints as m:ss, so 59.6 s gives
    // "1:00"; from an hour up it prints as h:mm:ss, so 3725 s gives "1:02:05".
    const uint64_t whole = uint64_t(std::llround(seconds));
    char text[48];
    if (whole >= 3600) {
        std::snprintf(text, sizeof text, "%llu:%02llu:%02llu",
                      static_cast<unsigned long long>(whole / 3600),
                      static_cast<unsigned long long>(whole / 60 % 60),
                      static_cast<unsigned long long>(whole % 60));
    } else {
        std::snprintf(text, sizeof text, "%llu:%02llu", static_cast<unsigned long long>(whole / 60),
                      static_cast<unsigned long long>(whole % 60));
    }
    return text;
}

} // namespace

BenchProgress::BenchProgress(uint64_t total, bool shown)
    : total_(total), shown_(shown), start_(Clock::now()), last_(start_ - REDRAW) {}

std::string BenchProgress::Line(uint64_t done, uint64_t total, double seconds) {
    std::string line = std::to_string(done) + " of " + std::to_string(total) + " searches";
    if (done == 0 || seconds <= 0) {
        return line;
    }
    const double rate = double(done) / seconds;
    char text[64];
    std::snprintf(text, sizeof text, ", %.0f per second", rate);
    // The time left is the remaining searches over the rate. For example, 100 of 400 searches done
    // in 20 s gives 5 per second, and 300 / 5 = 60 s prints as "1:00 left".
    return line + text + ", " + Duration(double(total - done) / rate) + " left";
}

void BenchProgress::Update(uint64_t done) {
    // Nothing to tell before the first searches are done.
    if (!shown_ || done == 0) {
        return;
    }
    const Clock::time_point now = Clock::now();
    // Updates that arrive within REDRAW of the last drawing are dropped and do not redraw the
    // line.
    if (now - last_ < REDRAW) {
        return;
    }
    last_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    std::fprintf(stderr, "\r\033[Kbrassel-cli bench: %s", Line(done, total_, seconds).c_str());
    std::fflush(stderr);
    drawn_ = true;
}

void BenchProgress::Clear() {
    if (drawn_) {
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
        drawn_ = false;
        // Drawn again at the next update, not a quarter second later.
        last_ = Clock::now() - REDRAW;
    }
}
