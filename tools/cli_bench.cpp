// brassel-cli bench: runs the problems of a scenario file on its map, as the
// workbench would search them at cell size 1, and prints one JSON object per
// problem and a summary of speed and path quality.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "globals/settings.h"
#include "platform/gdi.h"
#include "render/algorithm_view.h"
#include "render/workbench_search.h"
#include "search/grid_search.h"
#include "search/path_check.h"
#include "tools/bench_results.h"
#include "tools/cli_commands.h"
#include "tools/cli_input_file.h"
#include "tools/cli_rules.h"
#include "tools/cli_session.h"
#include "tools/path_measure.h"
#include "tools/scenario_file.h"

namespace {

std::vector<Scenario> ReadScenarioFile(const std::string& path) {
    const std::string text = ReadInputFile(path, "scenario file", MAX_SCENARIO_BYTES);
    try {
        return ParseScenarios(text);
    } catch (const ScenarioFormatError& error) {
        throw UsageError(path + ": " + error.what());
    }
}

// The length of PathPoints as its readers see it (up to the end entry), in the
// scenario's measure. Each segment counts as the shortest 8-connected walk
// along it, max(dx, dy) - min(dx, dy) + sqrt(2) min(dx, dy), which is 1 or
// sqrt(2) for a single step and stays comparable with the optimal length when
// the filter or the straight-line check has joined points.
struct SeenPath {
    double length = 0;
    uint32_t points = 0;
    PathPoint last{0, 0};
};

SeenPath MeasurePath(const GridSearch& search) {
    SeenPath seen;
    for (uint32_t i = 0; !EndsList(search.PathPoints, i); i++) {
        const PathPoint& point = search.PathPoints[i];
        if (i > 0) {
            const double dx = std::fabs(double(point.x) - double(seen.last.x));
            const double dy = std::fabs(double(point.y) - double(seen.last.y));
            seen.length += std::max(dx, dy) - std::min(dx, dy) + std::sqrt(2.0) * std::min(dx, dy);
        }
        seen.last = point;
        seen.points++;
    }
    return seen;
}

std::string Number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// The designed search's path from start to goal, as the workbench reads it
// (up to the end entry, goal first), reversed; empty unless it found one.
std::vector<GridCell> DesignedPath(const GridSearch& search, SearchOutcome status) {
    std::vector<GridCell> path;
    for (uint32_t i = 0; status == SearchOutcome::FOUND && !EndsList(search.PathPoints, i); i++) {
        path.push_back({search.PathPoints[i].x, search.PathPoints[i].y});
    }
    std::reverse(path.begin(), path.end());
    return path;
}

struct Totals {
    uint32_t problems = 0;
    uint32_t skipped = 0;
    uint32_t found = 0;
    uint32_t cut = 0;
    uint32_t noPath = 0;
    uint32_t poolExhausted = 0;
    uint32_t blocked = 0;
    uint64_t expanded = 0;
    std::vector<double> times;
    double ratioSum = 0;
    uint32_t ratioCount = 0;
    // With --check.
    uint32_t valid = 0;
    uint32_t optimal = 0;
    uint32_t failing = 0;
};

// How far a found length may lie above or below the scenario's optimum
// beyond half a unit of its last printed decimal. Some files print optima a
// few millionths short of the exact length of their paths (every optimal
// algorithm agrees on those lengths), so 1e-6 would fail them; 1e-5 covers
// every such case and is still far below the step of any real difference
// (the smallest, sqrt(2) - 1 times a whole number apart, is above 0.4).
constexpr double CHECK_SLACK = 1e-5;

// What --check asks of the path of one problem: valid under its rules and,
// for the optimal algorithms, of the optimal length. Counts it in totals,
// and names a failure in one line on standard error.
class Checker {
  public:
    Checker(std::string scen, PassabilityGrid grid, PathRules rules, bool optimalAlgorithm)
        : scen_(std::move(scen)), grid_(std::move(grid)), rules_(rules),
          optimalAlgorithm_(optimalAlgorithm) {}

    // path is from start to goal; empty when the search found none, with
    // status its word.
    void Check(const Scenario& s, const std::vector<GridCell>& path, const char* status,
               Totals& totals) const {
        std::string fault;
        std::string length = "none";
        if (path.empty()) {
            fault = std::string("no path found (") + status + ")";
        } else {
            const PathCheck check =
                CheckPath(grid_, rules_, {s.startX, s.startY}, {s.goalX, s.goalY}, path);
            length = check.valid ? Number(check.length) : "n/a";
            if (!check.valid) {
                fault = "invalid path: " + check.fault;
            } else {
                totals.valid++;
                const bool optimal =
                    MatchesOptimum(check.length, s.optimal, s.decimals, CHECK_SLACK);
                totals.optimal += optimal;
                if (optimalAlgorithm_ && !optimal) {
                    fault = "not the optimum";
                }
            }
        }
        if (fault.empty()) {
            return;
        }
        totals.failing++;
        std::fprintf(stderr,
                     "brassel-cli: %s line %u: start %u,%u goal %u,%u: length %s, optimum %s: "
                     "%s\n",
                     scen_.c_str(), s.line, s.startX, s.startY, s.goalX, s.goalY, length.c_str(),
                     Number(s.optimal).c_str(), fault.c_str());
    }

  private:
    std::string scen_;
    PassabilityGrid grid_;
    PathRules rules_;
    bool optimalAlgorithm_;
};

// The value at a fraction of the sorted times: the median as the mean of the
// middle two for an even count, other fractions by nearest rank.
double Median(const std::vector<double>& sorted) {
    const size_t n = sorted.size();
    return n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
}

double NearestRank(const std::vector<double>& sorted, double fraction) {
    size_t rank = size_t(std::ceil(fraction * double(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

void PrintSummary(Totals& totals, bool check, const std::string& algorithmFields) {
    std::sort(totals.times.begin(), totals.times.end());
    double total = 0;
    for (double t : totals.times) {
        total += t;
    }
    const bool timed = !totals.times.empty() && total > 0;
    std::printf(
        "{\"summary\":true,\"scenarios\":%u,\"searched\":%zu,\"skipped\":%u,\"found\":%u,"
        "\"cut\":%u,\"no_path\":%u,\"pool_exhausted\":%u,\"blocked\":%u,\"total_time_s\":%s,"
        "\"searches_per_s\":%s,\"median_time_s\":%s,\"p99_time_s\":%s,\"expanded_per_s\":%s,"
        "\"ns_per_expansion\":%s,\"mean_length_ratio\":%s,\"ratio_count\":%u%s%s}\n",
        totals.problems, totals.times.size(), totals.skipped, totals.found, totals.cut,
        totals.noPath, totals.poolExhausted, totals.blocked, Number(total).c_str(),
        timed ? Number(double(totals.times.size()) / total).c_str() : "null",
        totals.times.empty() ? "null" : Number(Median(totals.times)).c_str(),
        totals.times.empty() ? "null" : Number(NearestRank(totals.times, 0.99)).c_str(),
        timed ? Number(double(totals.expanded) / total).c_str() : "null",
        totals.expanded > 0 ? Number(total * 1e9 / double(totals.expanded)).c_str() : "null",
        totals.ratioCount > 0 ? Number(totals.ratioSum / totals.ratioCount).c_str() : "null",
        totals.ratioCount,
        check ? (",\"valid\":" + std::to_string(totals.valid) + ",\"optimal\":" +
                 std::to_string(totals.optimal) + ",\"failing\":" + std::to_string(totals.failing))
                    .c_str()
              : "",
        algorithmFields.c_str());
}

} // namespace

const char* const BENCH_HELP =
    "usage: brassel-cli bench --map FILE.map --scen FILE.scen [--weight W] [--straight]\n"
    "                         [--filter] [--pool N|grow] [--reference] [--rules R]\n"
    "                         [--algo A] [--heuristic H] [--check]\n"
    "\n"
    "Runs every problem of a grid benchmark scenario file on its map, in order, with one\n"
    "search object, as the workbench searches: a grid map file whole, at its own size;\n"
    "a BMP or PNG picture at the top-left of the workbench's grid, one cell per pixel.\n"
    "Scenario coordinates are cells.\n"
    "  --weight W     heuristic weight, 0 to 10 (default 0)\n"
    "  --straight     stop when the goal is in straight-line sight\n"
    "  --filter       thin the found path\n"
    "  --pool N|grow  search nodes for a grid map file: N (1 to 16777216), or grow as the\n"
    "                 searches need; the workbench's 100000 by default\n"
    "  --reference    choose nodes with the plain scan of the open list instead of the fast\n"
    "                 list (the same results, slower), to time the one against the "
    "other\n" RULES_OPTIONS_HELP
    "  --check        check every path: valid under its rules (each step to one of the eight\n"
    "                 neighbours, every cell free; under the benchmark rules no corner cut,\n"
    "                 under the designed ones column 0 and row 0 never entered) and, for\n"
    "                 astar, dijkstra and jps, of the scenario's optimal length: within half\n"
    "                 a unit of the optimum's last printed decimal plus 1e-5 (some files\n"
    "                 print optima a few millionths short). A problem without a path fails.\n"
    "                 The summary adds valid, optimal (lengths matching the optimum so, for\n"
    "                 any algorithm) and failing; each failure is one line on standard error\n"
    "                 naming the problem (line, start, goal, length, optimum, reason), and\n"
    "                 the exit code is 1 when any problem fails. Not with --straight or\n"
    "                 --filter, whose paths join points that are not neighbours.\n"
    "Prints one JSON object per problem: index (from 0), line, bucket, start, goal, status\n"
    "(found, no_path, pool_exhausted, blocked, or skipped for coordinates outside the\n"
    "grid searched, counted in one line on standard error), length, cost, optimal, cut,\n"
    "expanded, time_s, map (as the scenario line names it), weight; then a summary object:\n"
    "searches per second, median and 99th-percentile (nearest rank) time, nodes expanded\n"
    "per second, nanoseconds per expanded node, and the mean of length / optimal.\n"
    "\n"
    "length is measured on the path as the workbench reads it: each segment counts as its\n"
    "8-connected walk, max(dx,dy) - min(dx,dy) + sqrt(2) min(dx,dy), so a straight step is 1\n"
    "and a diagonal step sqrt(2); cost is the same walk in the search's units, 3 per\n"
    "straight and 4 per diagonal step (null, like length, unless the path was found).\n"
    "The path list ends at the first point in column 0, and the workbench's holds at most\n"
    "999 points, nearest the goal first: a path from a start in column 0, or one longer\n"
    "than the workbench's list, is seen without its first part. Such a path\n"
    "is marked \"cut\":true, its length is that of the part seen, and the mean ratio leaves\n"
    "it out, as it does problems of optimal length 0. The search never enters column 0 or\n"
    "row 0, so a goal there is found only with --straight or when it is the start.\n"
    "Diagonal steps between two blocked cells are allowed here, but not in the scenario's\n"
    "optimal lengths, so a ratio can fall below 1.\n"
    "\n"
    "Under the benchmark rules a problem's line holds the same fields (cut always false,\n"
    "cost equal to length) and generated, algorithm, rules, and for jps jump_points; the\n"
    "summary adds algorithm and rules. Every cell may be entered, and no path is cut.\n";

int RunBench(const std::vector<std::string>& args) {
    Options options(args, {{"--map", true},
                           {"--scen", true},
                           {"--weight", true},
                           {"--straight", false},
                           {"--filter", false},
                           {"--pool", true},
                           {"--reference", false},
                           {"--rules", true},
                           {"--algo", true},
                           {"--heuristic", true},
                           {"--check", false}});
    const AlgorithmChoice choice = AlgorithmOption(options);
    const bool check = options.Has("--check");
    if (check && (options.Has("--straight") || options.Has("--filter"))) {
        throw UsageError("--check needs paths of single steps; --straight and --filter join "
                         "points that are not neighbours");
    }
    if (!choice.designed && options.Has("--reference")) {
        throw UsageError("--reference applies to the designed search only");
    }
    const std::string& map = options.Value("--map");
    const std::vector<Scenario> scenarios = ReadScenarioFile(options.Value("--scen"));
    const uint32_t pool = PoolOption(options);
    CliSession session;
    ApplySearchOptions(options, choice.designed);
    // A grid map file is searched whole; a picture one cell per pixel.
    CellSize = 1;
    uint32_t mapWidth = 0;
    uint32_t mapHeight = 0;
    std::string cutNotice;
    if (IsGridMapFile(map)) {
        session.LoadSearchMap(map, pool, false);
        mapWidth = session.Engine().Columns();
        mapHeight = session.Engine().Rows();
    } else {
        if (pool != NODE_POOL_SIZE) {
            throw UsageError("--pool applies to a grid map file; a picture is searched in the "
                             "workbench's grid with its 100000 nodes");
        }
        // The cut is said at the end, in the one line that also counts the
        // problems it left out.
        const MapFileFacts facts = session.LoadMapFile(map, false);
        cutNotice = CutNotice(map, facts);
        mapWidth = uint32_t(facts.width);
        mapHeight = uint32_t(facts.height);
    }
    GridSearch& search = session.Engine();
    search.FastOpenList.Disabled = options.Has("--reference");
    const SearchOptions searchOptions = choice.designed ? QueryOptions(options) : SearchOptions{};

    // A scenario made for a map of another size belongs to another map.
    for (const Scenario& s : scenarios) {
        if (s.mapWidth != mapWidth || s.mapHeight != mapHeight) {
            throw UsageError(options.Value("--scen") + ": line " + std::to_string(s.line) +
                             ": the problem is for a " + std::to_string(s.mapWidth) + " x " +
                             std::to_string(s.mapHeight) + " map, but " + map + " is " +
                             std::to_string(mapWidth) + " x " + std::to_string(mapHeight));
        }
    }
    const uint32_t columns = search.RegionColumns();
    const uint32_t rows = search.RegionRows();
    const bool optimalAlgorithm =
        !choice.designed &&
        (choice.algorithm == SearchAlgorithm::ASTAR ||
         choice.algorithm == SearchAlgorithm::DIJKSTRA || choice.algorithm == SearchAlgorithm::JPS);
    std::unique_ptr<Checker> checker;
    if (check) {
        checker = std::make_unique<Checker>(
            options.Value("--scen"), PassabilityOf(search),
            choice.designed ? PathRules::DESIGNED : PathRules::BENCHMARK, optimalAlgorithm);
    }
    std::unique_ptr<RulesSearch> rules;
    RulesResult rulesResult;
    if (!choice.designed) {
        rules = std::make_unique<RulesSearch>(PassabilityOf(search));
    }

    Totals totals;
    for (size_t index = 0; index < scenarios.size(); index++) {
        const Scenario& s = scenarios[index];
        totals.problems++;
        std::printf("{\"index\":%zu,\"line\":%u,\"bucket\":%u,\"start\":[%u,%u],\"goal\":[%u,%u],",
                    index, s.line, s.bucket, s.startX, s.startY, s.goalX, s.goalY);
        if (s.startX >= columns || s.goalX >= columns || s.startY >= rows || s.goalY >= rows) {
            totals.skipped++;
            std::printf(
                "\"status\":\"skipped\",\"length\":null,\"cost\":null,\"optimal\":%s,\"cut\":false,"
                "\"expanded\":null,\"time_s\":null,\"map\":%s,\"weight\":%u}\n",
                Number(s.optimal).c_str(), JsonString(s.map).c_str(), searchOptions.weight);
            continue;
        }
        if (rules) {
            const RulesQuery query =
                MakeRulesQuery(choice, s.startX, s.startY, s.goalX, s.goalY, false);
            const double seconds = TimedSearch(*rules, query, rulesResult);
            totals.times.push_back(seconds);
            totals.expanded += rulesResult.expanded;
            const bool found = rulesResult.status == RulesStatus::FOUND;
            if (found) {
                totals.found++;
                if (s.optimal > 0) {
                    totals.ratioSum += rulesResult.cost / s.optimal;
                    totals.ratioCount++;
                }
            } else if (rulesResult.status == RulesStatus::NO_PATH) {
                totals.noPath++;
            } else {
                totals.blocked++;
            }
            const std::string length = found ? Number(rulesResult.cost) : "null";
            std::printf(
                "\"status\":\"%s\",\"length\":%s,\"cost\":%s,\"optimal\":%s,"
                "\"cut\":false,\"expanded\":%llu,\"generated\":%llu,\"time_s\":%.9f%s,"
                "\"map\":%s,\"weight\":%s}\n",
                RulesStatusWord(rulesResult.status), length.c_str(), length.c_str(),
                Number(s.optimal).c_str(), static_cast<unsigned long long>(rulesResult.expanded),
                static_cast<unsigned long long>(rulesResult.generated), seconds,
                AlgorithmFieldsJson(choice, rulesResult).c_str(), JsonString(s.map).c_str(),
                Number(choice.algorithm == SearchAlgorithm::WASTAR ? choice.weight : 1).c_str());
            if (checker) {
                checker->Check(s, rulesResult.path, RulesStatusWord(rulesResult.status), totals);
            }
            continue;
        }
        const SearchResult& result =
            search.FindPath(SearchQuery{s.startX, s.startY, s.goalX, s.goalY, searchOptions});
        const double seconds =
            double(result.endCount - result.startCount) / double(CounterFrequency);
        const size_t expanded = result.expanded;
        totals.times.push_back(seconds);
        totals.expanded += expanded;
        std::string length = "null";
        bool cut = false;
        switch (result.status) {
        case SearchOutcome::FOUND: {
            const SeenPath seen = MeasurePath(search);
            cut = seen.points == 0 || seen.last.x != s.startX || seen.last.y != s.startY;
            length = Number(seen.length);
            totals.found++;
            totals.cut += cut;
            if (!cut && s.optimal > 0) {
                totals.ratioSum += seen.length / s.optimal;
                totals.ratioCount++;
            }
            break;
        }
        case SearchOutcome::NO_PATH:
            totals.noPath++;
            break;
        case SearchOutcome::POOL_EXHAUSTED:
            totals.poolExhausted++;
            break;
        case SearchOutcome::REFUSED:
        case SearchOutcome::NONE:
            totals.blocked++;
            break;
        }
        const std::string cost =
            result.status == SearchOutcome::FOUND ? std::to_string(result.cost) : "null";
        std::printf("\"status\":\"%s\",\"length\":%s,\"cost\":%s,\"optimal\":%s,\"cut\":%s,"
                    "\"expanded\":%zu,\"time_s\":%.9f,\"map\":%s,\"weight\":%u}\n",
                    OutcomeWord(result.status), length.c_str(), cost.c_str(),
                    Number(s.optimal).c_str(), cut ? "true" : "false", expanded, seconds,
                    JsonString(s.map).c_str(), searchOptions.weight);
        if (checker) {
            checker->Check(s, DesignedPath(search, result.status), OutcomeWord(result.status),
                           totals);
        }
    }
    PrintSummary(totals, check,
                 rules ? ",\"algorithm\":\"" + choice.Name() + "\",\"rules\":\"benchmark\"" : "");
    std::string said = cutNotice;
    if (totals.skipped > 0) {
        said += (said.empty() ? "" : "; ") + std::to_string(totals.skipped) + " of " +
                std::to_string(totals.problems) +
                " problems skipped: a start or goal lies outside the " + std::to_string(columns) +
                " x " + std::to_string(rows) +
                (session.Whole() ? " cells searched" : " cells shown");
    }
    if (!said.empty()) {
        std::fprintf(stderr, "brassel-cli: %s\n", said.c_str());
    }
    return totals.failing > 0 ? 1 : 0;
}
