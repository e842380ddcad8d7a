#include "search/sample_parameters.h"

#include <mutex>

constinit SampleTables Samples{};

namespace {

void FillSampleTables() {
    std::size_t next = 0;
    for (uint32_t n = 1; n <= MAX_SAMPLE_INTERVALS; n++) {
        // The same single-precision steps the walk takes, so every value is
        // bit for bit the one the walk would reach.
        const float step = 1.0f / static_cast<float>(n);
        Samples.start[n] = static_cast<uint32_t>(next);
        // A table of n holds at most n + 1 values, so the room always suffices.
        for (float t = 0.0f; t <= 1.0f && next < SAMPLE_VALUES_CAPACITY; t = t + step) {
            Samples.values[next] = t;
            next++;
        }
        const uint32_t count = static_cast<uint32_t>(next) - Samples.start[n];
        Samples.count[n] = count;
        for (uint32_t j = 0; j < SAMPLE_TAIL && j < count; j++) {
            Samples.tails[std::size_t(n) * SAMPLE_TAIL + j] =
                Samples.values[Samples.start[n] + count - 1 - j];
        }
    }
    Samples.ready = true;
}

} // namespace

void PrepareSampleParameters() {
    // Engines may be made on several threads at once; the tables are filled
    // once and only read afterwards.
    static std::once_flag once;
    std::call_once(once, FillSampleTables);
}
