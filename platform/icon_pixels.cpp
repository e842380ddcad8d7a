// Scales the drawn program icon by area averaging: each destination pixel
// takes the mean of the drawn pixels under it, weighted by how much of each
// it covers.

#include "platform/icon_pixels.h"

#include <algorithm>
#include <cmath>

#include "platform/window_registry.h"

namespace {

constexpr int MAX_ICON_SIZE = 1024;

// How much of source pixel i the destination span [from, to) covers.
double Overlap(int i, double from, double to) {
    return std::max(0.0, std::min(to, i + 1.0) - std::max(from, static_cast<double>(i)));
}

} // namespace

std::vector<uint32_t> ProgramIconPixels(int size) {
    if (size < 1 || size > MAX_ICON_SIZE) {
        return {};
    }
    SDL_Surface* icon = MakeProgramIcon();
    if (icon == nullptr) {
        return {};
    }
    const int drawn = icon->w;
    const auto* source = static_cast<const Uint32*>(icon->pixels);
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
                    const Uint32 pixel = source[sy * drawn + sx];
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
    SDL_FreeSurface(icon);
    return pixels;
}
