// The search benchmark of the page: the problems of one grid benchmark
// scenario file (brc202d, embedded) searched in the workbench's grid at cell
// size 1 by the workbench's own engine, in order, each search's time printed
// as it ends. The same searches natively, for comparison (the sum of the
// lines' time_s; the same expansions in all):
//   awk 'NR>1{print $5,$6,$7,$8}' brc202d.map.scen > q.txt
//   brassel-cli search --map brc202d.map --cell 1 --queries q.txt

#include <emscripten.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "globals/platform_objects.h"
#include "globals/settings.h"
#include "platform/perf_counter.h"
#include "render/map_picture.h"
#include "render/workbench_search.h"
#include "search/grid_search.h"
#include "tools/scenario_file.h"

namespace {

constexpr const char* MAP_FILE = "/bench/brc202d.map";
constexpr const char* SCENARIO_FILE = "/bench/brc202d.map.scen";
// The page is given back its thread this often, so it shows the lines so far.
constexpr size_t PROBLEMS_PER_YIELD = 100;

std::string ReadFile(const char* path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The device the map picture needs, as brassel-cli makes it: no window.
bool MakeDevice() {
    D3DObject = Direct3DCreate8(D3D_SDK_VERSION);
    if (D3DObject == nullptr) {
        return false;
    }
    D3DObject->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &DisplayMode);
    PresentParams = D3DPRESENT_PARAMETERS{};
    PresentParams.BackBufferWidth = 800;
    PresentParams.BackBufferHeight = 600;
    PresentParams.BackBufferFormat = DisplayMode.Format;
    PresentParams.BackBufferCount = 1;
    PresentParams.SwapEffect = D3DSWAPEFFECT_COPY;
    PresentParams.Windowed = TRUE;
    return D3DObject->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr,
                                   D3DCREATE_SOFTWARE_VERTEXPROCESSING, &PresentParams,
                                   &D3DDevice) == S_OK;
}

} // namespace

int main() {
    if (!MakeDevice()) {
        std::puts("error: no device");
        return 1;
    }
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    CounterFrequency = frequency.QuadPart;
    CellSize = 1;
    HeuristicWeight = 0;
    UseStraightLineCheck = SWITCH_OFF;
    UseAdvancedFiltering = SWITCH_OFF;

    // brc202d is 530 x 481 cells: one pixel a cell in the 800 x 600 grid.
    LoadMap(MAP_FILE);
    std::vector<Scenario> problems;
    try {
        problems = ParseScenarios(ReadFile(SCENARIO_FILE));
    } catch (const std::exception& error) {
        std::printf("error: %s\n", error.what());
        return 1;
    }

    double total = 0;
    size_t searched = 0;
    for (size_t i = 0; i < problems.size(); i++) {
        const Scenario& s = problems[i];
        if (s.startX >= GRID_COLUMNS || s.goalX >= GRID_COLUMNS || s.startY >= GRID_ROWS ||
            s.goalY >= GRID_ROWS) {
            continue;
        }
        FindPathWithSettings(s.startX, s.startY, s.goalX, s.goalY);
        const double seconds = double(SearchEndCount - SearchStartCount) / double(CounterFrequency);
        total += seconds;
        searched++;
        // Numbered from 1, of the whole file, with its line in the file.
        std::printf("problem %zu of %zu (line %u): %.3f ms, %zu expanded\n", i + 1,
                    problems.size(), s.line, seconds * 1e3, Search.ClosedList.size());
        if (searched % PROBLEMS_PER_YIELD == 0) {
            emscripten_sleep(0);
        }
    }
    std::printf("summary: %zu searches, %.1f ms in all, %.4f ms per search\n", searched,
                total * 1e3, searched > 0 ? total * 1e3 / double(searched) : 0.0);
    return 0;
}
