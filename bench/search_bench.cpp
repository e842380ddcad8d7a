// FindPath on grids made in code, at cell size 1 where a search can use the
// whole node pool. Every case runs twice, with the heap open list and with the
// reference scan, and a table at the end gives each pair's ratio from the same
// run.
//
//   build/release/bench/search_bench --benchmark_min_time=0.1 --benchmark_repetitions=5
//
// Grids (800 x 600 cells):
//   open    no obstacle; weight 0 from the middle to a far corner fills the pool
//   random  a fifth of the cells blocked at random (fixed seed), corner to corner
//   wall    open but for a wall with one gap at its far end, so the straight-line
//           check walks long lines from every node in front of the wall
//   trivial start equal to goal: what every search pays before its first expansion
//   thin/*  the grids of 1-cell walls of thin_wall_grids.h, hard for the
//           straight-line check (sight_bench times that check on and off)

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "bench/thin_wall_grids.h"
#include "search/grid_search.h"

namespace {

enum class Grid { Open, Random, Wall, Trivial };

struct Query {
    uint32_t startX, startY, goalX, goalY;
};

const char* GridName(Grid grid) {
    switch (grid) {
    case Grid::Open:
        return "open";
    case Grid::Random:
        return "random";
    case Grid::Wall:
        return "wall";
    case Grid::Trivial:
        return "trivial";
    }
    return "";
}

Query DrawGrid(GridSearch& search, Grid grid) {
    for (uint32_t x = 0; x < GRID_COLUMNS; x++) {
        for (uint32_t y = 0; y < GRID_ROWS; y++) {
            search.SetCell(x, y, 0);
        }
    }
    switch (grid) {
    case Grid::Open:
        return {400, 300, 790, 590};
    case Grid::Random: {
        std::mt19937 rng(7);
        for (uint32_t x = 0; x < GRID_COLUMNS; x++) {
            for (uint32_t y = 0; y < GRID_ROWS; y++) {
                search.SetCell(x, y, rng() % 5 == 0 ? CELL_BLOCKED : 0);
            }
        }
        search.SetCell(10, 10, 0);
        search.SetCell(790, 590, 0);
        return {10, 10, 790, 590};
    }
    case Grid::Wall:
        for (uint32_t y = 1; y < 580; y++) {
            search.SetCell(600, y, CELL_BLOCKED);
        }
        return {500, 300, 700, 300};
    case Grid::Trivial:
        return {400, 300, 400, 300};
    }
    return {};
}

// Times the search between two cells of a grid already drawn, at cell size 1
// with the settings given, and counts the nodes it expanded.
void TimeSearch(benchmark::State& state, GridSearch& search, uint32_t startX, uint32_t startY,
                uint32_t goalX, uint32_t goalY, uint32_t weight, bool straight, bool filter) {
    search.SetActiveRegion(ActiveColumns(1), ActiveRows(1));
    search.Options = SearchOptions{weight, straight, filter};
    for (auto _ : state) {
        search.FindPath(startX, startY, goalX, goalY);
        benchmark::DoNotOptimize(search.PathPoints[0]);
    }
    state.counters["expanded"] = static_cast<double>(search.ClosedList.size());
}

void RunFindPath(benchmark::State& state, Grid grid, uint32_t weight, bool straight, bool filter,
                 bool reference) {
    auto search = std::make_unique<GridSearch>();
    search->FastOpenList.Disabled = reference;
    const Query q = DrawGrid(*search, grid);
    TimeSearch(state, *search, q.startX, q.startY, q.goalX, q.goalY, weight, straight, filter);
    const size_t used = search->ClosedList.size() + search->OpenList.size();
    state.counters["nodes"] = static_cast<double>(used);
    state.counters["pool_out"] = used == NODE_POOL_SIZE ? 1 : 0;
}

void RegisterCases() {
    for (Grid grid : {Grid::Open, Grid::Random, Grid::Wall, Grid::Trivial}) {
        for (uint32_t weight : {0u, 1u}) {
            for (bool straight : {false, true}) {
                for (bool filter : {false, true}) {
                    if (grid == Grid::Trivial && (weight != 0 || straight || filter)) {
                        continue;
                    }
                    for (bool reference : {false, true}) {
                        char name[96];
                        std::snprintf(name, sizeof(name), "FindPath/%s/w%u/straight%d/filter%d/%s",
                                      GridName(grid), weight, straight, filter,
                                      reference ? "reference" : "fast");
                        benchmark::RegisterBenchmark(name, RunFindPath, grid, weight, straight,
                                                     filter, reference)
                            ->Unit(benchmark::kMillisecond);
                    }
                }
            }
        }
    }
}

void RunThinWalls(benchmark::State& state, ThinWall grid, uint32_t weight, bool straight,
                  bool reference) {
    auto search = std::make_unique<GridSearch>();
    search->FastOpenList.Disabled = reference;
    const ThinWallQuery q = DrawThinWalls(*search, grid);
    TimeSearch(state, *search, q.startX, q.startY, q.goalX, q.goalY, weight, straight, false);
}

void RegisterThinWalls() {
    for (ThinWall grid : THIN_WALLS) {
        for (uint32_t weight : {0u, 1u}) {
            for (bool straight : {false, true}) {
                for (bool reference : {false, true}) {
                    char name[96];
                    std::snprintf(name, sizeof(name), "FindPath/thin/%s/w%u/straight%d/%s",
                                  ThinWallName(grid), weight, straight,
                                  reference ? "reference" : "fast");
                    benchmark::RegisterBenchmark(name, RunThinWalls, grid, weight, straight,
                                                 reference)
                        ->Unit(benchmark::kMillisecond);
                }
            }
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    RegisterCases();
    RegisterThinWalls();
    return RunBenchmarksWithRatios(argc, argv);
}
