// The program icon at other sizes: whole multiples repeat the drawn pixels and
// halving averages them.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/icon_pixels.h"

namespace {

constexpr int DRAWN = 32;

uint8_t Channel(uint32_t pixel, int channel) {
    return static_cast<uint8_t>(pixel >> (channel * 8));
}

} // namespace

TEST(IconPixels, ScalingKeepsTheDrawing) {
    const std::vector<uint32_t> drawn = ProgramIconPixels(DRAWN);
    ASSERT_EQ(drawn.size(), size_t(DRAWN * DRAWN));
    // The drawing is opaque and not a single colour.
    EXPECT_TRUE(std::all_of(drawn.begin(), drawn.end(),
                            [](uint32_t pixel) { return Channel(pixel, 3) == 0xFF; }));
    EXPECT_NE(std::count(drawn.begin(), drawn.end(), drawn[0]), DRAWN * DRAWN);

    for (int factor : {2, 8}) {
        SCOPED_TRACE(factor);
        const int size = DRAWN * factor;
        const std::vector<uint32_t> large = ProgramIconPixels(size);
        ASSERT_EQ(large.size(), size_t(size * size));
        for (int y = 0; y < size; y++) {
            for (int x = 0; x < size; x++) {
                ASSERT_EQ(large[y * size + x], drawn[(y / factor) * DRAWN + x / factor])
                    << x << "," << y;
            }
        }
    }

    const int half = DRAWN / 2;
    const std::vector<uint32_t> small = ProgramIconPixels(half);
    ASSERT_EQ(small.size(), size_t(half * half));
    for (int y = 0; y < half; y++) {
        for (int x = 0; x < half; x++) {
            for (int channel = 0; channel < 4; channel++) {
                int sum = 0;
                for (int d = 0; d < 4; d++) {
                    sum += Channel(drawn[(2 * y + d / 2) * DRAWN + 2 * x + d % 2], channel);
                }
                // The mean of four, rounded half away from zero.
                ASSERT_EQ(Channel(small[y * half + x], channel), (sum + 2) / 4)
                    << x << "," << y << " channel " << channel;
            }
        }
    }

    // At 48 the corner pixels lie inside the corner drawn pixels, so they
    // keep their colours.
    const std::vector<uint32_t> odd = ProgramIconPixels(48);
    ASSERT_EQ(odd.size(), size_t(48 * 48));
    EXPECT_EQ(odd[0], drawn[0]);
    EXPECT_EQ(odd[48 * 48 - 1], drawn[DRAWN * DRAWN - 1]);
}

TEST(IconPixels, SizesOutOfRangeGiveNothing) {
    for (int size : {0, -1, 1025}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(ProgramIconPixels(size).empty());
    }
    EXPECT_EQ(ProgramIconPixels(1).size(), 1u);
}
