#pragma once
// What the benchmarks on the grid benchmark maps share: where the maps lie
// (../shared/data/movingai beside the repository), reading a file whole, a
// map with its scenario file, a sample of the problems, the thread's CPU
// clock, and timing two sides against each other in one run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/grid_map.h"
#include "tools/scenario_file.h"

inline const std::filesystem::path MOVINGAI_DIR =
    std::filesystem::path(BRASSEL_SOURCE_DIR) / ".." / "shared" / "data" / "movingai";

inline double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// The file's bytes; empty when it cannot be read (its parser then says so).
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every step-th problem from the last backwards, about count of them, so the
// longest is among them and every bucket is in.
inline std::vector<Scenario> Sample(const std::vector<Scenario>& problems, size_t count) {
    const size_t step = std::max<size_t>(1, problems.size() / count);
    std::vector<Scenario> sample;
    for (size_t k = problems.size(); k >= step; k -= step) {
        sample.push_back(problems[k - 1]);
    }
    return sample;
}

// A map file and the scenario file beside it (MAP.scen). False, with the
// reason on standard error, when either cannot be read.
inline bool ReadMapAndScenarios(const std::filesystem::path& mapPath, GridMap& map,
                                std::vector<Scenario>& problems) {
    std::string error;
    if (!ParseGridMap(ReadFile(mapPath), map, error)) {
        std::fprintf(stderr, "%s: %s\n", mapPath.c_str(), error.c_str());
        return false;
    }
    try {
        problems = ParseScenarios(ReadFile(mapPath.string() + ".scen"));
    } catch (const ScenarioFormatError& fault) {
        std::fprintf(stderr, "%s.scen: %s\n", mapPath.c_str(), fault.what());
        return false;
    }
    return true;
}

// What Alternate measured for each side: CPU seconds, the counts its runs
// returned, and the number of rounds.
struct AlternateTotals {
    double seconds[2] = {0, 0};
    uint64_t counts[2] = {0, 0};
    uint64_t rounds = 0;
};

// Every iteration of the case runs every problem once with side 0 and once
// with side 1, the two taking turns at going first, so that a change in the
// machine's speed falls on both. run(side, problem) searches and returns the
// count to add up for that side (its expansions, say).
template <class Run>
AlternateTotals Alternate(benchmark::State& state, const std::vector<Scenario>& problems,
                          Run&& run) {
    AlternateTotals totals;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; turn++) {
            const int side = (turn + int(totals.rounds)) % 2;
            const double begin = ThreadCpuSeconds();
            for (const Scenario& p : problems) {
                totals.counts[side] += run(side, p);
            }
            totals.seconds[side] += ThreadCpuSeconds() - begin;
        }
        totals.rounds++;
    }
    return totals;
}
