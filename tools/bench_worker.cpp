#include "tools/bench_worker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "search/path_check.h"
#include "tools/cli_session.h"

int64_t ThreadCpuNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

namespace {

// How far a found length may lie above or below the scenario's optimum
// beyond half a unit of its last printed decimal. Some files print optima a
// few millionths short of the exact length of their paths (every optimal
// algorithm agrees on those lengths), so 1e-6 would fail them; 1e-5 covers
// every such case and is still far below the step of any real difference
// (the smallest, sqrt(2) - 1 times a whole number apart, is above 0.4).
constexpr double CHECK_SLACK = 1e-5;

std::string Number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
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

} // namespace

BenchWorker::BenchWorker(const BenchCollection& run, const BenchSettings& settings)
    : run_(run), settings_(settings) {}

BenchWorker::~BenchWorker() = default;

void BenchWorker::UseMap(uint32_t index) {
    if (index == map_) {
        return;
    }
    // The engines of the last map go first, so that a worker holds one map's.
    designed_.reset();
    rules_.reset();
    const BenchMap& map = run_.maps[index];
    grid_.Build(map.regionColumns, map.regionRows,
                [&](uint32_t x, uint32_t y) { return map.Blocked(x, y); });
    if (settings_.choice.designed) {
        // A picture is searched as in the workbench's engine: its grid, its
        // pool and its path list, the region at cell size 1.
        designed_ = std::make_unique<GridSearch>(map.columns, map.rows,
                                                 map.picture ? NODE_POOL_SIZE : settings_.pool);
        for (uint32_t y = 0; y < map.rows; y++) {
            for (uint32_t x = 0; x < map.columns; x++) {
                if (map.Blocked(x, y)) {
                    designed_->SetBlocked(x, y, true);
                }
            }
        }
        designed_->SetActiveRegion(map.regionColumns, map.regionRows);
        designed_->FastOpenList.Disabled = settings_.reference;
    } else {
        rules_ = std::make_unique<RulesSearch>(grid_);
    }
    map_ = index;
}

BenchRow BenchWorker::Run(const ProblemRef& problem, size_t weightSlot) {
    const BenchFile& file = run_.files[problem.file];
    const Scenario& s = file.problems[problem.index];
    UseMap(file.mapOf[problem.index]);
    BenchRow row;
    const double weight = settings_.weights[weightSlot];
    row.weight = weight;
    const BenchMap& map = run_.maps[map_];
    if (s.startX >= map.regionColumns || s.goalX >= map.regionColumns ||
        s.startY >= map.regionRows || s.goalY >= map.regionRows) {
        return row;
    }
    row.searched = true;
    if (settings_.choice.designed) {
        SearchDesigned(s, weight, row);
        if (settings_.check) {
            Check(file.scen, s,
                  DesignedPath(*designed_, row.found ? SearchOutcome::FOUND : SearchOutcome::NONE),
                  row);
        }
    } else {
        SearchRules(s, weight, row);
        if (settings_.check) {
            Check(file.scen, s, rulesResult_.path, row);
        }
    }
    return row;
}

void BenchWorker::SearchDesigned(const Scenario& s, double weight, BenchRow& row) {
    SearchOptions options = settings_.designed;
    options.weight = uint32_t(weight);
    const int64_t start = ThreadCpuNanoseconds();
    const SearchResult& result =
        designed_->FindPath(SearchQuery{s.startX, s.startY, s.goalX, s.goalY, options});
    row.timeNs = ThreadCpuNanoseconds() - start;
    row.status = OutcomeWord(result.status);
    row.expanded = result.expanded;
    row.generated = result.generated;
    if (result.status == SearchOutcome::FOUND) {
        const SeenPath seen = MeasurePath(*designed_);
        row.found = true;
        row.cut = seen.points == 0 || seen.last.x != s.startX || seen.last.y != s.startY;
        row.length = seen.length;
        row.cost = result.cost;
    }
}

void BenchWorker::SearchRules(const Scenario& s, double weight, BenchRow& row) {
    AlgorithmChoice choice = settings_.choice;
    choice.weight = weight;
    const RulesQuery query = MakeRulesQuery(choice, s.startX, s.startY, s.goalX, s.goalY, false);
    const int64_t start = ThreadCpuNanoseconds();
    rules_->Search(query, rulesResult_);
    row.timeNs = ThreadCpuNanoseconds() - start;
    row.status = RulesStatusWord(rulesResult_.status);
    row.expanded = rulesResult_.expanded;
    row.generated = rulesResult_.generated;
    row.jumpPoints = rulesResult_.jumpPoints;
    if (rulesResult_.status == RulesStatus::FOUND) {
        row.found = true;
        row.length = rulesResult_.cost;
    }
}

// What --check asks of the path of one problem: valid under its rules and,
// for the optimal algorithms, of the optimal length. path is from start to
// goal, empty when the search found none.
void BenchWorker::Check(const std::string& scen, const Scenario& s,
                        const std::vector<GridCell>& path, BenchRow& row) const {
    std::string fault;
    std::string length = "none";
    if (path.empty()) {
        fault = std::string("no path found (") + row.status + ")";
    } else {
        const PathCheck check =
            CheckPath(grid_, settings_.choice.designed ? PathRules::DESIGNED : PathRules::BENCHMARK,
                      {s.startX, s.startY}, {s.goalX, s.goalY}, path);
        length = check.valid ? Number(check.length) : "n/a";
        if (!check.valid) {
            fault = "invalid path: " + check.fault;
        } else {
            row.valid = true;
            row.matchesOptimum = MatchesOptimum(check.length, s.optimal, s.decimals, CHECK_SLACK);
            if (settings_.OptimalAlgorithm() && !row.matchesOptimum) {
                fault = "not the optimum";
            }
        }
    }
    if (!fault.empty()) {
        char where[160];
        std::snprintf(where, sizeof where, " line %u: start %u,%u goal %u,%u: length ", s.line,
                      s.startX, s.startY, s.goalX, s.goalY);
        row.failure = "brassel-cli: " + scen + where + length + ", optimum " + Number(s.optimal) +
                      ": " + fault;
    }
}
