#pragma once
// One worker of brassel-cli bench: its own engines, built from the run's maps
// as it meets them, and one problem searched at one weight. A worker reads
// the run's collection and settings, which no one writes while it works, and
// nothing else outside itself: no global of the workbench.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "search/grid_search.h"
#include "search/passability_grid.h"
#include "search/rules_search.h"
#include "tools/bench_collection.h"
#include "tools/cli_rules.h"

// What every search of a run shares.
struct BenchSettings {
    AlgorithmChoice choice;
    // The designed search's switches; its weight comes from weights.
    SearchOptions designed;
    // One row per weight: whole numbers 0 to 10 for the designed search,
    // reals of at least 1 for wastar, the single 1 for the other algorithms.
    std::vector<double> weights;
    uint32_t pool = NODE_POOL_SIZE;
    bool reference = false;
    bool check = false;
    // True for astar, dijkstra and jps, whose paths --check holds to the optimum.
    bool OptimalAlgorithm() const {
        return !choice.designed && (choice.algorithm == SearchAlgorithm::ASTAR ||
                                    choice.algorithm == SearchAlgorithm::DIJKSTRA ||
                                    choice.algorithm == SearchAlgorithm::JPS);
    }
};

// One problem at one weight, as searched.
struct BenchRow {
    // found, no_path, pool_exhausted, blocked; skipped for a start or goal
    // outside the cells searched.
    const char* status = "skipped";
    bool searched = false;
    bool found = false;
    // The designed search's path list ended before the start (see bench --help).
    bool cut = false;
    double length = 0;
    // The designed search's cost in its units; under the benchmark rules the length.
    uint64_t cost = 0;
    uint64_t expanded = 0;
    uint64_t generated = 0;
    uint64_t jumpPoints = 0;
    // CPU time of the search alone, on the worker's thread.
    int64_t timeNs = 0;
    double weight = 0;
    // With --check: the path is valid under its rules; its length matches the
    // optimum; and why the problem fails, the line said on standard error.
    bool valid = false;
    bool matchesOptimum = false;
    std::string failure;
};

class BenchWorker {
  public:
    BenchWorker(const BenchCollection& run, const BenchSettings& settings);
    ~BenchWorker();
    BenchWorker(const BenchWorker&) = delete;
    BenchWorker& operator=(const BenchWorker&) = delete;

    // Searches a problem at the weight settings.weights[weightSlot].
    BenchRow Run(const ProblemRef& problem, size_t weightSlot);

  private:
    // Builds the engines for a map unless they are built for it already.
    void UseMap(uint32_t map);
    void SearchDesigned(const Scenario& s, double weight, BenchRow& row);
    void SearchRules(const Scenario& s, double weight, BenchRow& row);
    void Check(const std::string& scen, const Scenario& s, const std::vector<GridCell>& path,
               BenchRow& row) const;

    const BenchCollection& run_;
    const BenchSettings& settings_;
    uint32_t map_ = UINT32_MAX;
    // The cells searched, for the rules search and --check.
    PassabilityGrid grid_;
    std::unique_ptr<GridSearch> designed_;
    std::unique_ptr<RulesSearch> rules_;
    RulesResult rulesResult_;
};

// The CPU time the calling thread has used, in nanoseconds.
int64_t ThreadCpuNanoseconds();
