#pragma once
// The open lists of the benchmark-rules searches. Each takes entries of a
// path's steps (g is their cost), pushed with an f, and gives back the entry
// of least f first; they differ in what they ask of the f values and in the
// order of equal ones. An entry keeps only the order of its f (its key).
//
// - RingOpenList, for astar and dijkstra: a ring of buckets by f. It needs
//   every entry put on it to have an f no less than that of the last entry
//   taken off, which holds when the estimate is consistent (each of octile,
//   euclidean, chebyshev and zero is, under these rules): a node's f is then
//   never below its parent's, and at most 2 sqrt(2) above the least on the
//   list. An entry goes to its bucket once and stays there.
// - RadixOpenList, for jps: a radix heap over the keys of f, with the same
//   need. Its entries may lie any distance apart, as a jump adds its whole
//   length to f; an entry moves down buckets at most 64 times over its life.
// - RulesOpenList, for wastar and greedy, whose f can fall along a path: a
//   binary heap, on equal f the larger g first (the entry nearer the goal by
//   its estimate), no order among entries equal in both.
//
// The first two order by OpenListKey(f): Push works it out from f, and the
// searches, which have f in PathCost's units, set it themselves and call
// PushKeyed. Both raise a key below that of the last entry taken (by
// rounding) to it; among equal keys the entry put on
// last comes off first (in the radix heap, except that entries which waited
// in a higher bucket join them in no promised order). The binary heap orders
// by f itself.
//
// A search pushes and pops through a cursor (each list's Cursor), made
// after Clear and ended (End) when the search is done with it. The ring's
// cursor holds the bucket being taken from in locals, which the compiler
// keeps in registers: each push and pop then reads no count or pointer that
// the step before wrote to memory. The other two lists' cursors pass each
// call on. Between a cursor's making and its End, the list is used only
// through it. (End is called, not left to a destructor: unwinding through
// the search loop made the compiler keep the cursor in memory.)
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
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

// The length of a path in fixed point, in units of 2^-31: a straight step
// adds ONE and a diagonal step DIAGONAL, sqrt(2) rounded to the nearest unit.
// Integer sums do not depend on their order, so two paths of the same steps
// have the same length bit for bit (sums of 1 and sqrt(2) in floating point
// could differ in the last bits, and the longer-looking path be taken for
// cheaper, reopening nodes for nothing), and comparing two lengths is one
// integer comparison. The rounding of sqrt(2), 1.1e-11 a step, could put
// two paths the wrong way round only when their diagonal steps differ in
// number by over 170,000 and their lengths by under 2e-6. No path overflows:
// one through every cell of the largest grid, each step diagonal, is under
// 2^33 long.
struct PathCost {
    static constexpr uint32_t FRACTION_BITS = 31;
    static constexpr uint64_t ONE = uint64_t(1) << FRACTION_BITS;
    static constexpr uint64_t DIAGONAL = 3037000500; // sqrt(2) * 2^31, rounded

    uint64_t units = 0;

    static PathCost Of(uint32_t straightSteps, uint32_t diagonalSteps) {
        return PathCost{}.Plus(straightSteps, diagonalSteps);
    }
    double Value() const { return double(units) / double(ONE); }
    bool operator==(const PathCost&) const = default;
    PathCost Plus(uint32_t straightSteps, uint32_t diagonalSteps) const {
        return {units + straightSteps * ONE + diagonalSteps * DIAGONAL};
    }
};

struct OpenEntry {
    uint64_t key;   // the order of its f: see the lists' Push
    PathCost steps; // the length of the path the entry was made for: its g
    uint32_t node;  // the cell's index in the passability grid
    uint16_t x;     // and its coordinates, so that expanding it needs no division
    uint16_t y;
};

static_assert(sizeof(OpenEntry) == 24);

// True when a comes off the open list before b.
inline bool ComesFirst(const OpenEntry& a, const OpenEntry& b) {
    return a.key < b.key || (a.key == b.key && a.steps.units > b.steps.units);
}

// The cursor of a list that keeps nothing apart from it: each call goes to
// the list.
template <class LIST> class ForwardingCursor {
  public:
    static constexpr bool ORDERED_BY_KEY = LIST::ORDERED_BY_KEY;
    explicit ForwardingCursor(LIST& list) : List(&list) {}
    [[gnu::always_inline]] void Push(const OpenEntry& entry, double f) { List->Push(entry, f); }
    [[gnu::always_inline]] void PushKeyed(const OpenEntry& entry) { List->PushKeyed(entry); }
    // Takes the first entry off into first; false when the list is empty.
    [[gnu::always_inline]] bool Pop(OpenEntry& first) {
        if (List->Empty()) {
            return false;
        }
        first = List->Pop();
        return true;
    }
    void End() {}

  private:
    LIST* List;
};

class RulesOpenList {
  public:
    using Cursor = ForwardingCursor<RulesOpenList>;
    static constexpr bool ORDERED_BY_KEY = false; // by f itself

    void Clear() { Heap.clear(); }
    bool Empty() const { return Heap.empty(); }
    size_t Size() const { return Heap.size(); }

    // f is never negative, so its bits order as its values do. (memcpy: the
    // browser build's library has no std::bit_cast.)
    [[gnu::always_inline]] void Push(OpenEntry entry, double f) {
        static_assert(sizeof entry.key == sizeof f);
        std::memcpy(&entry.key, &f, sizeof f);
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

// f at a resolution of 2^-24, rounded to the nearest step: the order of the
// entries of the ring and of the radix heap. Values equal but for rounding get one key, while
// distinct lengths on a grid (sums of 1 and sqrt(2)) lie further apart than that on any map of
// fewer than millions of diagonal steps.
inline uint64_t OpenListKey(double f) {
    return uint64_t(int64_t(f * 16777216.0 + 0.5));
}
// The same key for an f in the units of PathCost, by integers alone.
inline uint64_t OpenListKey(PathCost f) {
    constexpr uint32_t DROPPED = PathCost::FRACTION_BITS - 24;
    return (f.units + (uint64_t(1) << (DROPPED - 1))) >> DROPPED;
}

// A stack of entries, for the buckets of the ring and of the radix heap: a
// push is a store and a count, and growing is kept out of line, so that the
// searches' loops inline the rest (a vector's push_back stayed a call there).
class OpenBucket {
  public:
    bool Empty() const { return Count == 0; }
    size_t Size() const { return Count; }
    void Clear() { Count = 0; }
    OpenEntry& Back() { return Slots[Count - 1]; }
    void PopBack() { Count--; }
    [[gnu::always_inline]] void Push(const OpenEntry& entry) {
        if (Count == Room) {
            Grow();
        }
        Slots[Count++] = entry;
    }
    OpenEntry* begin() { return Slots.get(); }
    OpenEntry* end() { return Slots.get() + Count; }
    void Truncate(size_t count) { Count = count; } // to no more than Size()
    // For the ring's cursor, which pushes and pops the current bucket's
    // slots itself: room for Capacity() entries from Data().
    OpenEntry* Data() { return Slots.get(); }
    size_t Capacity() const { return Room; }
    // Doubles the room (64 at first), keeping the entries.
    [[gnu::noinline]] void Grow() {
        Room = std::max<size_t>(64, 2 * Room);
        auto larger = std::make_unique<OpenEntry[]>(Room);
        std::copy(begin(), end(), larger.get());
        Slots = std::move(larger);
    }

  private:
    std::unique_ptr<OpenEntry[]> Slots; // the entries are the first Count
    size_t Count = 0;
    size_t Room = 0;
};

// The bucket queue of astar and dijkstra, ordered by OpenListKey. A bucket
// holds the keys of one 64th of a unit; the ring of them spans four units,
// more than the 2 sqrt(2) by which a consistent estimate lets a child's f
// exceed the least f on the list, so an entry goes straight to its final
// bucket and moves no more. Only the bucket being taken from is kept in order
// (least key at the back); the others are sorted once, when their turn comes,
// and are mostly of one key then. Entries further out than the ring wait apart
// and join it when it reaches them, so any f no lower than the last taken is
// served in order, only slower.
class RingOpenList {
  public:
    class Cursor;

    // Empties every bucket, not only those marked: a search that a failed
    // allocation ended before its cursor's End leaves counts the marks miss.
    void Clear() {
        for (OpenBucket& bucket : Ring) {
            bucket.Clear();
        }
        Occupied.fill(0);
        Far.Clear();
        FarLeast = NONE;
        Current = 0;
        LastKey = 0;
    }
    bool Empty() const { return Size() == 0; }
    // Counted over the buckets: the searches keep no count.
    size_t Size() const {
        size_t size = Ring[Current % RING].Size() + Far.Size();
        for (uint32_t word = 0; word < MASK_WORDS; word++) {
            for (uint64_t bits = Occupied[word]; bits != 0; bits &= bits - 1) {
                const uint64_t bucket = word * 64 + uint64_t(std::countr_zero(bits));
                size += bucket == Current % RING ? 0 : Ring[bucket].Size();
            }
        }
        return size;
    }

    // One push or pop through a cursor of its own, for callers that do few.
    void Push(const OpenEntry& entry, double f);
    OpenEntry Pop(); // the list must not be empty

  private:
    static constexpr uint32_t BUCKET_SHIFT = 18; // of OpenListKey: 2^6 buckets a unit
    static constexpr uint64_t RING = 256;
    static constexpr uint32_t MASK_WORDS = RING / 64;
    static constexpr uint64_t NONE = ~uint64_t(0);

    // Puts entry into the current bucket behind every entry of a key no
    // larger: the back stays the least, the newest first among equals.
    [[gnu::noinline]] static void InsertInOrder(OpenBucket& here, const OpenEntry& entry,
                                                uint64_t key) {
        here.Push(entry);
        OpenEntry* at = here.end() - 1;
        for (; at != here.begin() && at[-1].key < key; at--) {
            at[0] = at[-1];
        }
        *at = entry;
    }

    // Moves Current on from bucket current, which is empty, to the next
    // bucket that holds entries, puts that bucket in order and returns it;
    // NONE, with Current left at current, when the list is empty.
    [[gnu::noinline]] uint64_t Advance(uint64_t current) {
        Current = current;
        const uint64_t empty = Current % RING;
        Ring[empty].Clear();
        Occupied[empty / 64] &= ~(uint64_t(1) << (empty % 64));
        const uint64_t distance = NextOccupied((Current + 1) % RING);
        if (distance == RING) {
            if (Far.Empty()) {
                return NONE;
            }
            Current = FarLeast; // only far entries are left
            TakeFromFar();
        } else {
            Current += distance + 1;
            if (FarLeast - Current < RING) {
                TakeFromFar();
            }
        }
        SortBucket(Ring[Current % RING]);
        return Current;
    }

    // Puts a bucket in order of key, least at the back, keeping the order
    // of equal keys (the entry put on last stays nearer the back). Mostly a
    // bucket holds one key, or a few entries; a large one mostly a few keys,
    // whose entries are counted and then placed.
    void SortBucket(OpenBucket& here) {
        const auto later = [](const OpenEntry& a, const OpenEntry& b) { return a.key > b.key; };
        if (here.Size() < 2) {
            return;
        }
        if (here.Size() <= 16) {
            for (OpenEntry* next = here.begin() + 1; next < here.end(); next++) {
                const OpenEntry entry = *next;
                OpenEntry* at = next;
                for (; at != here.begin() && later(entry, at[-1]); at--) {
                    at[0] = at[-1];
                }
                *at = entry;
            }
            return;
        }
        if (std::is_sorted(here.begin(), here.end(), later)) {
            return;
        }
        // The distinct keys, largest first, and where each one's entries
        // begin in the sorted bucket.
        constexpr size_t MAX_KEYS = 16;
        uint64_t keys[MAX_KEYS];
        size_t starts[MAX_KEYS];
        size_t distinct = 0;
        const auto find = [&](uint64_t key) {
            size_t k = 0;
            while (k < distinct && keys[k] != key) {
                k++;
            }
            return k;
        };
        for (const OpenEntry& entry : here) {
            const size_t k = find(entry.key);
            if (k == distinct) {
                if (distinct == MAX_KEYS) {
                    std::stable_sort(here.begin(), here.end(), later);
                    return;
                }
                keys[distinct] = entry.key;
                starts[distinct++] = 0;
            }
            starts[k]++;
        }
        for (size_t k = 1; k < distinct; k++) {
            for (size_t j = k; j > 0 && keys[j] > keys[j - 1]; j--) {
                std::swap(keys[j], keys[j - 1]);
                std::swap(starts[j], starts[j - 1]);
            }
        }
        size_t start = 0;
        for (size_t k = 0; k < distinct; k++) {
            start += std::exchange(starts[k], start);
        }
        Scratch.resize(here.Size());
        for (const OpenEntry& entry : here) {
            Scratch[starts[find(entry.key)]++] = entry;
        }
        std::copy(Scratch.begin(), Scratch.end(), here.begin());
    }

    // The distance from ring position from to the first occupied bucket at
    // or after it, going round; RING when none is.
    uint64_t NextOccupied(uint64_t from) const {
        for (uint32_t step = 0; step <= MASK_WORDS; step++) {
            const uint32_t word = uint32_t(from / 64 + step) % MASK_WORDS;
            uint64_t bits = Occupied[word];
            if (step == 0) {
                bits &= ~uint64_t(0) << (from % 64);
            } else if (step == MASK_WORDS) {
                bits &= (uint64_t(1) << (from % 64)) - 1;
            }
            if (bits != 0) {
                const uint64_t at = uint64_t(word) * 64 + uint64_t(std::countr_zero(bits));
                return (at + RING - from) % RING;
            }
        }
        return RING;
    }

    // Moves the far entries the ring now reaches into it.
    void TakeFromFar() {
        size_t kept = 0;
        FarLeast = NONE;
        for (const OpenEntry& entry : Far) {
            const uint64_t bucket = entry.key >> BUCKET_SHIFT;
            if (bucket - Current < RING) {
                Ring[bucket % RING].Push(entry);
                Occupied[(bucket % RING) / 64] |= uint64_t(1) << (bucket % 64);
            } else {
                Far.begin()[kept++] = entry;
                FarLeast = std::min(FarLeast, bucket);
            }
        }
        Far.Truncate(kept);
    }

    std::array<OpenBucket, RING> Ring;
    // Bit b set while bucket b, other than the current one, holds entries.
    std::array<uint64_t, MASK_WORDS> Occupied{};
    std::vector<OpenEntry> Scratch; // for SortBucket
    OpenBucket Far;                 // beyond the ring, in no order
    uint64_t FarLeast = NONE;       // the least bucket in Far
    uint64_t Current = 0;           // the bucket entries are taken from
    uint64_t LastKey = 0;           // the key of the last entry taken off
};

// A search's hold on the ring. The bucket being taken from, where most pushes
// and every pop go, is held here (its entries, their count and room, which
// bucket it is, and the last key taken), and written back to the list by
// End. Pushes to other buckets go to the list itself.
class RingOpenList::Cursor {
  public:
    static constexpr bool ORDERED_BY_KEY = true; // takes PushKeyed
    explicit Cursor(RingOpenList& list)
        : List(&list), Current(list.Current), LastKey(list.LastKey) {
        Load();
    }
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // Writes what the cursor holds back to the list; use it no more after.
    void End() {
        List->Ring[Current % RING].Truncate(Count);
        List->Current = Current;
        List->LastKey = LastKey;
    }

    // Inlined into the searches' loops, as is the binary heap's.
    [[gnu::always_inline]] void Push(OpenEntry entry, double f) {
        entry.key = OpenListKey(f);
        PushKeyed(entry);
    }
    // Pushes an entry whose key is set: OpenListKey of its f.
    [[gnu::always_inline]] void PushKeyed(OpenEntry entry) {
        entry.key = std::max(entry.key, LastKey); // raised when below by rounding
        const uint64_t key = entry.key;
        const uint64_t bucket = key >> BUCKET_SHIFT;
        if (bucket == Current) {
            // Mostly a child of the entry just taken, with its f.
            if (Count == 0 || key <= Slots[Count - 1].key) [[likely]] {
                if (Count == Room) [[unlikely]] {
                    Here().Truncate(Count);
                    Here().Grow();
                    Load();
                }
                Slots[Count++] = entry;
            } else {
                Here().Truncate(Count);
                InsertInOrder(Here(), entry, key);
                Load();
            }
        } else if (bucket - Current < RING) {
            List->Ring[bucket % RING].Push(entry);
            List->Occupied[(bucket % RING) / 64] |= uint64_t(1) << (bucket % 64);
        } else [[unlikely]] {
            List->Far.Push(entry);
            List->FarLeast = std::min(List->FarLeast, bucket);
        }
    }

    // Takes the first entry off into first; false when the list is empty.
    // Inlined too; moving on to the next bucket is not.
    [[gnu::always_inline]] bool Pop(OpenEntry& first) {
        if (Count == 0) {
            const uint64_t next = List->Advance(Current);
            if (next == NONE) {
                return false;
            }
            Current = next;
            Load();
        }
        first = Slots[--Count];
        LastKey = first.key;
        return true;
    }

  private:
    OpenBucket& Here() { return List->Ring[Current % RING]; }
    // Takes the current bucket's entries, count and room from the list.
    void Load() {
        Slots = Here().Data();
        Count = Here().Size();
        Room = Here().Capacity();
    }

    RingOpenList* List;
    uint64_t Current; // the bucket entries are taken from
    uint64_t LastKey; // the key of the last entry taken off
    OpenEntry* Slots; // the current bucket's
    size_t Count;
    size_t Room;
};

inline void RingOpenList::Push(const OpenEntry& entry, double f) {
    Cursor cursor(*this);
    cursor.Push(entry, f);
    cursor.End();
}

inline OpenEntry RingOpenList::Pop() {
    OpenEntry first{};
    Cursor cursor(*this);
    cursor.Pop(first);
    cursor.End();
    return first;
}

// The radix heap of jps, over OpenListKey.
class RadixOpenList {
  public:
    using Cursor = ForwardingCursor<RadixOpenList>;
    static constexpr bool ORDERED_BY_KEY = true; // takes PushKeyed

    void Clear() {
        for (uint64_t occupied = Occupied; occupied != 0; occupied &= occupied - 1) {
            Buckets[1 + std::countr_zero(occupied)].Clear();
        }
        Buckets[0].Clear();
        Occupied = 0;
        Last = 0;
        Count = 0;
    }
    bool Empty() const { return Count == 0; }
    size_t Size() const { return Count; }

    void Push(OpenEntry entry, double f) {
        entry.key = OpenListKey(f);
        PushKeyed(entry);
    }
    // Pushes an entry whose key is set: OpenListKey of its f. Inlined into
    // the loop of jps.
    [[gnu::always_inline]] void PushKeyed(OpenEntry entry) {
        entry.key = std::max(entry.key, Last); // raised when below by rounding
        const uint32_t bucket = BucketOf(entry.key);
        Buckets[bucket].Push(entry);
        Occupied |= bucket == 0 ? 0 : uint64_t(1) << (bucket - 1);
        Count++;
    }

    // Removes and returns the first entry; the list must not be empty.
    OpenEntry Pop() {
        if (Buckets[0].Empty()) {
            // The least f lies in the lowest occupied bucket. It becomes the
            // last key, and that bucket's entries all move to lower ones.
            const uint32_t lowest = 1 + uint32_t(std::countr_zero(Occupied));
            OpenBucket& from = Buckets[lowest];
            uint64_t least = ~uint64_t(0);
            for (const OpenEntry& entry : from) {
                least = std::min(least, entry.key);
            }
            Last = least;
            for (const OpenEntry& entry : from) {
                const uint32_t bucket = BucketOf(entry.key);
                Buckets[bucket].Push(entry);
                Occupied |= bucket == 0 ? 0 : uint64_t(1) << (bucket - 1);
            }
            from.Clear();
            Occupied &= ~(uint64_t(1) << (lowest - 1));
        }
        const OpenEntry first = Buckets[0].Back();
        Buckets[0].PopBack();
        Count--;
        return first;
    }

  private:
    // Bucket 0 holds the keys equal to the last one taken; bucket b > 0 the
    // keys whose highest bit differing from it is bit b - 1.
    uint32_t BucketOf(uint64_t key) const {
        return key == Last ? 0 : 64 - uint32_t(std::countl_zero(key ^ Last));
    }

    std::array<OpenBucket, 65> Buckets;
    uint64_t Occupied = 0; // bit b - 1 set while bucket b holds entries
    uint64_t Last = 0;     // the key of the last entry taken off
    size_t Count = 0;
};
