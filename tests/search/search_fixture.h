#pragma once
// Helpers for search tests: fresh search objects on the heap, the workbench's
// settings a search runs with, and grids drawn as text.

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "search/grid_search.h"

// The workbench's settings a test searches with: the cell size, which gives
// the active region, the weight and the two switches.
struct TestSettings {
    uint32_t cellSize = 10;
    uint32_t weight = 0;
    bool straight = false;
    bool filter = false;
};
inline TestSettings& Settings() {
    static TestSettings settings;
    return settings;
}

// Sets the settings for the life of a test, and puts the start-up values
// back afterwards.
class SearchSettings {
  public:
    SearchSettings(uint32_t cellSize, uint32_t weight = 0, bool straight = false,
                   bool filter = false) {
        Settings() = TestSettings{cellSize, weight, straight, filter};
    }
    ~SearchSettings() { Settings() = TestSettings{}; }
};

// FindPath as the workbench runs it with the settings: the active region of
// the cell size, and the weight and switches as the query's options.
inline void Find(GridSearch& search, uint32_t startX, uint32_t startY, uint32_t goalX,
                 uint32_t goalY) {
    const TestSettings& s = Settings();
    search.SetActiveRegion(ActiveColumns(s.cellSize), ActiveRows(s.cellSize));
    search.FindPath(SearchQuery{startX, startY, goalX, goalY, {s.weight, s.straight, s.filter}});
}

inline std::unique_ptr<GridSearch> NewSearch() {
    return std::make_unique<GridSearch>();
}

// Marks cells from rows of text placed at the top-left: '#' blocked, anything else free.
inline void DrawGrid(GridSearch& search, const std::vector<std::string>& rows) {
    for (uint32_t y = 0; y < rows.size(); y++) {
        for (uint32_t x = 0; x < rows[y].size(); x++) {
            search.SetCell(x, y, rows[y][x] == '#' ? CELL_BLOCKED : 0);
        }
    }
}

// The path list as every reader sees it: the points up to the first x = 0.
inline std::vector<std::pair<uint32_t, uint32_t>> ReadPath(const GridSearch& search) {
    std::vector<std::pair<uint32_t, uint32_t>> points;
    for (uint32_t i = 0; !EndsList(search.PathPoints, i); i++) {
        points.emplace_back(search.PathPoints[i].x, search.PathPoints[i].y);
    }
    return points;
}

using Cell = std::pair<uint32_t, uint32_t>;
using CellList = std::vector<Cell>;

// The walk as a plain loop: samples in order, the parameter accumulated as it
// goes. The search's checks look their parameters up and test the samples in
// other orders, which must not change any answer.
inline bool WalkInOrder(GridSearch& search, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    int32_t n = std::abs(x1 - x2) + std::abs(y1 - y2);
    if (n == 0) {
        return (search.Cell(x1, y1) & CELL_BLOCKED) == 0;
    }
    float step = 1.0f / static_cast<float>(n);
    for (float t = 0.0f; t <= 1.0f;) {
        float a = 1.0f - t;
        float sx = a * static_cast<float>(x1) + static_cast<float>(x2) * t;
        float sy = a * static_cast<float>(y1) + static_cast<float>(y2) * t;
        t = t + step;
        if ((search.Cell(search.RoundToCell(sx), search.RoundToCell(sy)) & CELL_BLOCKED) != 0) {
            return false;
        }
    }
    return true;
}
