// The cost of the straight-line check (F6): every case runs the same search
// with the check off and on, alternating the two in every iteration, and
// reports their CPU times and the ratio on / off. The table at the end gives
// every ratio and the largest.
//
//   build/release/bench/sight_bench --benchmark_min_time=0.2
//   build/release/bench/sight_bench --benchmark_filter='thin/'
//
// Cases: Sight/MAP/QUERY/wW at cell size 1, on the shipped maps (a sweep of
// corner-to-corner and side-to-side queries, each end moved to the nearest
// free cell), on every grid benchmark map in ../shared/data/movingai (the
// longest problem of its scenario file that fits the grid, and one from the
// middle bucket), and on the thin-wall grids (thin_wall_grids.h).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/thin_wall_grids.h"
#include "globals/settings.h"
#include "render/workbench_search.h"
#include "search/grid_search.h"
#include "tools/cli_session.h"
#include "tools/scenario_file.h"

namespace {

// Both paths are built from BRASSEL_SOURCE_DIR rather than the working directory, and the grid
// benchmark maps are looked for beside the source tree's parent.
const std::filesystem::path SOURCE_DIR = BRASSEL_SOURCE_DIR;
const std::filesystem::path MOVINGAI_DIR = SOURCE_DIR / ".." / "shared" / "data" / "movingai";

using Blocked = std::vector<uint8_t>;

// One registered case. blocked is a private copy of the grid, column after column, so cell (2, 5)
// sits at index 2 * GRID_ROWS + 5. Register overwrites weight for each of 0 and 1.
struct SightCase {
    std::string name;
    Blocked blocked; // by x * GRID_ROWS + y
    ThinWallQuery query;
    uint32_t weight;
};

// Keyed by the case name with its /wW suffix. RunSight writes an entry after its loop and main
// reads them all once every benchmark has run; a case that runs again replaces its entry.
std::map<std::string, std::pair<double, double>> Results; // off ms, on ms

// This is the thread's CPU time, not wall time, so time spent off the CPU is not charged to either
// search.
double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Snapshots the blocked flags as 1 or 0, so a case keeps its own grid after the next map is loaded
// into Search.
Blocked ReadGrid(const GridSearch& search) {
    Blocked blocked(size_t(GRID_COLUMNS) * GRID_ROWS);
    for (uint32_t x = 0; x < GRID_COLUMNS; x++) {
        for (uint32_t y = 0; y < GRID_ROWS; y++) {
            blocked[size_t(x) * GRID_ROWS + y] = (search.Cell(x, y) & CELL_BLOCKED) != 0;
        }
    }
    return blocked;
}

// Column and row 0 count as not free, as do coordinates past the grid, so scenario problems
// outside the grid are dropped rather than read past the vector.
bool FreeCell(const Blocked& blocked, uint32_t x, uint32_t y) {
    return x >= 1 && y >= 1 && x < GRID_COLUMNS && y < GRID_ROWS &&
           !blocked[size_t(x) * GRID_ROWS + y];
}

// The free cell off column and row 0 nearest to (x, y) by Chebyshev distance.
std::optional<std::pair<uint32_t, uint32_t>> NearestFree(const Blocked& blocked, int32_t x,
                                                         int32_t y) {
    // Scans rings of growing Chebyshev radius r, testing only the cells of each ring's edge, so
    // the first hit is a nearest one. Ties go to the smaller dy, then the smaller dx; r = 1 tests
    // 8 cells. Negative coordinates are skipped before the cast.
    for (int32_t r = 0; r < int32_t(GRID_COLUMNS); r++) {
        for (int32_t dy = -r; dy <= r; dy++) {
            for (int32_t dx = -r; dx <= r; dx++) {
                if (std::max(std::abs(dx), std::abs(dy)) == r && x + dx >= 0 && y + dy >= 0 &&
                    FreeCell(blocked, uint32_t(x + dx), uint32_t(y + dy))) {
                    return std::make_pair(uint32_t(x + dx), uint32_t(y + dy));
                }
            }
        }
    }
    return std::nullopt;
}

// Each run builds a fresh search from the case's copy, at cell size 1, with filtering off.
void RunSight(benchmark::State& state, const SightCase& c) {
    auto search = std::make_unique<GridSearch>();
    for (uint32_t x = 0; x < GRID_COLUMNS; x++) {
        for (uint32_t y = 0; y < GRID_ROWS; y++) {
            search->SetCell(x, y, c.blocked[size_t(x) * GRID_ROWS + y] ? CELL_BLOCKED : 0);
        }
    }
    search->SetActiveRegion(ActiveColumns(1), ActiveRows(1));
    search->Options = SearchOptions{c.weight, false, false};
    const ThinWallQuery& q = c.query;
    double off = 0;
    double on = 0;
    size_t expandedOff = 0;
    size_t expandedOn = 0;
    // Every iteration runs off and then on back to back, so drift over the run touches both
    // figures alike. The expanded counts are those of the last iteration.
    for (auto _ : state) {
        search->Options.straightLineCheck = false;
        double t0 = ThreadCpuSeconds();
        search->FindPath(q.startX, q.startY, q.goalX, q.goalY);
        double t1 = ThreadCpuSeconds();
        expandedOff = search->ClosedList.size();
        search->Options.straightLineCheck = true;
        search->FindPath(q.startX, q.startY, q.goalX, q.goalY);
        double t2 = ThreadCpuSeconds();
        expandedOn = search->ClosedList.size();
        off += t1 - t0;
        on += t2 - t1;
    }
    // These are per-iteration means in ms. The ratio is 0 when the off time is 0, so there is no
    // division by zero.
    const double n = double(state.iterations());
    state.counters["off_ms"] = off / n * 1e3;
    state.counters["on_ms"] = on / n * 1e3;
    state.counters["ratio"] = off > 0 ? on / off : 0;
    state.counters["exp_off"] = double(expandedOff);
    state.counters["exp_on"] = double(expandedOn);
    Results[c.name] = {off / n * 1e3, on / n * 1e3};
}

// c is taken by value and copied into each lambda, so the case outlives this call and the two
// weights never share a SightCase.
void Register(SightCase c) {
    for (uint32_t weight : {0u, 1u}) {
        c.weight = weight;
        const std::string name = c.name + "/w" + std::to_string(weight);
        SightCase named = c;
        named.name = name;
        benchmark::RegisterBenchmark(("Sight/" + name).c_str(), [named](benchmark::State& state) {
            RunSight(state, named);
        })->Unit(benchmark::kMillisecond);
    }
}

// Five queries on each of hittest0 to hittest3, each end moved to the nearest free cell. A query
// is dropped when either end finds none.
void RegisterShippedMaps(CliSession& session) {
    struct Query {
        const char* name;
        int32_t sx, sy, gx, gy;
    };
    const Query queries[] = {
        {"diag", 20, 20, 780, 580},  {"antidiag", 780, 20, 20, 580}, {"across", 100, 300, 700, 300},
        {"down", 400, 20, 400, 580}, {"back", 780, 580, 20, 20},
    };
    for (int n = 0; n < 4; n++) {
        const std::string path =
            (SOURCE_DIR / "images" / ("hittest" + std::to_string(n) + ".bmp")).string();
        session.LoadMapFile(path);
        const Blocked blocked = ReadGrid(Search);
        for (const Query& q : queries) {
            auto start = NearestFree(blocked, q.sx, q.sy);
            auto goal = NearestFree(blocked, q.gx, q.gy);
            if (start && goal) {
                Register({"hittest" + std::to_string(n) + "/" + q.name,
                          blocked,
                          {start->first, start->second, goal->first, goal->second},
                          0});
            }
        }
    }
}

// Without the directory, only these cases are skipped and the rest still run.
void RegisterMovingAi(CliSession& session) {
    if (!std::filesystem::exists(MOVINGAI_DIR)) {
        std::fprintf(stderr, "sight_bench: %s not found: the grid benchmark maps are skipped\n",
                     MOVINGAI_DIR.string().c_str());
        return;
    }
    std::vector<std::filesystem::path> maps;
    for (const auto& entry : std::filesystem::directory_iterator(MOVINGAI_DIR)) {
        if (entry.path().extension() == ".map") {
            maps.push_back(entry.path());
        }
    }
    // Sorting gives the same registration order on every run, whatever order the directory lists.
    std::sort(maps.begin(), maps.end());
    for (const auto& map : maps) {
        std::ifstream file(map.string() + ".scen");
        if (!file) {
            continue;
        }
        std::ostringstream text;
        text << file.rdbuf();
        std::vector<Scenario> problems;
        // A malformed scenario file skips its map rather than ending the program.
        try {
            problems = ParseScenarios(text.str());
        } catch (const ScenarioFormatError&) {
            continue;
        }
        session.LoadMapFile(map.string());
        const Blocked blocked = ReadGrid(Search);
        // Problems whose ends are both free in this grid; the pointers stay valid because problems
        // is not changed afterwards.
        std::vector<const Scenario*> fitting;
        for (const Scenario& p : problems) {
            if (FreeCell(blocked, p.startX, p.startY) && FreeCell(blocked, p.goalX, p.goalY)) {
                fitting.push_back(&p);
            }
        }
        if (fitting.empty()) {
            continue;
        }
        const std::string stem = map.stem().string();
        // The last fitting problem is taken as the longest, and the middle one by index: with 9
        // fitting, that is index 4.
        const Scenario* longest = fitting.back();
        const Scenario* middle = fitting[fitting.size() / 2];
        for (auto [name, p] : {std::make_pair("far", longest), std::make_pair("mid", middle)}) {
            Register({stem + "/" + name, blocked, {p->startX, p->startY, p->goalX, p->goalY}, 0});
        }
    }
}

// One scratch search is redrawn for each grid, and each grid is read back before the next is
// drawn.
void RegisterThinWalls() {
    auto search = std::make_unique<GridSearch>();
    for (ThinWall grid : THIN_WALLS) {
        const ThinWallQuery q = DrawThinWalls(*search, grid);
        Register({std::string("thin/") + ThinWallName(grid), ReadGrid(*search), q, 0});
    }
}

} // namespace

// Registration runs before Initialize, so a filter such as 'thin/' selects among every case.
int main(int argc, char** argv) {
    CliSession session;
    // Set to 1 before any map is loaded, matching the cell size the cases search at.
    CellSize = 1;
    RegisterShippedMaps(session);
    RegisterMovingAi(session);
    RegisterThinWalls();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The table covers only the cases that ran. A case with an off time of 0 shows ratio 0 and can
    // never be the largest.
    std::printf("\n%-40s %10s %10s %7s\n", "case (CPU time, alternated)", "F6 off ms", "F6 on ms",
                "on/off");
    double worst = 0;
    std::string worstName;
    for (const auto& [name, times] : Results) {
        const double ratio = times.first > 0 ? times.second / times.first : 0;
        std::printf("%-40s %10.3f %10.3f %7.2f\n", name.c_str(), times.first, times.second, ratio);
        if (ratio > worst) {
            worst = ratio;
            worstName = name;
        }
    }
    std::printf("largest ratio: %.2f (%s)\n", worst, worstName.c_str());
    return 0;
}
