#pragma once
// The parameter values at which the line-of-sight walk samples a segment cut
// into n intervals: t0 = 0 and t(k+1) = t(k) + 1/n, each sum rounded to single
// precision, for as long as t(k) <= 1. They depend on n alone, so they are
// worked out once for every n the grid can need and looked up afterwards.

#include <cstdint>
#include <vector>

// The largest n: the sum of the axis distances between two cells of the grid.
constexpr uint32_t MAX_SAMPLE_INTERVALS = 800 + 600;

// Works the tables out; the search object calls it when it is made, so no
// search ever allocates them.
void PrepareSampleParameters();
// The table of n intervals, 1 <= n <= MAX_SAMPLE_INTERVALS.
const std::vector<float>& SampleParameters(uint32_t n);

// The same values near the end of each table, where the checks towards a goal
// test most, kept together so that a check finds them in the cache whatever
// its n: SampleTail(n)[j] is entry count - 1 - j of the table of n, for
// j < SAMPLE_TAIL and j < SampleCount(n).
constexpr uint32_t SAMPLE_TAIL = 64;
const float* SampleTail(uint32_t n);
// The number of entries of the table of n intervals: n + 1, or n when the sum
// passes 1 early.
uint32_t SampleCount(uint32_t n);
