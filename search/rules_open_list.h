#pragma once
// The open list of the benchmark-rules searches: a binary heap of entries
// ordered by f, and on equal f by larger g first (the entry nearer the goal by
// its estimate), with no order among entries equal in both.
//
// Entries are never removed from the middle. When a search finds a cheaper
// path to a node it pushes a new entry and leaves the old one where it is; the
// old entry is recognised when it comes off the list by its g, which no longer
// matches the node's (rules_search.cpp).

#include <cstddef>
#include <cstdint>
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

    void Push(const OpenEntry& entry) {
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
        // The last entry sinks from the top through the hole the first left.
        size_t hole = 0;
        for (;;) {
            size_t child = 2 * hole + 1;
            if (child >= size) {
                break;
            }
            if (child + 1 < size && ComesFirst(Heap[child + 1], Heap[child])) {
                child++;
            }
            if (!ComesFirst(Heap[child], last)) {
                break;
            }
            Heap[hole] = Heap[child];
            hole = child;
        }
        Heap[hole] = last;
        return first;
    }

  private:
    std::vector<OpenEntry> Heap;
};
