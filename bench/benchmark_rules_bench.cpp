// The benchmark-rules searches (search/rules_search.h) on the grid benchmark
// maps in ../shared/data/movingai:
//
//   JpsVersusAstar/MAP   every problem of the map's scenario file, once with
//                        astar and once with jps in every iteration, the two
//                        alternating which goes first. Counters: CPU time per
//                        problem of each (astar_us, jps_us), their ratio
//                        (astar_us / jps_us), and per problem astar's
//                        expansions and jps's jump points.
//   AstarExpansion/MAP   astar on a sample of problems of a 512 x 512 map
//                        spread over every bucket, each searched to its goal,
//                        and the same problems with a plain loop of the same
//                        algorithm (bench/plain_astar.h), the two alternating
//                        which goes first. Counters: CPU time over expansions
//                        of each (ns_per_expansion, plain_ns_per_expansion)
//                        and their ratio (engine / plain). Before its first
//                        iteration the case checks that both expand the same
//                        number of nodes and find the same length on every
//                        problem of the sample; a difference fails the case.
//
// Release build, from the repository root:
//   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRASSEL_BENCH=ON
//   cmake --build build/release --target benchmark_rules_bench
//   build/release/bench/benchmark_rules_bench --benchmark_min_time=1
// The tables after the benchmarks repeat the times and ratios.
//
//   build/release/bench/benchmark_rules_bench --check_all
// instead searches every problem of every scenario file with astar, dijkstra
// and jps and checks each path: valid under the benchmark rules and of the
// file's optimal length to the precision the file prints it with. It prints
// one line per file and algorithm, one line per failing problem, and exits
// non-zero when any problem fails.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/benchmark_sets.h"
#include "bench/plain_astar.h"
#include "platform/grid_map.h"
#include "search/path_check.h"
#include "search/rules_search.h"
#include "tools/scenario_file.h"

namespace {

// Problems per map for the time per expansion: enough to cover every bucket.
constexpr size_t EXPANSION_SAMPLE = 128;

struct ProblemSet {
    std::string name; // the map file's name without .map
    PassabilityGrid grid;
    std::vector<Scenario> problems;
};

// The map and scenario file of a set, or null (with the reason on standard
// error) when either cannot be read.
std::unique_ptr<ProblemSet> LoadSet(const std::string& mapFile) {
    const std::filesystem::path mapPath = MOVINGAI_DIR / mapFile;
    GridMap map;
    auto set = std::make_unique<ProblemSet>();
    if (!ReadMapAndScenarios(mapPath, map, set->problems)) {
        return nullptr;
    }
    set->name = mapPath.stem().string();
    if (!set->grid.Build(map.width, map.height,
                         [&](uint32_t x, uint32_t y) { return map.Blocked(x, y); })) {
        std::fprintf(stderr, "%s: %u x %u is too large\n", mapPath.c_str(), map.width, map.height);
        return nullptr;
    }
    return set;
}

RulesQuery QueryOf(const Scenario& p, SearchAlgorithm algorithm) {
    return {{p.startX, p.startY}, {p.goalX, p.goalY}, algorithm};
}

// The figures of the table after the benchmarks, by case name, one list per
// run of the case (more with --benchmark_repetitions).
std::map<std::string, std::vector<std::vector<double>>> Figures;

// The run of a case whose last figure is the median of its runs.
std::vector<double> MedianRun(std::vector<std::vector<double>> runs) {
    std::sort(runs.begin(), runs.end(),
              [](const auto& a, const auto& b) { return a.back() < b.back(); });
    return runs[runs.size() / 2];
}

void JpsVersusAstar(benchmark::State& state, const ProblemSet* set) {
    RulesSearch search(set->grid);
    RulesResult result;
    // Side 0 is astar, counting expansions; side 1 jps, counting jump points.
    const SearchAlgorithm algorithms[2] = {SearchAlgorithm::ASTAR, SearchAlgorithm::JPS};
    const AlternateTotals t = Alternate(state, set->problems, [&](int side, const Scenario& p) {
        search.Search(QueryOf(p, algorithms[side]), result);
        benchmark::DoNotOptimize(result.cost);
        return result.expanded;
    });
    const double problems = double(t.rounds) * double(set->problems.size());
    const double astarUs = t.seconds[0] / problems * 1e6;
    const double jpsUs = t.seconds[1] / problems * 1e6;
    state.counters["astar_us"] = astarUs;
    state.counters["jps_us"] = jpsUs;
    state.counters["ratio"] = astarUs / jpsUs;
    state.counters["astar_expanded"] = double(t.counts[0]) / problems;
    state.counters["jps_jump_points"] = double(t.counts[1]) / problems;
    Figures["JpsVersusAstar/" + set->name].push_back({astarUs, jpsUs, astarUs / jpsUs});
}

// The first problem of the sample on which the engine and the plain loop
// differ, or an empty text.
std::string Difference(RulesSearch& search, PlainAstar& plain,
                       const std::vector<Scenario>& sample) {
    RulesResult result;
    for (const Scenario& p : sample) {
        search.Search(QueryOf(p, SearchAlgorithm::ASTAR), result);
        const PlainAstar::Outcome o = plain.Search(p.startX, p.startY, p.goalX, p.goalY);
        const bool found = result.status == RulesStatus::FOUND;
        if (o.outOfRing || found != o.found || result.expanded != o.expanded ||
            (found && result.cost != o.cost)) {
            char text[200];
            std::snprintf(text, sizeof text,
                          "line %u: engine %s, %llu expanded, length %.6f; plain loop %s, %llu "
                          "expanded, length %.6f",
                          p.line, std::string(RulesStatusName(result.status)).c_str(),
                          (unsigned long long)result.expanded, result.cost,
                          o.outOfRing ? "out of its ring"
                          : o.found   ? "found"
                                      : "no_path",
                          (unsigned long long)o.expanded, o.cost);
            return text;
        }
    }
    return "";
}

void AstarExpansion(benchmark::State& state, const ProblemSet* set) {
    const std::vector<Scenario> sample = Sample(set->problems, EXPANSION_SAMPLE);
    RulesSearch search(set->grid);
    PlainAstar plain(set->grid);
    const std::string difference = Difference(search, plain, sample);
    if (!difference.empty()) {
        state.SkipWithError(difference.c_str());
        return;
    }
    RulesResult result;
    // Side 0 is the engine, side 1 the plain loop; both count expansions.
    const AlternateTotals t = Alternate(state, sample, [&](int side, const Scenario& p) {
        if (side == 0) {
            search.Search(QueryOf(p, SearchAlgorithm::ASTAR), result);
            benchmark::DoNotOptimize(result.cost);
            return result.expanded;
        }
        const PlainAstar::Outcome o = plain.Search(p.startX, p.startY, p.goalX, p.goalY);
        benchmark::DoNotOptimize(o.cost);
        return o.expanded;
    });
    const double ns = t.seconds[0] / double(t.counts[0]) * 1e9;
    const double plainNs = t.seconds[1] / double(t.counts[1]) * 1e9;
    state.counters["ns_per_expansion"] = ns;
    state.counters["plain_ns_per_expansion"] = plainNs;
    state.counters["ratio"] = ns / plainNs;
    state.counters["expanded"] = double(t.counts[0]) / double(t.rounds * sample.size());
    Figures["AstarExpansion/" + set->name].push_back({ns, plainNs, ns / plainNs});
}

// Every problem of every scenario file with astar, dijkstra and jps.
int CheckAll() {
    std::vector<std::string> maps;
    for (const auto& entry : std::filesystem::directory_iterator(MOVINGAI_DIR)) {
        if (entry.path().extension() == ".map") {
            maps.push_back(entry.path().filename().string());
        }
    }
    std::sort(maps.begin(), maps.end());
    if (maps.empty()) {
        std::fprintf(stderr, "no maps in %s\n", MOVINGAI_DIR.c_str());
        return 1;
    }
    uint64_t failures = 0;
    std::printf("optimal: within half a unit of the optimum's last printed decimal plus %g;\n"
                "slack 1e-5: plus 1e-5 instead; excess: the largest distance beyond the half "
                "unit\n\n",
                OPTIMUM_SLACK);
    std::printf("%-20s %-9s %9s %9s %9s %9s %11s %10s %9s\n", "set", "algorithm", "problems",
                "valid", "optimal", "failing", "slack 1e-5", "excess", "seconds");
    for (const std::string& file : maps) {
        const std::unique_ptr<ProblemSet> set = LoadSet(file);
        if (!set) {
            failures++;
            continue;
        }
        RulesSearch search(set->grid);
        RulesResult result;
        for (SearchAlgorithm algorithm :
             {SearchAlgorithm::ASTAR, SearchAlgorithm::DIJKSTRA, SearchAlgorithm::JPS}) {
            uint64_t valid = 0;
            uint64_t optimal = 0;
            uint64_t loose = 0;
            double excess = -1;
            std::vector<std::string> failing;
            const double begin = ThreadCpuSeconds();
            for (const Scenario& p : set->problems) {
                const RulesQuery q = QueryOf(p, algorithm);
                search.Search(q, result);
                const PathCheck check =
                    result.status == RulesStatus::FOUND
                        ? CheckPath(set->grid, PathRules::BENCHMARK, q.start, q.goal, result.path)
                        : PathCheck{false, std::string(RulesStatusName(result.status)), 0, 0, 0};
                const bool matches =
                    check.valid && MatchesOptimum(check.length, p.optimal, p.decimals);
                valid += check.valid;
                optimal += matches;
                loose += check.valid && MatchesOptimum(check.length, p.optimal, p.decimals, 1e-5);
                if (check.valid) {
                    excess = std::max(excess, std::abs(check.length - p.optimal) -
                                                  OptimumTolerance(p.decimals, 0));
                }
                if (!matches) {
                    char line[200];
                    std::snprintf(line, sizeof line, "  FAIL %s line %u %s: %s", set->name.c_str(),
                                  p.line, std::string(AlgorithmName(algorithm)).c_str(),
                                  check.valid ? ("length " + std::to_string(check.length) +
                                                 ", optimum " + std::to_string(p.optimal))
                                                    .c_str()
                                              : check.fault.c_str());
                    failing.push_back(line);
                }
            }
            const double seconds = ThreadCpuSeconds() - begin;
            failures += failing.size();
            std::printf("%-20s %-9s %9zu %9llu %9llu %9zu %11llu %10.2g %9.2f\n", set->name.c_str(),
                        std::string(AlgorithmName(algorithm)).c_str(), set->problems.size(),
                        (unsigned long long)valid, (unsigned long long)optimal, failing.size(),
                        (unsigned long long)loose, excess, seconds);
            for (const std::string& line : failing) {
                std::printf("%s\n", line.c_str());
            }
            std::fflush(stdout);
        }
    }
    std::printf("%s\n", failures == 0 ? "every problem valid and optimal"
                                      : (std::to_string(failures) + " failing").c_str());
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    for (int k = 1; k < argc; k++) {
        if (std::strcmp(argv[k], "--check_all") == 0) {
            return CheckAll();
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    std::vector<std::unique_ptr<ProblemSet>> sets;
    for (const char* map : {"arena2.map", "den011d.map", "brc202d.map"}) {
        if (auto set = LoadSet(map)) {
            benchmark::RegisterBenchmark(("JpsVersusAstar/" + set->name).c_str(), JpsVersusAstar,
                                         set.get())
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            sets.push_back(std::move(set));
        }
    }
    for (const char* map :
         {"AR0011SR.map", "maze512-1-0.map", "random512-10-0.map", "8room_000.map"}) {
        if (auto set = LoadSet(map)) {
            benchmark::RegisterBenchmark(("AstarExpansion/" + set->name).c_str(), AstarExpansion,
                                         set.get())
                ->Unit(benchmark::kMillisecond);
            sets.push_back(std::move(set));
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Two tables, by the kind of case.
    const auto table = [](const char* kind, const char* a, const char* b, const char* ratio) {
        bool header = false;
        for (const auto& [name, runs] : Figures) {
            if (name.rfind(kind, 0) != 0) {
                continue;
            }
            if (!header) {
                std::printf("\n%-32s %12s %12s %8s\n", "case (CPU time, median run)", a, b, ratio);
                header = true;
            }
            const std::vector<double> figures = MedianRun(runs);
            std::printf("%-32s %12.1f %12.1f %8.2f\n", name.c_str(), figures[0], figures[1],
                        figures[2]);
        }
    };
    table("JpsVersusAstar/", "astar us", "jps us", "ratio");
    table("AstarExpansion/", "ns/expansion", "plain ns", "ratio");
    return 0;
}
