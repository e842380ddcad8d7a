// The open lists of the benchmark-rules searches against a plain reference:
// each pop gives the least entry of what is on the list.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "search/rules_open_list.h"

namespace {

// The paths the searches make: sums of 1 and sqrt(2), so that ties are
// frequent.
PathCost Steps(std::mt19937& random) {
    return PathCost::Of(uint32_t(random() % 12), uint32_t(random() % 12));
}
double Length(std::mt19937& random) {
    return Steps(random).Value();
}

// Lengths compare as the real numbers do, even for the nearest ratios to
// sqrt(2) a grid of this size holds: straight steps against diagonal ones,
// numbers from the best fractions p / q near sqrt(2). A sqrt(2) rounded the
// wrong way, or to fewer bits, puts the later rows the wrong way round.
TEST(PathCost, OrdersNearTiesAsTheRealLengths) {
    struct Near {
        uint32_t straight;
        uint32_t diagonal;
    };
    for (const Near near : std::vector<Near>{{99, 70},
                                             {41, 29},
                                             {577, 408},
                                             {239, 169},
                                             {3363, 2378},
                                             {8119, 5741},
                                             {19601, 13860},
                                             {47321, 33461},
                                             {114243, 80782}}) {
        const long double gap =
            (long double)near.straight - near.diagonal * std::sqrt((long double)2);
        const PathCost straight = PathCost::Of(near.straight, 0);
        const PathCost diagonal = PathCost::Of(0, near.diagonal);
        EXPECT_EQ(straight.units > diagonal.units, gap > 0)
            << near.straight << " " << near.diagonal;
    }
    // The same steps in any order: the same length, bit for bit; and its key
    // is that of the length as a number, but for rounding (sqrt(2)'s error
    // over 5,000 diagonal steps is near one step of the key).
    std::mt19937 random(3);
    for (int k = 0; k < 1000; k++) {
        const uint32_t s = random() % 5000;
        const uint32_t d = random() % 5000;
        PathCost stepwise;
        for (uint32_t i = 0; i < s + d; i++) {
            stepwise = stepwise.Plus(i < d ? 0 : 1, i < d ? 1 : 0);
        }
        ASSERT_EQ(stepwise, PathCost::Of(s, d));
        const int64_t key = int64_t(OpenListKey(stepwise));
        ASSERT_LE(std::abs(key - int64_t(OpenListKey(s + d * std::numbers::sqrt2))), 1);
    }
}

// An entry as the lists take it, and the f it is pushed with.
struct Pushed {
    double f;
    OpenEntry entry;
};
Pushed Entry(double f, PathCost steps, uint32_t node) {
    return {f, {0, steps, node, 0, 0}};
}
template <class List> void Push(List& open, const Pushed& pushed) {
    open.Push(pushed.entry, pushed.f);
}

TEST(RulesOpenList, BinaryHeapOrder) {
    std::mt19937 random(5);
    RulesOpenList open;
    for (int round = 0; round < 3; round++) {
        open.Clear();
        std::vector<Pushed> reference;
        uint32_t node = 0;
        for (int step = 0; step < 3000; step++) {
            if (random() % 3 != 0 || reference.empty()) {
                const Pushed pushed = Entry(Length(random), Steps(random), node++);
                Push(open, pushed);
                reference.push_back(pushed);
                continue;
            }
            // The first by f, then the larger g; entries equal in both may
            // come in either order, so only f and g are compared.
            auto first = std::min_element(
                reference.begin(), reference.end(), [](const Pushed& a, const Pushed& b) {
                    return a.f < b.f ||
                           (a.f == b.f && a.entry.steps.Value() > b.entry.steps.Value());
                });
            const OpenEntry popped = open.Pop();
            ASSERT_EQ(popped.steps.Value(), first->entry.steps.Value());
            auto same = std::find_if(reference.begin(), reference.end(),
                                     [&](const Pushed& e) { return e.entry.node == popped.node; });
            ASSERT_NE(same, reference.end());
            ASSERT_EQ(same->f, first->f);
            reference.erase(same);
            ASSERT_EQ(open.Size(), reference.size());
        }
    }
}

// The two lists that need the least f never to fall: the ring of buckets
// (astar, dijkstra) and the radix heap (jps).
template <class List> class MonotoneOpenList : public testing::Test {};
using MonotoneLists = testing::Types<RingOpenList, RadixOpenList>;
TYPED_TEST_SUITE(MonotoneOpenList, MonotoneLists);

// Pushes and pops at random against a plain reference, f never below the
// last taken. With oneCursor, everything goes through one cursor held for the
// whole round, as a search holds it; otherwise each call goes to the list,
// whose size is then checked too.
template <class List> void CheckLeastFirst(bool oneCursor) {
    std::mt19937 random(9);
    List open;
    for (int round = 0; round < 3; round++) {
        // Cleared with entries still on it, as a search that found its goal
        // leaves it.
        open.Clear();
        std::optional<typename List::Cursor> cursor;
        if (oneCursor) {
            cursor.emplace(open);
        }
        std::vector<Pushed> reference;
        double last = 0;
        uint32_t node = 0;
        const auto push = [&](double f) {
            const Pushed pushed = Entry(f, Steps(random), node++);
            oneCursor ? cursor->Push(pushed.entry, pushed.f) : Push(open, pushed);
            reference.push_back(pushed);
        };
        const auto pop = [&] {
            const double least =
                std::min_element(reference.begin(), reference.end(), [](auto& a, auto& b) {
                    return a.f < b.f;
                })->f;
            OpenEntry popped{};
            if (oneCursor) {
                ASSERT_TRUE(cursor->Pop(popped));
            } else {
                popped = open.Pop();
            }
            // Least at the list's resolution: sums equal but for rounding
            // count as equal.
            ASSERT_EQ(popped.key, OpenListKey(least));
            auto same = std::find_if(reference.begin(), reference.end(),
                                     [&](const Pushed& e) { return e.entry.node == popped.node; });
            ASSERT_NE(same, reference.end());
            ASSERT_EQ(same->entry.steps, popped.steps);
            ASSERT_EQ(OpenListKey(same->f), popped.key);
            last = same->f;
            reference.erase(same);
            if (!oneCursor) {
                ASSERT_EQ(open.Size(), reference.size());
            }
        };
        // Many of one f first: more than the first room of the bucket they
        // share.
        for (int k = 0; k < 150; k++) {
            push(0);
        }
        for (int step = 0; step < 5000; step++) {
            if (random() % 2 != 0 || reference.empty()) {
                // No lower than the last f taken off: often equal to it, or a
                // little above (in the bucket being taken from), or up to 6.6
                // above (past the ring, which spans 4).
                const uint32_t kind = random() % 4;
                push(kind == 0   ? last
                     : kind == 1 ? last + double(random() % 8) / 1024
                                 : last + Length(random) / 4);
                continue;
            }
            pop();
            if (testing::Test::HasFatalFailure()) {
                return;
            }
        }
        if (oneCursor) {
            // Emptied through the cursor, which then says so.
            while (!reference.empty()) {
                pop();
                if (testing::Test::HasFatalFailure()) {
                    return;
                }
            }
            OpenEntry none{};
            EXPECT_FALSE(cursor->Pop(none));
            cursor->End();
            EXPECT_TRUE(open.Empty());
        }
    }
}

TYPED_TEST(MonotoneOpenList, LeastFirstWhileTheLeastNeverFalls) {
    CheckLeastFirst<TypeParam>(false);
}

TYPED_TEST(MonotoneOpenList, LeastFirstThroughOneCursor) {
    CheckLeastFirst<TypeParam>(true);
}

TYPED_TEST(MonotoneOpenList, EqualFLastInFirstOutAndRoundingRaised) {
    TypeParam open;
    Push(open, Entry(5, PathCost::Of(0, 0), 1));
    Push(open, Entry(7, PathCost::Of(0, 0), 2));
    EXPECT_EQ(open.Pop().node, 1u);
    // Equal to the last f taken: the newest first.
    Push(open, Entry(5, PathCost::Of(1, 0), 3));
    Push(open, Entry(5, PathCost::Of(2, 0), 4));
    EXPECT_EQ(open.Pop().node, 4u);
    // Below the last f by rounding: raised to it, and before the larger.
    Push(open, Entry(std::nextafter(5.0, 0.0), PathCost::Of(3, 0), 5));
    const OpenEntry raised = open.Pop();
    EXPECT_EQ(raised.node, 5u);
    EXPECT_EQ(raised.key, OpenListKey(5));
    EXPECT_EQ(open.Pop().node, 3u);
    EXPECT_EQ(open.Pop().node, 2u);
    EXPECT_TRUE(open.Empty());
}

TEST(RingOpenList, WaitingBucketComesInOrderNewestFirstAmongEqual) {
    RingOpenList open;
    Push(open, Entry(5, PathCost::Of(0, 0), 1));
    EXPECT_EQ(open.Pop().node, 1u);
    // Two keys in one bucket ahead, pushed mixed; then one in the bucket
    // being taken from, above its least.
    const double above = 7 + 1.0 / 256;
    for (uint32_t node : {2u, 3u, 4u, 5u}) {
        Push(open, Entry(node % 2 == 0 ? above : 7, PathCost::Of(0, 0), node));
    }
    EXPECT_EQ(open.Pop().node, 5u);
    Push(open, Entry(7 + 1.0 / 512, PathCost::Of(0, 0), 6));
    Push(open, Entry(7, PathCost::Of(0, 0), 7));
    for (uint32_t node : {7u, 3u, 6u, 4u, 2u}) {
        EXPECT_EQ(open.Pop().node, node);
    }
    EXPECT_TRUE(open.Empty());
}

TEST(RingOpenList, LargeWaitingBucketsComeInOrderNewestFirstAmongEqual) {
    // Buckets ahead of more than a few entries, of a few keys (counted and
    // placed) and of many (sorted): least key first, and among equal keys
    // the entry put on last first.
    std::mt19937 random(3);
    for (const uint32_t keys : {1u, 4u, 16u, 17u, 40u}) {
        SCOPED_TRACE(std::to_string(keys) + " keys");
        RingOpenList open;
        Push(open, Entry(5, PathCost::Of(0, 0), 0));
        EXPECT_EQ(open.Pop().node, 0u);
        struct Expected {
            double f;
            uint32_t node;
        };
        std::vector<Expected> expected;
        for (uint32_t node = 1; node <= 60; node++) {
            // All within one 64th of a unit above 7: one bucket.
            const double f = 7 + double(random() % keys) / 4096;
            Push(open, Entry(f, PathCost::Of(0, 0), node));
            expected.push_back({f, node});
        }
        std::stable_sort(expected.begin(), expected.end(),
                         [](const Expected& a, const Expected& b) { return a.f < b.f; });
        // Newest first among equal f: reverse each run of equal f.
        for (auto run = expected.begin(); run != expected.end();) {
            auto end =
                std::find_if(run, expected.end(), [&](const Expected& e) { return e.f != run->f; });
            std::reverse(run, end);
            run = end;
        }
        for (const Expected& e : expected) {
            ASSERT_EQ(open.Pop().node, e.node);
        }
        EXPECT_TRUE(open.Empty());
    }
}

} // namespace
