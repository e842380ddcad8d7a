#pragma once
// Grid map files written by brassel-cli grid; the reader is the map loader's
// (platform/grid_map.h).

#include <stdexcept>
#include <string>

#include "platform/grid_map.h"

// A malformed map file; the message names the line.
struct MapFormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// ParseGridMap, with a fault thrown as a MapFormatError.
GridMap ParseMovingAiMap(const std::string& text);

// The text of a map file for a grid, rows of '.' (free) and '@' (blocked).
std::string FormatMovingAiMap(const GridMap& map);
