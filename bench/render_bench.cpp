// One whole frame on the shipped shapes map, at the default settings and at
// cell size 1 with the walkable and visited layers on, each with the frame's
// own search and without it; then the worst frame of a sweep over starts and
// goals on every shipped map, at cell size 1 with every layer and the
// straight-line check (F6) on.
//
// "Without the search" runs the same frame after one real search, with the
// start cell then marked blocked: the frame's search is refused at once
// (two counter reads), and the path, the visited marks and so the drawing
// stay those of the real search. The difference between the two figures is
// the search's share of the frame.
//
// Build and run (Release):
//   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRASSEL_TESTS=OFF
//   cmake --build build/release --target render_bench && build/release/bench/render_bench
// from the repository root, where images/ lies.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "app/shell.h"
#include "globals/settings.h"
#include "platform/perf_counter.h"
#include "render/map_picture.h"
#include "render/render.h"
#include "render/workbench_search.h"
#include "search/grid_search.h"

namespace {

struct FrameSetup {
    uint32_t cellSize;
    float startX, startY;
    uint32_t mouseX, mouseY;
    Switch nodes, visited;
    const char* map = "images/hittest0.bmp";
    Switch waypoints = SWITCH_OFF;
    Switch straightLineCheck = SWITCH_OFF;
};

// The shell's start-up, headless: device, overlay font, vertex records,
// switches, the counter's frequency and the map.
class Workbench {
  public:
    explicit Workbench(const FrameSetup& setup) {
        // Device, overlay font, switches and panel exactly as the shell makes
        // them, with no window.
        if (!InitD3D()) {
            std::abort();
        }
        SetPointAndLineVertices();
        LARGE_INTEGER frequency{};
        QueryPerformanceFrequency(&frequency);
        CounterFrequency = frequency.QuadPart;

        CellSize = setup.cellSize;
        HeuristicWeight = 0;
        StartPointX = setup.startX;
        StartPointY = setup.startY;
        MouseX = setup.mouseX;
        MouseY = setup.mouseY;
        ShowImage = SWITCH_ON;
        ShowLines = SWITCH_ON;
        ShowWaypoints = setup.waypoints;
        ShowNodes = setup.nodes;
        ShowVisitedNodes = setup.visited;
        UseStraightLineCheck = setup.straightLineCheck;
        UseAdvancedFiltering = SWITCH_OFF;
        LoadMap(setup.map);
    }
    ~Workbench() { ShutDown(); }

    // One real search, then the start cell blocked so later frames keep its
    // result without searching again.
    void FreezeSearch() {
        Render();
        frozenOutcome = Search.Outcome;
        const uint32_t startX = static_cast<uint32_t>(StartPointX) / CellSize;
        const uint32_t startY = static_cast<uint32_t>(StartPointY) / CellSize;
        Search.SetCell(startX, startY, Search.Cell(startX, startY) | CELL_BLOCKED);
    }

    SearchOutcome frozenOutcome = SearchOutcome::NONE;
};

uint32_t VisitedCells() {
    uint32_t visited = 0;
    for (uint32_t i = 0; i < ActiveColumns(CellSize); i++) {
        for (uint32_t j = 0; j < ActiveRows(CellSize); j++) {
            visited += (Search.Cell(i, j) & CELL_VISITED) != 0 ? 1 : 0;
        }
    }
    return visited;
}

// The start-up view with the mouse low on the right: map picture and path.
constexpr FrameSetup DEFAULT_FRAME{10, 0.0f, 0.0f, 600, 450, SWITCH_OFF, SWITCH_OFF};
// One pixel per cell, every walkable cell and every reached cell drawn.
constexpr FrameSetup CELL_SIZE_1_FRAME{1, 100.0f, 450.0f, 340, 400, SWITCH_ON, SWITCH_ON};

void RunFrames(benchmark::State& state, const FrameSetup& setup, bool search) {
    Workbench workbench(setup);
    if (!search) {
        workbench.FreezeSearch();
    }
    for (auto _ : state) {
        Render();
    }
    const SearchOutcome outcome = search ? Search.Outcome : workbench.frozenOutcome;
    state.counters["path_found"] = outcome == SearchOutcome::FOUND ? 1 : 0;
    state.counters["visited"] = VisitedCells();
}

void BM_FrameDefault(benchmark::State& state) {
    RunFrames(state, DEFAULT_FRAME, true);
}
void BM_FrameDefaultWithoutSearch(benchmark::State& state) {
    RunFrames(state, DEFAULT_FRAME, false);
}
void BM_FrameCellSize1Layers(benchmark::State& state) {
    RunFrames(state, CELL_SIZE_1_FRAME, true);
}
void BM_FrameCellSize1LayersWithoutSearch(benchmark::State& state) {
    RunFrames(state, CELL_SIZE_1_FRAME, false);
}

// The sweep: five starts (near the corners and the centre) and a 16 x 12
// lattice of goals over the whole screen, each moved to the nearest free cell
// along its row, so every frame searches.
constexpr uint32_t SWEEP_GOAL_COLUMNS = 16;
constexpr uint32_t SWEEP_GOAL_ROWS = 12;
constexpr uint32_t SWEEP_STARTS[][2] = {{40, 40}, {760, 40}, {400, 300}, {40, 560}, {760, 560}};
// Each frame runs this often and keeps its least CPU time, so that one
// interrupted run does not count as the worst frame.
constexpr int SWEEP_REPEATS = 2;
// The slowest frames of the sweep, and how often each runs again before the
// worst of them is taken.
constexpr size_t SWEEP_RECHECKED = 10;
constexpr int SWEEP_RECHECK_REPEATS = 6;

// The free cell at or after (x, y) in its row, wrapping, or false.
bool FreeCellNear(uint32_t& x, uint32_t y) {
    for (uint32_t step = 0; step < GRID_COLUMNS; step++) {
        const uint32_t candidate = (x + step) % GRID_COLUMNS;
        if (candidate != 0 && y != 0 && (Search.Cell(candidate, y) & CELL_BLOCKED) == 0) {
            x = candidate;
            return true;
        }
    }
    return false;
}

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

void BM_FrameSweep(benchmark::State& state, const char* map) {
    FrameSetup setup{1, 0.0f, 0.0f, 0, 0, SWITCH_ON, SWITCH_ON};
    setup.map = map;
    setup.waypoints = SWITCH_ON;
    setup.straightLineCheck = SWITCH_ON;
    Workbench workbench(setup);
    struct Query {
        uint32_t sx, sy, gx, gy;
    };
    std::vector<Query> queries;
    for (const auto& start : SWEEP_STARTS) {
        uint32_t sx = start[0];
        if (!FreeCellNear(sx, start[1])) {
            continue;
        }
        for (uint32_t row = 0; row < SWEEP_GOAL_ROWS; row++) {
            for (uint32_t column = 0; column < SWEEP_GOAL_COLUMNS; column++) {
                uint32_t gx = (2 * column + 1) * GRID_COLUMNS / (2 * SWEEP_GOAL_COLUMNS);
                const uint32_t gy = (2 * row + 1) * GRID_ROWS / (2 * SWEEP_GOAL_ROWS);
                if (FreeCellNear(gx, gy)) {
                    queries.push_back({sx, start[1], gx, gy});
                }
            }
        }
    }
    // A frame's CPU time: the least of some runs, so that a run slowed by
    // another process does not count.
    auto frameSeconds = [](const Query& q, int runs) {
        StartPointX = static_cast<float>(q.sx);
        StartPointY = static_cast<float>(q.sy);
        MouseX = q.gx;
        MouseY = q.gy;
        double least = 1e9;
        for (int run = 0; run < runs; run++) {
            const double before = ThreadCpuSeconds();
            Render();
            least = std::min(least, ThreadCpuSeconds() - before);
        }
        return least;
    };
    double worst = 0.0;
    double sum = 0.0;
    Query worstQuery{};
    for (auto _ : state) {
        std::vector<std::pair<double, size_t>> times;
        sum = 0.0;
        for (size_t i = 0; i < queries.size(); i++) {
            const double seconds = frameSeconds(queries[i], SWEEP_REPEATS);
            sum += seconds;
            times.push_back({seconds, i});
        }
        // The slowest frames again, more often: the worst of their least times.
        std::sort(times.rbegin(), times.rend());
        times.resize(std::min<size_t>(times.size(), SWEEP_RECHECKED));
        worst = 0.0;
        for (const auto& [seconds, i] : times) {
            const double again = frameSeconds(queries[i], SWEEP_RECHECK_REPEATS);
            if (again > worst) {
                worst = again;
                worstQuery = queries[i];
            }
        }
    }
    state.counters["frames"] = static_cast<double>(queries.size());
    state.counters["worst_ms"] = worst * 1e3;
    state.counters["mean_ms"] = queries.empty() ? 0.0 : sum * 1e3 / queries.size();
    state.counters["worst_start_x"] = worstQuery.sx;
    state.counters["worst_start_y"] = worstQuery.sy;
    state.counters["worst_goal_x"] = worstQuery.gx;
    state.counters["worst_goal_y"] = worstQuery.gy;
}

} // namespace

BENCHMARK_CAPTURE(BM_FrameSweep, hittest0, "images/hittest0.bmp")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_FrameSweep, hittest1, "images/hittest1.bmp")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_FrameSweep, hittest2, "images/hittest2.bmp")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_FrameSweep, hittest3, "images/hittest3.bmp")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK(BM_FrameDefault)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameDefaultWithoutSearch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameCellSize1Layers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameCellSize1LayersWithoutSearch)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
