#pragma once
// The parameter values at which the line-of-sight walk samples a segment cut
// into n intervals: t0 = 0 and t(k+1) = t(k) + 1/n, each sum rounded to single
// precision, for as long as t(k) <= 1. They depend on n alone, so they are
// worked out once for every n the grid can need and looked up afterwards.

#include <cstddef>
#include <cstdint>
#include <vector>

// The largest n: the sum of the axis distances between two cells of the grid.
constexpr uint32_t MAX_SAMPLE_INTERVALS = 800 + 600;
// The values near the end of each table, where the checks towards a goal test
// most, are also kept together, SAMPLE_TAIL of them per n, so that a check
// finds them in the cache whatever its n.
constexpr uint32_t SAMPLE_TAIL = 64;

// Works the tables out; the search object calls it when it is made, so no
// search ever allocates them.
void PrepareSampleParameters();

// The tables, filled by PrepareSampleParameters and read by the lookups below.
struct SampleTables {
    std::vector<float> values;   // the table of every n, one after another
    std::vector<uint32_t> start; // where the table of n begins in values
    std::vector<uint32_t> count; // entries of the table of n
    std::vector<float> tails;    // tail j of n at n * SAMPLE_TAIL + j
};
extern SampleTables Samples;

// The table of n intervals, 1 <= n <= MAX_SAMPLE_INTERVALS.
inline const float* SampleParameters(uint32_t n) {
    return Samples.values.data() + Samples.start[n];
}
// The number of entries of the table of n intervals: n + 1, or n when the sum
// passes 1 early.
inline uint32_t SampleCount(uint32_t n) {
    return Samples.count[n];
}
// SampleTail(n)[j] is entry SampleCount(n) - 1 - j of the table of n, for
// j < SAMPLE_TAIL and j < SampleCount(n).
inline const float* SampleTail(uint32_t n) {
    return Samples.tails.data() + std::size_t(n) * SAMPLE_TAIL;
}
