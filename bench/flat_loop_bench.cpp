// The engine (search/grid_search.h) against a plain loop over flat arrays that
// expands the same nodes in the same order: the same rules (3 per straight and
// 4 per diagonal step, column 0 and row 0 entered only along themselves, no
// node reopened), the same estimate and the same choice (least f, earliest
// created first). The loop is what a careful programmer writes without the
// engine's tricks: one byte per cell, a bucket queue of node numbers, bounds
// tested per neighbour, and only the cells it marked cleared afterwards. It
// tells how much the engine's bookkeeping (the node pool, the lists the
// workbench draws, the marks it keeps readable) costs over the bare search.
//
//   EngineVersusFlat/MAP/wN   every 1 in k problems of the map's scenario file
//                             (about 600 of them, from the longest down, so
//                             every bucket is in; --all_problems: all) at
//                             weight N, once on each side in every iteration,
//                             the two alternating which goes first. Counters:
//                             CPU ns per expansion of each, their ratio
//                             (engine / flat) and the engine's millions of
//                             expansions per second.
//
// Before its first iteration each case checks that both sides expand and
// create the same number of nodes on every problem and reach the goal alike;
// a difference fails the case. (Costs are not compared: the engine measures
// its path from the points it keeps, the loop takes the goal's g.)
//
// Release build, from the repository root:
//   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRASSEL_BENCH=ON
//   cmake --build build/release --target flat_loop_bench
//   build/release/bench/flat_loop_bench --benchmark_repetitions=3
// The table after the benchmarks gives each case's median run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/benchmark_sets.h"
#include "platform/grid_map.h"
#include "search/grid_search.h"
#include "tools/scenario_file.h"

namespace {

struct Outcome {
    bool found = false;
    uint32_t expanded = 0;
    uint32_t generated = 0;
    uint64_t cost = 0;
};

// The plain loop.
class FlatLoop {
  public:
    explicit FlatLoop(const GridMap& map)
        : width_(map.width), height_(map.height), cells_(size_t(map.width) * map.height) {
        for (uint32_t y = 0; y < height_; y++) {
            for (uint32_t x = 0; x < width_; x++) {
                cells_[size_t(y) * width_ + x] = map.Blocked(x, y) ? BLOCKED : 0;
            }
        }
        node_.reserve(cells_.size());
        g_.reserve(cells_.size());
        parent_.reserve(cells_.size());
        next_.reserve(cells_.size());
    }

    Outcome Search(uint32_t sx, uint32_t sy, uint32_t gx, uint32_t gy, uint32_t weight) {
        Outcome outcome;
        if (cells_[Index(sx, sy)] != 0 || cells_[Index(gx, gy)] != 0) {
            return outcome;
        }
        node_.clear();
        g_.clear();
        parent_.clear();
        next_.clear();
        least_ = UINT32_MAX;
        highest_ = 0;
        queued_ = 0;
        const uint32_t goal = Index(gx, gy);
        Create(Index(sx, sy), 0, NONE, Estimate(sx, sy, gx, gy, weight));
        uint32_t expanded = 0;
        while (queued_ > 0) {
            const uint32_t n = Take();
            expanded++;
            const uint32_t cell = node_[n];
            if (cell == goal) {
                outcome.found = true;
                outcome.cost = g_[n];
                path_.clear();
                for (uint32_t k = n; k != NONE; k = parent_[k]) {
                    path_.push_back(node_[k]);
                }
                break;
            }
            const uint32_t x = cell % width_;
            const uint32_t y = cell / width_;
            const bool right = x + 1 < width_;
            const bool left = x >= 2;
            const bool down = y + 1 < height_;
            const bool up = y >= 2;
            const bool inside[8] = {right && up, right && down, left && down, left && up,
                                    up,          right,         down,         left};
            for (uint32_t i = 0; i < 8; i++) {
                if (!inside[i]) {
                    continue;
                }
                const uint32_t nx = x + uint32_t(STEP[i].dx);
                const uint32_t ny = y + uint32_t(STEP[i].dy);
                const uint32_t to = Index(nx, ny);
                if (cells_[to] != 0) {
                    continue;
                }
                const uint32_t g = g_[n] + STEP[i].cost;
                Create(to, g, n, g + Estimate(nx, ny, gx, gy, weight));
            }
        }
        outcome.expanded = expanded;
        outcome.generated = uint32_t(node_.size());
        // Only what this search marked: the buckets still holding nodes, the
        // cells it visited.
        if (queued_ > 0) {
            std::fill(head_.begin() + least_, head_.begin() + highest_ + 1, NONE);
        }
        for (uint32_t cell : node_) {
            cells_[cell] = 0;
        }
        return outcome;
    }

  private:
    static constexpr uint8_t BLOCKED = 1;
    static constexpr uint8_t VISITED = 2;
    static constexpr uint32_t NONE = UINT32_MAX;
    struct Step {
        int32_t dx;
        int32_t dy;
        uint32_t cost;
    };
    // Diagonals first, then sides: the engine's order.
    static constexpr Step STEP[8] = {{+1, -1, 4}, {+1, +1, 4}, {-1, +1, 4}, {-1, -1, 4},
                                     {0, -1, 3},  {+1, 0, 3},  {0, +1, 3},  {-1, 0, 3}};

    uint32_t Index(uint32_t x, uint32_t y) const { return y * width_ + x; }

    static uint32_t Estimate(uint32_t x, uint32_t y, uint32_t gx, uint32_t gy, uint32_t weight) {
        const uint32_t a = x > gx ? x - gx : gx - x;
        const uint32_t b = y > gy ? y - gy : gy - y;
        return (a + b + 2 * std::max(a, b)) * weight;
    }

    void Create(uint32_t cell, uint32_t g, uint32_t parent, uint32_t f) {
        const uint32_t n = uint32_t(node_.size());
        node_.push_back(cell);
        g_.push_back(g);
        parent_.push_back(parent);
        next_.push_back(NONE);
        cells_[cell] = VISITED;
        if (f >= head_.size()) {
            head_.resize(size_t(f) * 2 + 1, NONE);
            tail_.resize(head_.size(), NONE);
        }
        if (head_[f] == NONE) {
            head_[f] = n;
        } else {
            next_[tail_[f]] = n;
        }
        tail_[f] = n;
        least_ = std::min(least_, f);
        highest_ = std::max(highest_, f);
        queued_++;
    }

    // The earliest created node of least f. The queue is not empty.
    uint32_t Take() {
        while (head_[least_] == NONE) {
            least_++;
        }
        const uint32_t n = head_[least_];
        head_[least_] = next_[n];
        queued_--;
        return n;
    }

    uint32_t width_;
    uint32_t height_;
    std::vector<uint8_t> cells_;
    std::vector<uint32_t> node_;   // cell of each node, in creation order
    std::vector<uint32_t> g_;      // path cost to it
    std::vector<uint32_t> parent_; // node it was reached from
    std::vector<uint32_t> next_;   // next node of the same f
    std::vector<uint32_t> head_;   // first node of each f
    std::vector<uint32_t> tail_;   // last node of each f
    std::vector<uint32_t> path_;
    uint32_t least_ = UINT32_MAX;
    uint32_t highest_ = 0;
    uint32_t queued_ = 0;
};

struct ProblemSet {
    std::string name;
    GridMap map;
    std::vector<Scenario> problems;
    std::unique_ptr<GridSearch> engine;
    std::unique_ptr<FlatLoop> flat;
};

// About this many problems per set, unless --all_problems.
constexpr size_t SAMPLE = 600;

std::unique_ptr<ProblemSet> LoadSet(const std::filesystem::path& mapPath, bool allProblems) {
    auto set = std::make_unique<ProblemSet>();
    if (!ReadMapAndScenarios(mapPath, set->map, set->problems)) {
        return nullptr;
    }
    if (!allProblems) {
        set->problems = Sample(set->problems, SAMPLE);
    }
    set->name = mapPath.stem().string();
    const GridMap& map = set->map;
    // A node for every cell: no problem runs out, and none is searched twice.
    set->engine = std::make_unique<GridSearch>(map.width, map.height, map.width * map.height);
    for (uint32_t y = 0; y < map.height; y++) {
        for (uint32_t x = 0; x < map.width; x++) {
            set->engine->SetBlocked(x, y, map.Blocked(x, y));
        }
    }
    set->flat = std::make_unique<FlatLoop>(map);
    return set;
}

Outcome EngineSearch(GridSearch& engine, const Scenario& p, uint32_t weight) {
    SearchQuery query;
    query.startX = p.startX;
    query.startY = p.startY;
    query.goalX = p.goalX;
    query.goalY = p.goalY;
    query.options.weight = weight;
    const SearchResult& result = engine.FindPath(query);
    return {result.status == SearchOutcome::FOUND, result.expanded, result.generated, result.cost};
}

// The first problem on which the two sides differ, or an empty text.
std::string Difference(ProblemSet& set, uint32_t weight) {
    for (const Scenario& p : set.problems) {
        const Outcome a = EngineSearch(*set.engine, p, weight);
        const Outcome b = set.flat->Search(p.startX, p.startY, p.goalX, p.goalY, weight);
        if (a.found != b.found || a.expanded != b.expanded || a.generated != b.generated) {
            char text[200];
            std::snprintf(text, sizeof text,
                          "line %u: engine found %d, %u expanded, %u created, cost %llu; flat loop "
                          "found %d, %u expanded, %u created, cost %llu",
                          p.line, a.found, a.expanded, a.generated, (unsigned long long)a.cost,
                          b.found, b.expanded, b.generated, (unsigned long long)b.cost);
            return text;
        }
    }
    return "";
}

std::map<std::string, std::vector<std::vector<double>>> Figures;

void EngineVersusFlat(benchmark::State& state, ProblemSet* set, uint32_t weight) {
    const std::string difference = Difference(*set, weight);
    if (!difference.empty()) {
        state.SkipWithError(difference.c_str());
        return;
    }
    const AlternateTotals t = Alternate(state, set->problems, [&](int side, const Scenario& p) {
        const Outcome o = side == 0
                              ? EngineSearch(*set->engine, p, weight)
                              : set->flat->Search(p.startX, p.startY, p.goalX, p.goalY, weight);
        benchmark::DoNotOptimize(o.cost);
        return uint64_t(o.expanded);
    });
    const double engineNs = t.seconds[0] / double(t.counts[0]) * 1e9;
    const double flatNs = t.seconds[1] / double(t.counts[1]) * 1e9;
    state.counters["engine_ns"] = engineNs;
    state.counters["flat_ns"] = flatNs;
    state.counters["ratio"] = engineNs / flatNs;
    state.counters["engine_M_per_s"] = 1e3 / engineNs;
    Figures[set->name + "/w" + std::to_string(weight)].push_back(
        {engineNs, flatNs, 1e3 / engineNs, engineNs / flatNs});
}

} // namespace

int main(int argc, char** argv) {
    bool allProblems = false;
    for (int k = 1; k < argc; k++) {
        if (std::string(argv[k]) == "--all_problems") {
            allProblems = true;
            std::copy(argv + k + 1, argv + argc + 1, argv + k);
            argc--;
            break;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    std::vector<std::filesystem::path> maps;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(MOVINGAI_DIR, ignored)) {
        if (entry.path().extension() == ".map") {
            maps.push_back(entry.path());
        }
    }
    std::sort(maps.begin(), maps.end());
    if (maps.empty()) {
        std::fprintf(stderr, "no maps in %s\n", MOVINGAI_DIR.c_str());
        return 1;
    }
    std::vector<std::unique_ptr<ProblemSet>> sets;
    for (const auto& path : maps) {
        if (auto set = LoadSet(path, allProblems)) {
            for (uint32_t weight : {0u, 1u}) {
                benchmark::RegisterBenchmark(
                    ("EngineVersusFlat/" + set->name + "/w" + std::to_string(weight)).c_str(),
                    EngineVersusFlat, set.get(), weight)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
            }
            sets.push_back(std::move(set));
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!Figures.empty()) {
        std::printf("\n%-28s %10s %10s %10s %8s\n", "set (CPU time, median run)", "engine ns",
                    "flat ns", "engine M/s", "ratio");
        for (auto& [name, runs] : Figures) {
            std::sort(runs.begin(), runs.end(),
                      [](const auto& a, const auto& b) { return a.back() < b.back(); });
            const std::vector<double>& f = runs[runs.size() / 2];
            std::printf("%-28s %10.1f %10.1f %10.1f %8.2f\n", name.c_str(), f[0], f[1], f[2], f[3]);
        }
    }
    return 0;
}
