#include <gtest/gtest.h>

#include <cstdlib>

#include "search/sight_memory.h"

namespace {

// The memory is only a hint, so no search result shows a stale entry: Forget
// itself must empty every entry filled since the last call, also entries
// filled more than once, and in every later round too.
TEST(SightMemory, ForgetEmptiesEveryFilledEntry) {
    SightMemory memory;
    for (int round = 0; round < 3; round++) {
        SCOPED_TRACE(round);
        for (int32_t u = -799; u <= 799; u += 13 + round) {
            for (int32_t v = -599; v <= 599; v += 7 + round) {
                if (u == 0 && v == 0) {
                    continue;
                }
                const uint32_t cell = SightMemory::Pack(static_cast<uint32_t>(std::abs(u)),
                                                        static_cast<uint32_t>(std::abs(v)));
                memory.Remember(memory.Blocker(u, v), cell);
                EXPECT_EQ(memory.Blocker(u, v), cell);
            }
        }
        memory.Forget();
        for (int32_t u = -799; u <= 799; u++) {
            for (int32_t v = -599; v <= 599; v += 3) {
                if (u != 0 || v != 0) {
                    ASSERT_EQ(memory.Blocker(u, v), NO_BLOCKER) << u << ", " << v;
                }
            }
        }
    }
}

} // namespace
