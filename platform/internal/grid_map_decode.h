#pragma once
// Turns the text of a grid map file into the map's picture. Used by LoadImageA
// and, on its own, by the grid map fuzz target.

#include <cstddef>
#include <string>

#include "platform/internal/bmp_decode.h"

// Draws every map cell as cellSize x cellSize pixels (cellSize from
// GridMapCellSize), black for passable terrain and a colour by terrain letter
// for the rest. A picture of more than BMP_MAX_PIXELS is refused. On failure
// returns false, leaves result empty and puts a short reason in error.
bool DecodeGridMap(const void* data, size_t size, DecodedBmp& result, UINT& cellSize,
                   std::string& error);
