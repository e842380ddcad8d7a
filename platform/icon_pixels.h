#pragma once
// The program icon as plain pixels: as drawn, for the window, and at any
// size, for the icon files an install ships.

#include <cstdint>
#include <vector>

constexpr int PROGRAM_ICON_SIZE = 32;
// The icon as drawn: PROGRAM_ICON_SIZE squared pixels, 0xAARRGGBB, row-major.
std::vector<uint32_t> DrawProgramIcon();

// The program icon scaled to size x size pixels, 0xAARRGGBB, row-major. Each
// pixel is the area-weighted mean of the drawing's pixels it covers, so whole
// multiples of the drawn size repeat its pixels exactly. Empty for a size
// below 1 or above 1024, or when the drawing cannot be made.
std::vector<uint32_t> ProgramIconPixels(int size);
