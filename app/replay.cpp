#include "app/replay.h"

#include <memory>

#include "app/replay_control.h"
#include "globals/platform_objects.h"
#include "globals/settings.h"
#include "platform/perf_counter.h"
#include "render/mode_lines.h"
#include "render/render.h"
#include "render/workbench_search.h"
#include "search/expansion_trace.h"
#include "search/replay_state.h"

namespace {

constexpr double FRAME_CLOCK_SECONDS = 1.0 / 60.0;

struct Replay {
    ReplayState state;
    ReplayControl control;
};

std::unique_ptr<Replay> Current;
bool FrameClock = false;
uint64_t FramesDrawn = 0;

double ClockSeconds() {
    if (FrameClock) {
        return double(FramesDrawn) * FRAME_CLOCK_SECONDS;
    }
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return CounterFrequency > 0 ? double(now.QuadPart) / double(CounterFrequency) : 0.0;
}

// The last frame's search, replayed from its first expansion. Only the
// designed search keeps its expansion order; under another algorithm (F8),
// or before any search expanded a node, there is nothing to replay.
void BeginReplay() {
    if (AlgorithmIndex != 0 || D3DDevice == nullptr) {
        return;
    }
    ExpansionTrace trace = TraceLastSearch(Search);
    if (trace.steps.empty()) {
        return;
    }
    const uint32_t expansions = uint32_t(trace.steps.size());
    Current = std::make_unique<Replay>(Replay{ReplayState(Search, std::move(trace)), {}});
    Current->control.Start(expansions, ClockSeconds());
}

bool IsAutoRepeat(LPARAM lParam) {
    return (lParam & (LPARAM{1} << 30)) != 0;
}

bool ShiftDown() {
    return GetKeyState(int(VK_SHIFT)) < 0;
}

} // namespace

bool Replaying() {
    return Current != nullptr;
}

void EndReplay() {
    if (Current != nullptr) {
        Current->state.Finished(Search);
        Current.reset();
    }
}

void UseFrameClock(bool frameClock) {
    FrameClock = frameClock;
    FramesDrawn = 0;
}

bool ReplayMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DROPFILES) {
        EndReplay();
        return false;
    }
    if (message != WM_KEYDOWN) {
        return false;
    }
    const bool control = GetKeyState(int(VK_CONTROL)) < 0;
    if (wParam == 'R' && !control) {
        // Holding R does not flicker between the replay and the live search.
        if (!IsAutoRepeat(lParam)) {
            Replaying() ? EndReplay() : BeginReplay();
        }
        return true;
    }
    if (!Replaying()) {
        return false;
    }
    ReplayControl& replay = Current->control;
    switch (wParam) {
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
        // The map is about to change under the replay.
        EndReplay();
        return false;
    case VK_SPACE:
        replay.TogglePause(ClockSeconds());
        return true;
    case VK_OEM_COMMA:
        ShiftDown() ? replay.StepTo(0) : replay.Step(-1);
        return true;
    case VK_OEM_PERIOD:
        ShiftDown() ? replay.StepTo(replay.Expansions()) : replay.Step(1);
        return true;
    case VK_OEM_PLUS:
    case VK_ADD:
        replay.Faster(ClockSeconds());
        return true;
    case VK_OEM_MINUS:
    case VK_SUBTRACT:
        replay.Slower(ClockSeconds());
        return true;
    default:
        return false;
    }
}

bool DrawReplayFrame() {
    // The frame clock reads the frames drawn before this one: a replay's
    // first frame shows its start.
    const double now = ClockSeconds();
    FramesDrawn++;
    if (Current == nullptr) {
        return false;
    }
    Current->state.Show(Search, Current->control.Frame(now));
    for (std::string& line : ReplayModeLines()) {
        ModeLines.push_back(std::move(line));
    }
    // The replay shows the cells reached whatever F5 says; the panel shows
    // the layer on while it does.
    const Switch visited = ShowVisitedNodes;
    ShowVisitedNodes = SWITCH_ON;
    RenderWithoutSearch();
    ShowVisitedNodes = visited;
    return true;
}

std::vector<std::string> ReplayModeLines() {
    if (Current == nullptr) {
        return {};
    }
    const ReplayControl& replay = Current->control;
    std::string speed = replay.Playing() ? "R: Replay " + std::to_string(replay.Rate()) + "/s"
                                         : std::string("R: Replay paused");
    return {speed, "expansion " + std::to_string(replay.Shown()) + " of " +
                       std::to_string(replay.Expansions())};
}
