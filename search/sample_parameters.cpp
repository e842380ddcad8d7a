#include "search/sample_parameters.h"

SampleTables Samples;

void PrepareSampleParameters() {
    if (!Samples.values.empty()) {
        return;
    }
    Samples.start.assign(MAX_SAMPLE_INTERVALS + 1, 0);
    Samples.count.assign(MAX_SAMPLE_INTERVALS + 1, 0);
    Samples.tails.assign(std::size_t(MAX_SAMPLE_INTERVALS + 1) * SAMPLE_TAIL, 0.0f);
    for (uint32_t n = 1; n <= MAX_SAMPLE_INTERVALS; n++) {
        // The same single-precision steps the walk takes, so every value is
        // bit for bit the one the walk would reach.
        const float step = 1.0f / static_cast<float>(n);
        Samples.start[n] = static_cast<uint32_t>(Samples.values.size());
        for (float t = 0.0f; t <= 1.0f; t = t + step) {
            Samples.values.push_back(t);
        }
        const uint32_t count = static_cast<uint32_t>(Samples.values.size()) - Samples.start[n];
        Samples.count[n] = count;
        for (uint32_t j = 0; j < SAMPLE_TAIL && j < count; j++) {
            Samples.tails[std::size_t(n) * SAMPLE_TAIL + j] =
                Samples.values[Samples.start[n] + count - 1 - j];
        }
    }
}
