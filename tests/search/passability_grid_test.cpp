// The passability grid: which sizes it holds, how it is made, and the frame
// of blocked cells round it.

#include <gtest/gtest.h>

#include "rules_fixture.h"
#include "search/passability_grid.h"

namespace {

// The cases pin FitsSize's limits: each side from 1 to 65535 and the product at most 4096 x 4096 =
// 16777216 cells. So 65535 x 256 (16776960 cells) fits, while 65535 x 257 (16842495) and 4097 x
// 4096 (16781312) do not, and a zero side never fits.
TEST(PassabilityGrid, Sizes) {
    struct Case {
        uint32_t width, height;
        bool fits;
    };
    const Case cases[] = {
        {1, 1, true},        {0, 5, false},       {5, 0, false},          {65535, 256, true},
        {256, 65535, true},  {65536, 1, false},   {1, 65536, false},      {4096, 4096, true},
        {4097, 4096, false}, {65535, 257, false}, {0xFFFFFFFF, 1, false}, {65535, 65535, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(PassabilityGrid::FitsSize(c.width, c.height), c.fits);
    }
}

TEST(PassabilityGrid, MadeFromFlagsOrAFunction) {
    // 3 x 2, row by row: blocked at (1, 0) and (2, 1).
    const std::vector<uint8_t> flags = {0, 1, 0, 0, 0, 7};
    // Any nonzero flag means blocked: the 7 at (2, 1) must read back the same as the 1 at (1, 0).
    PassabilityGrid fromFlags;
    ASSERT_TRUE(fromFlags.Assign(3, 2, flags));
    const PassabilityGrid fromRows = GridFromRows({".#.", "..#"});
    const PassabilityGrid* grids[] = {&fromFlags, &fromRows};
    for (const PassabilityGrid* grid : grids) {
        ASSERT_EQ(grid->Width(), 3u);
        ASSERT_EQ(grid->Height(), 2u);
        // A stride of 5 for width 3 and a framed size of 5 x 4 for height 2 give one frame column
        // on each side and one frame row above and below the cells.
        EXPECT_EQ(grid->Stride(), 5u);
        EXPECT_EQ(grid->FramedSize(), 5u * 4u);
        for (uint32_t y = 0; y < 2; y++) {
            for (uint32_t x = 0; x < 3; x++) {
                SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
                EXPECT_EQ(grid->Blocked(x, y), flags[y * 3 + x] != 0);
                // Stored bytes are normalised to 0 or 1, so the sum over the framed bytes below
                // counts blocked bytes.
                EXPECT_EQ(grid->Cells()[grid->Index(x, y)], flags[y * 3 + x] != 0 ? 1 : 0);
                EXPECT_EQ(grid->X(grid->Index(x, y)), x);
                EXPECT_EQ(grid->Y(grid->Index(x, y)), y);
            }
        }
        // The frame: every byte outside the cells is blocked, and so is
        // every cell asked for outside the grid.
        uint32_t blockedBytes = 0;
        for (uint32_t i = 0; i < grid->FramedSize(); i++) {
            blockedBytes += grid->Cells()[i];
        }
        // 20 framed bytes less the 6 cells leaves 14 frame bytes, plus the 2 blocked cells inside,
        // for 16.
        EXPECT_EQ(blockedBytes, 20u - 6u + 2u);
        EXPECT_TRUE(grid->Blocked(3, 0));
        EXPECT_TRUE(grid->Blocked(0, 2));
        // An x of 0xFFFFFFFF still reads blocked, so a coordinate far past the grid is answered as
        // outside.
        EXPECT_TRUE(grid->Blocked(0xFFFFFFFF, 0));
        EXPECT_FALSE(grid->Contains(3, 1));
    }
}

TEST(PassabilityGrid, RefusalLeavesTheGridAsItWas) {
    PassabilityGrid grid = GridFromRows({"#.", ".."});
    // Three flags for a 2 x 2 grid, a zero size and an over-wide Build must each return false with
    // the old grid and its cells untouched.
    EXPECT_FALSE(grid.Assign(2, 2, {0, 0, 0}));
    EXPECT_FALSE(grid.Assign(0, 0, {}));
    EXPECT_FALSE(grid.Build(65536, 1, [](uint32_t, uint32_t) { return false; }));
    EXPECT_EQ(grid.Width(), 2u);
    EXPECT_TRUE(grid.Blocked(0, 0));
    EXPECT_FALSE(grid.Blocked(1, 0));
}

TEST(PassabilityGrid, SetBlockedInsideOnly) {
    PassabilityGrid grid = GridFromRows({"..", ".."});
    grid.SetBlocked(1, 1, true);
    grid.SetBlocked(2, 0, false); // outside: the frame stays blocked
    EXPECT_TRUE(grid.Blocked(1, 1));
    EXPECT_TRUE(grid.Blocked(2, 0));
    // Index(1, 0) + 1 is the frame byte right of (1, 0); SetBlocked outside the grid is ignored,
    // so it stays 1.
    EXPECT_EQ(grid.Cells()[grid.Index(1, 0) + 1], 1);
    grid.SetBlocked(1, 1, false);
    EXPECT_FALSE(grid.Blocked(1, 1));
}

} // namespace
