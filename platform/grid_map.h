#pragma once
// Grid maps in the text format of the common path-finding benchmarks:
//   type octile / height H / width W / map / H rows of W characters.
// '.', 'G' and 'S' are passable; every other character is not. LoadImageA
// reads them as pictures (see DrawGridMap); brassel-cli reads and writes them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct GridMap {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<bool> blocked; // row by row, width x height
    std::string terrain;       // the letters of the rows, row by row (empty for a made grid)
    bool Blocked(uint32_t x, uint32_t y) const { return blocked[size_t(y) * width + x]; }
};

// Parses the text of a map file. CRLF line ends and trailing blank lines are
// tolerated; anything else out of place gives false, result untouched, and
// "line N: what" in error. (No exceptions: the page's build has none.)
bool ParseGridMap(std::string_view text, GridMap& result, std::string& error);

// True when the bytes start like a grid map file ("type ").
bool LooksLikeGridMap(const void* data, size_t size);

// The side in pixels of one map cell in the map's picture: the largest whole
// k with width * k <= 800 and height * k <= 600, at least 1.
uint32_t GridMapCellSize(uint32_t width, uint32_t height);

// The colour (0x00RRGGBB) a map cell is drawn in: black for passable
// terrain, otherwise a colour by the terrain letter.
uint32_t GridMapCellColour(char terrain);

// The text of a map file for a grid: its header, then rows of '.' (free) and
// '@' (blocked). The terrain letters are not kept: ParseGridMap of the text
// gives the same passable cells.
std::string FormatGridMap(const GridMap& map);
