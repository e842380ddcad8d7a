#pragma once
// Grids for the benchmark-rules tests, drawn as rows of text or made at
// random. In text, '#' is blocked and '.' free; 'S' and 'G' mark a free start
// and goal, 's' and 'g' a blocked one.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "search/passability_grid.h"
#include "search/rules_search.h"

inline PassabilityGrid GridFromRows(const std::vector<std::string>& rows) {
    PassabilityGrid grid;
    const uint32_t width = rows.empty() ? 0 : uint32_t(rows[0].size());
    grid.Build(width, uint32_t(rows.size()), [&](uint32_t x, uint32_t y) {
        const char c = rows[y][x];
        return c == '#' || c == 's' || c == 'g';
    });
    return grid;
}

// The first cell holding one of the marks, row by row; (0, 0) when none
// does.
inline GridCell FindMark(const std::vector<std::string>& rows, const char* marks) {
    for (uint32_t y = 0; y < rows.size(); y++) {
        const size_t x = rows[y].find_first_of(marks);
        if (x != std::string::npos) {
            return {uint32_t(x), y};
        }
    }
    return {0, 0};
}

// Each cell blocked with the given chance.
inline PassabilityGrid RandomGrid(std::mt19937& random, uint32_t width, uint32_t height,
                                  double blockedShare) {
    std::bernoulli_distribution blocked(blockedShare);
    PassabilityGrid grid;
    grid.Build(width, height, [&](uint32_t, uint32_t) { return blocked(random); });
    return grid;
}
