#pragma once
// The JSON line brassel-cli search prints for one search, for the commands
// that print it after a search of their own (trace).

#include <cstdint>

#include "search/grid_search.h"

// Prints the line for the search the engine ran last, from (sx, sy) to (gx, gy).
void PrintSearchLine(const GridSearch& search, uint32_t sx, uint32_t sy, uint32_t gx, uint32_t gy);
