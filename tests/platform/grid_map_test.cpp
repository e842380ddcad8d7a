// The grid map reader on headers that promise more than their files hold:
// the refusal must come before any memory for the promised cells is taken.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "platform/grid_map.h"

namespace {

// The largest single allocation made while Watching is set.
bool Watching = false;
size_t LargestAllocation = 0;

} // namespace

// The replacements pair malloc with free; the compiler, seeing them inlined
// into callers of new, would call that a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
    if (Watching && size > LargestAllocation) {
        LargestAllocation = size;
    }
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, size_t) noexcept {
    std::free(block);
}
#pragma GCC diagnostic pop

TEST(GridMap, AHeaderPromisingMoreThanTheFileHoldsTakesNoMemoryForIt) {
    // 16384 rows of one cell under a header of 16384 x 16384: 32 KB of file
    // promising 268 million cells.
    std::string text = "type octile\nheight 16384\nwidth 16384\nmap\n";
    for (int y = 0; y < 16384; y++) {
        text += ".\n";
    }
    GridMap map;
    std::string error;
    LargestAllocation = 0;
    Watching = true;
    const bool parsed = ParseGridMap(text, map, error);
    Watching = false;
    EXPECT_FALSE(parsed);
    EXPECT_EQ(error, "line 5: row has 1 cells, expected 16384");
    // The index of the lines (16 bytes each) is the largest; the promised
    // cells would take 32 MiB of flags and 256 MiB of letters.
    EXPECT_LE(LargestAllocation, size_t{1} << 20);
}
