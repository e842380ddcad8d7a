#pragma once
// The open lists of the benchmark-rules searches. Both take entries of f and
// g and give back the entry of least f first; they differ in what they ask
// of the f values and in the order of equal ones.
//
// - MonotoneOpenList, for astar, dijkstra and jps: a radix heap. It needs
//   every entry put on it to have an f no less than that of the last entry
//   taken off, which holds when the estimate is consistent (each of octile,
//   euclidean, chebyshev and zero is, under these rules): a node's f is then
//   never below its parent's. An f below by rounding alone is raised to the
//   last one taken. Among equal f the entry put on last comes off first,
//   except that entries which waited in a higher bucket join them in no
//   promised order. Pushes and pops cost a few instructions; an entry moves
//   down buckets at most 64 times over its life.
// - RulesOpenList, for wastar and greedy, whose f can fall along a path: a
//   binary heap, on equal f the larger g first (the entry nearer the goal by
//   its estimate), no order among entries equal in both.
//
// Entries are never removed from the middle. When a search finds a cheaper
// path to a node it pushes a new entry and leaves the old one where it is; the
// old entry is recognised when it comes off the list by its g, which no longer
// matches the node's (rules_search.cpp).

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

struct OpenEntry {
    double f;
    double g;
    uint32_t node; // the cell's index in the passability grid
    uint16_t x;    // and its coordinates, so that expanding it needs no division
    uint16_t y;
};

// True when a comes off the open list before b.
inline bool ComesFirst(const OpenEntry& a, const OpenEntry& b) {
    return a.f < b.f || (a.f == b.f && a.g > b.g);
}

class RulesOpenList {
  public:
    void Clear() { Heap.clear(); }
    bool Empty() const { return Heap.empty(); }
    size_t Size() const { return Heap.size(); }

    [[gnu::always_inline]] void Push(const OpenEntry& entry) {
        size_t hole = Heap.size();
        Heap.push_back(entry);
        while (hole > 0) {
            const size_t parent = (hole - 1) / 2;
            if (!ComesFirst(entry, Heap[parent])) {
                break;
            }
            Heap[hole] = Heap[parent];
            hole = parent;
        }
        Heap[hole] = entry;
    }

    // Removes and returns the first entry; the list must not be empty.
    OpenEntry Pop() {
        const OpenEntry first = Heap.front();
        const OpenEntry last = Heap.back();
        Heap.pop_back();
        const size_t size = Heap.size();
        if (size == 0) {
            return first;
        }
        // The hole the first entry left goes down to a leaf along the
        // earlier child, one comparison a level; the last entry then rises
        // from there to its place, mostly no more than a level or two.
        size_t hole = 0;
        for (size_t child = 1; child < size; child = 2 * hole + 1) {
            child += child + 1 < size && ComesFirst(Heap[child + 1], Heap[child]);
            Heap[hole] = Heap[child];
            hole = child;
        }
        while (hole > 0) {
            const size_t parent = (hole - 1) / 2;
            if (!ComesFirst(last, Heap[parent])) {
                break;
            }
            Heap[hole] = Heap[parent];
            hole = parent;
        }
        Heap[hole] = last;
        return first;
    }

  private:
    std::vector<OpenEntry> Heap;
};

class MonotoneOpenList {
  public:
    void Clear() {
        for (uint64_t occupied = Occupied; occupied != 0; occupied &= occupied - 1) {
            Buckets[1 + std::countr_zero(occupied)].clear();
        }
        Buckets[0].clear();
        Occupied = 0;
        Last = 0;
        Count = 0;
    }
    bool Empty() const { return Count == 0; }
    size_t Size() const { return Count; }

    // Inlined into the searches' loops, as is the binary heap's.
    [[gnu::always_inline]] void Push(OpenEntry entry) {
        // f is never negative, so its bits order as the numbers do.
        uint64_t key = Bits(entry.f);
        if (key < Last) {
            key = Last;
            entry.f = FromBits(Last);
        }
        const uint32_t bucket = BucketOf(key);
        Buckets[bucket].push_back(entry);
        Occupied |= bucket == 0 ? 0 : uint64_t(1) << (bucket - 1);
        Count++;
    }

    // Removes and returns the first entry; the list must not be empty.
    OpenEntry Pop() {
        if (Buckets[0].empty()) {
            // The least f lies in the lowest occupied bucket. It becomes the
            // last key, and that bucket's entries all move to lower ones.
            const uint32_t lowest = 1 + uint32_t(std::countr_zero(Occupied));
            std::vector<OpenEntry>& from = Buckets[lowest];
            uint64_t least = ~uint64_t(0);
            for (const OpenEntry& entry : from) {
                least = std::min(least, Bits(entry.f));
            }
            Last = least;
            for (const OpenEntry& entry : from) {
                const uint32_t bucket = BucketOf(Bits(entry.f));
                Buckets[bucket].push_back(entry);
                Occupied |= bucket == 0 ? 0 : uint64_t(1) << (bucket - 1);
            }
            from.clear();
            Occupied &= ~(uint64_t(1) << (lowest - 1));
        }
        const OpenEntry first = Buckets[0].back();
        Buckets[0].pop_back();
        Count--;
        return first;
    }

  private:
    // The bits of an f, and back (memcpy: the page's C++ library has no
    // std::bit_cast).
    static uint64_t Bits(double f) {
        uint64_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        return bits;
    }
    static double FromBits(uint64_t bits) {
        double f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }

    // Bucket 0 holds the keys equal to the last one taken; bucket b > 0 the
    // keys whose highest bit differing from it is bit b - 1.
    uint32_t BucketOf(uint64_t key) const {
        return key == Last ? 0 : 64 - uint32_t(std::countl_zero(key ^ Last));
    }

    std::array<std::vector<OpenEntry>, 65> Buckets;
    uint64_t Occupied = 0; // bit b - 1 set while bucket b holds entries
    uint64_t Last = 0;     // the key of the last entry taken off
    size_t Count = 0;
};
