#pragma once
// The parameter values at which the line-of-sight walk samples a segment cut
// into n intervals: t0 = 0 and t(k+1) = t(k) + 1/n, each sum rounded to single
// precision, for as long as t(k) <= 1. They depend on n alone, so they are
// worked out once for every n the grid can need and looked up afterwards.

#include <cstddef>
#include <cstdint>

// The largest n: the sum of the axis distances between two cells of the grid.
constexpr uint32_t MAX_SAMPLE_INTERVALS = 800 + 600;
// Room for every table: the table of n has at most n + 1 entries.
constexpr std::size_t SAMPLE_VALUES_CAPACITY =
    std::size_t(MAX_SAMPLE_INTERVALS) * (MAX_SAMPLE_INTERVALS + 1) / 2 + MAX_SAMPLE_INTERVALS;
// The values near the end of each table, where the checks towards a goal test
// most, are also kept together, SAMPLE_TAIL of them per n, so that a check
// finds them in the cache whatever its n.
constexpr uint32_t SAMPLE_TAIL = 64;

// Works the tables out; the search object calls it when it is made, so no
// search ever allocates them.
void PrepareSampleParameters();

// The tables, filled by PrepareSampleParameters and read by the lookups below.
// They are plain arrays in zero-initialised static storage, with no
// constructor: the program's search object is itself a global, made before
// main in an order no one chooses, and fills them when it is made.
struct SampleTables {
    float values[SAMPLE_VALUES_CAPACITY];     // the table of every n, one after another
    uint32_t start[MAX_SAMPLE_INTERVALS + 1]; // where the table of n begins in values
    uint32_t count[MAX_SAMPLE_INTERVALS + 1]; // entries of the table of n
    float tails[std::size_t(MAX_SAMPLE_INTERVALS + 1) *
                SAMPLE_TAIL]; // tail j of n at n * SAMPLE_TAIL + j
    bool ready;
};
extern constinit SampleTables Samples;

// The table of n intervals, 1 <= n <= MAX_SAMPLE_INTERVALS.
inline const float* SampleParameters(uint32_t n) {
    return Samples.values + Samples.start[n];
}
// The number of entries of the table of n intervals: n + 1, or n when the sum
// passes 1 early.
inline uint32_t SampleCount(uint32_t n) {
    return Samples.count[n];
}
// SampleTail(n)[j] is entry SampleCount(n) - 1 - j of the table of n, for
// j < SAMPLE_TAIL and j < SampleCount(n).
inline const float* SampleTail(uint32_t n) {
    return Samples.tails + std::size_t(n) * SAMPLE_TAIL;
}
