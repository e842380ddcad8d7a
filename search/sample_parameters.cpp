#include "search/sample_parameters.h"

#include <cstddef>

namespace {

std::vector<std::vector<float>>& Tables() {
    static std::vector<std::vector<float>> tables;
    return tables;
}

std::vector<float>& Tails() {
    static std::vector<float> tails;
    return tails;
}

std::vector<uint16_t>& Counts() {
    static std::vector<uint16_t> counts;
    return counts;
}

} // namespace

void PrepareSampleParameters() {
    std::vector<std::vector<float>>& tables = Tables();
    if (!tables.empty()) {
        return;
    }
    tables.resize(MAX_SAMPLE_INTERVALS + 1);
    for (uint32_t n = 1; n <= MAX_SAMPLE_INTERVALS; n++) {
        // The same single-precision steps the walk takes, so every value is
        // bit for bit the one the walk would reach.
        const float step = 1.0f / static_cast<float>(n);
        std::vector<float>& table = tables[n];
        table.reserve(n + 1);
        for (float t = 0.0f; t <= 1.0f; t = t + step) {
            table.push_back(t);
        }
    }
    std::vector<float>& tails = Tails();
    std::vector<uint16_t>& counts = Counts();
    tails.assign(std::size_t(MAX_SAMPLE_INTERVALS + 1) * SAMPLE_TAIL, 0.0f);
    counts.assign(MAX_SAMPLE_INTERVALS + 1, 0);
    for (uint32_t n = 1; n <= MAX_SAMPLE_INTERVALS; n++) {
        const std::vector<float>& table = tables[n];
        counts[n] = static_cast<uint16_t>(table.size());
        for (std::size_t j = 0; j < SAMPLE_TAIL && j < table.size(); j++) {
            tails[std::size_t(n) * SAMPLE_TAIL + j] = table[table.size() - 1 - j];
        }
    }
}

const std::vector<float>& SampleParameters(uint32_t n) {
    return Tables()[n];
}

const float* SampleTail(uint32_t n) {
    return Tails().data() + std::size_t(n) * SAMPLE_TAIL;
}

uint32_t SampleCount(uint32_t n) {
    return Counts()[n];
}
