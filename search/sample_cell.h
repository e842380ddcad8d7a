#pragma once
// Where a sample of the line-of-sight walk falls, along one axis. The walk
// takes the sample at parameter value t of the segment from cell a to cell b
// as (1 - t) * a + b * t in single precision, rounded to a cell (WalkCell).
// Its t comes from a table (sample_parameters.h) whose entries the checks
// towards a goal read all over, mostly from memory outside the cache.
//
// ExactCell finds the same cell without t where it can. The table's t(k)
// differs from k / n by less than 2.1e-5 (the largest difference over every
// entry of every table is 2.0e-5), and the float operations add under 1e-4
// on the grid, so the float point lies within 0.017 cells of the exact point
// a + (b - a) k / n. Where that point is 1/32 of a cell (less 2^-18) or more
// from where the rounding changes, the float point rounds to the same cell,
// and integer arithmetic gives it; elsewhere ExactCell declines and the caller
// uses WalkCell.

#include <cstdint>

#include "search/sample_parameters.h"

// Rounds a non-negative coordinate to its cell, halves up: the walk's rounding.
inline int32_t RoundedCell(float v) {
    const int32_t r = static_cast<int32_t>(v);
    const float f = v - static_cast<float>(r);
    return f < 0.5f ? r : r + 1;
}

// The walk's own cell of the sample at t. The build forbids fused
// multiply-adds, so each product and sum is rounded as written.
inline int32_t WalkCell(float t, float a, float b) {
    const float s = 1.0f - t;
    return RoundedCell(s * a + b * t);
}

// 2^40 / d rounded up, for every divisor d = 2n the walk can need: for every
// numerator below 2^22, (numerator * of[d]) >> 40 is numerator / d rounded down.
struct HalvedReciprocals {
    uint64_t of[2 * MAX_SAMPLE_INTERVALS + 1];
    constexpr HalvedReciprocals() : of{} {
        for (uint64_t d = 1; d <= 2 * MAX_SAMPLE_INTERVALS; d++) {
            of[d] = ((uint64_t(1) << 40) + d - 1) / d;
        }
    }
};
inline constexpr HalvedReciprocals HALVED_RECIPROCALS{};

// The cell of sample k of n intervals from cell a to cell b (both below 800,
// n at most MAX_SAMPLE_INTERVALS, k at most n), when the exact point is far
// enough from a rounding boundary; false when it is not.
inline bool ExactCell(uint32_t a, uint32_t b, uint32_t n, uint32_t k, uint32_t& cell) {
    // The exact point plus one half, a + (b - a) k / n + 1/2, as numerator / 2n.
    // The numerator is 2 (a (n - k) + b k) + n, below 2^22, written so that
    // only the last product depends on k; where b < a the sum wraps around
    // and back, as unsigned arithmetic does.
    const uint32_t numerator = (2 * a + 1) * n + 2 * k * (b - a);
    // numerator / 2n in 40-bit fixed point, too high by less than
    // numerator / 2^40 < 2^-18: the whole part is the cell, and the fraction
    // past it is how far the point lies beyond the last rounding boundary.
    const uint64_t scaled = numerator * HALVED_RECIPROCALS.of[2 * n];
    cell = static_cast<uint32_t>(scaled >> 40);
    // At least 1/32 (less the 2^-18) past the boundary and 1/32 short of the next.
    constexpr uint64_t ONE = uint64_t(1) << 40;
    constexpr uint64_t MARGIN = ONE / 32;
    const uint64_t fraction = scaled & (ONE - 1);
    return fraction - MARGIN < ONE - 2 * MARGIN;
}
