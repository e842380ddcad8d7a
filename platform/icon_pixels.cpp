// The program icon, drawn in code: a dark grid with a block of obstacles and
// a green path around it from a start to a goal mark. Scaled by area
// averaging: each destination pixel takes the mean of the drawn pixels under
// it, weighted by how much of each it covers.

#include "platform/icon_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int ICON_CELL = 8;
constexpr uint32_t ICON_BACKGROUND = 0xFF101010;
constexpr uint32_t ICON_GRID = 0xFF3A3A3A;
constexpr uint32_t ICON_OBSTACLE = 0xFF8A8A8A;
constexpr uint32_t ICON_PATH = 0xFF20D040;
constexpr uint32_t ICON_MARK = 0xFFFFFFFF;

void FillBox(uint32_t* pixels, int left, int top, int right, int bottom, uint32_t colour) {
    for (int y = top; y < bottom; y++) {
        for (int x = left; x < right; x++) {
            pixels[y * PROGRAM_ICON_SIZE + x] = colour;
        }
    }
}

// A line two pixels wide, stepped along its longer axis.
void DrawLine(uint32_t* pixels, int x1, int y1, int x2, int y2, uint32_t colour) {
    int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    for (int i = 0; i <= steps; i++) {
        int x = x1 + (x2 - x1) * i / std::max(steps, 1);
        int y = y1 + (y2 - y1) * i / std::max(steps, 1);
        FillBox(pixels, x, y, x + 2, y + 2, colour);
    }
}

constexpr int MAX_ICON_SIZE = 1024;

// How much of source pixel i the destination span [from, to) covers.
double Overlap(int i, double from, double to) {
    return std::max(0.0, std::min(to, i + 1.0) - std::max(from, static_cast<double>(i)));
}

} // namespace

std::vector<uint32_t> DrawProgramIcon() {
    std::vector<uint32_t> icon(size_t{PROGRAM_ICON_SIZE} * PROGRAM_ICON_SIZE);
    uint32_t* pixels = icon.data();
    FillBox(pixels, 0, 0, PROGRAM_ICON_SIZE, PROGRAM_ICON_SIZE, ICON_BACKGROUND);
    for (int line = 0; line < PROGRAM_ICON_SIZE; line += ICON_CELL) {
        FillBox(pixels, line, 0, line + 1, PROGRAM_ICON_SIZE, ICON_GRID);
        FillBox(pixels, 0, line, PROGRAM_ICON_SIZE, line + 1, ICON_GRID);
    }
    FillBox(pixels, 9, 9, 24, 16, ICON_OBSTACLE);
    FillBox(pixels, 9, 16, 16, 24, ICON_OBSTACLE);
    DrawLine(pixels, 4, 27, 4, 5, ICON_PATH);
    DrawLine(pixels, 4, 5, 26, 5, ICON_PATH);
    DrawLine(pixels, 26, 5, 26, 26, ICON_PATH);
    FillBox(pixels, 2, 25, 8, 31, ICON_MARK);
    FillBox(pixels, 24, 24, 30, 30, ICON_MARK);
    return icon;
}

std::vector<uint32_t> ProgramIconPixels(int size) {
    if (size < 1 || size > MAX_ICON_SIZE) {
        return {};
    }
    const std::vector<uint32_t> icon = DrawProgramIcon();
    const int drawn = PROGRAM_ICON_SIZE;
    const uint32_t* source = icon.data();
    const double scale = static_cast<double>(drawn) / size;
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; y++) {
        const double top = y * scale;
        const double bottom = (y + 1) * scale;
        for (int x = 0; x < size; x++) {
            const double left = x * scale;
            const double right = (x + 1) * scale;
            double sums[4] = {};
            for (int sy = static_cast<int>(top); sy < drawn && sy < bottom; sy++) {
                const double height = Overlap(sy, top, bottom);
                for (int sx = static_cast<int>(left); sx < drawn && sx < right; sx++) {
                    const double weight = height * Overlap(sx, left, right);
                    const uint32_t pixel = source[sy * drawn + sx];
                    for (int channel = 0; channel < 4; channel++) {
                        sums[channel] += weight * ((pixel >> (channel * 8)) & 0xFF);
                    }
                }
            }
            uint32_t pixel = 0;
            for (int channel = 0; channel < 4; channel++) {
                const double mean = sums[channel] / (scale * scale);
                const auto value = static_cast<uint32_t>(std::clamp(std::lround(mean), 0L, 255L));
                pixel |= value << (channel * 8);
            }
            pixels[static_cast<size_t>(y) * size + x] = pixel;
        }
    }
    return pixels;
}
