#include "app/replay.h"

#include <memory>

#include "globals/platform_objects.h"
#include "globals/settings.h"
#include "render/render.h"
#include "render/workbench_search.h"
#include "search/expansion_trace.h"
#include "search/replay_state.h"

namespace {

struct Replay {
    ExpansionTrace trace;
    std::unique_ptr<ReplayState> state;
};

std::unique_ptr<Replay>& Current() {
    static std::unique_ptr<Replay> replay;
    return replay;
}

} // namespace

uint32_t ReplayBegin() {
    ReplayEnd();
    // The replay shows the designed search's expansions; while F8 has
    // another algorithm chosen there is nothing of it to replay.
    if (AlgorithmIndex != 0) {
        return 0;
    }
    auto replay = std::make_unique<Replay>();
    replay->trace = TraceLastSearch(Search);
    if (replay->trace.steps.empty() || D3DDevice == nullptr) {
        return 0;
    }
    replay->state = std::make_unique<ReplayState>(Search, replay->trace);
    Current() = std::move(replay);
    return static_cast<uint32_t>(Current()->trace.steps.size());
}

void ReplayShow(uint32_t steps) {
    Replay* replay = Current().get();
    if (replay == nullptr) {
        return;
    }
    replay->state->Growing(steps);
    RenderWithoutSearch();
}

void ReplayEnd() {
    if (Current() != nullptr) {
        Current()->state->Finished();
        Current().reset();
    }
}
