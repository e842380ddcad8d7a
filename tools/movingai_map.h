#pragma once
// Grid map files written by brassel-cli grid; the reader is the map loader's
// (platform/grid_map.h).

#include <string>

#include "platform/grid_map.h"

// The text of a map file for a grid, rows of '.' (free) and '@' (blocked).
std::string FormatMovingAiMap(const GridMap& map);
