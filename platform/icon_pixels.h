#pragma once
// The program icon as plain pixels at any size, for the icon files an install
// ships beside the one the window shows.

#include <cstdint>
#include <vector>

// The program icon scaled to size x size pixels, 0xAARRGGBB, row-major. Each
// pixel is the area-weighted mean of the drawing's pixels it covers, so whole
// multiples of the drawn size repeat its pixels exactly. Empty for a size
// below 1 or above 1024, or when the drawing cannot be made.
std::vector<uint32_t> ProgramIconPixels(int size);
