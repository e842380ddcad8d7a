#pragma once
// The fast open list: the search's rule "least f, earliest created first"
// kept as a bucket queue of creation numbers, so choosing the next node costs
// the same whatever the number of open nodes (bucket_queue.cpp).

#include <cstdint>
#include <vector>

// Buckets, one per value of f, at least: for the workbench's pool, room for f
// up to 4 * 100,000 (the deepest chain of diagonal steps) plus the largest
// estimate on its grid at weight 41. Larger pools and grids get more.
constexpr uint32_t OPEN_BUCKETS = 1u << 19;
// No node, in the queue's links.
constexpr uint32_t NO_NODE = 0xFFFFFFFFu;

class BucketQueue {
  public:
    BucketQueue() = default;
    // Room for every node of a pool of poolSize, and buckets for every f
    // below fRange (at least OPEN_BUCKETS). Only between searches.
    void Reserve(uint32_t poolSize, uint64_t fRange);

    // True: searches use the plain rule, kept as the reference for tests and
    // benchmarks (OpenList in creation order, scanned from the front for the
    // strictly least f, the chosen node removed keeping the order of the
    // others). Change it only between searches.
    bool Disabled = false;

    // Starts a search whose f values are all below largestF. The queue stands
    // aside (Active() false) when disabled or when largestF does not fit its
    // buckets, which only heuristic weights far above 10 make happen.
    void Begin(uint64_t largestF);
    // True while the current search uses the queue.
    bool Active() const { return active_; }

    // The node the rule chooses: its creation number and f.
    struct Choice {
        uint32_t number;
        uint32_t f;
    };

    // The queue's working state. A search copies it into a local variable
    // (Hold), pushes and takes through the copy, and puts it back (Release)
    // before anything else uses the queue: in a local the compiler keeps the
    // least f and the count in registers, where in the object every store into
    // a bucket, a word like them, would make it write them back and reload them.
    struct Cursor {
        uint32_t* nextInBucket; // the next node of the same f, by creation number
        uint32_t* bucketFirst;  // first node of each f, or NO_NODE
        uint32_t* bucketLast;   // last node of each f, when there is a first
        uint32_t leastF;        // no queued node has a smaller f
        uint32_t queued;        // nodes in the queue

        // Records the node of the given creation number (0 for the search's
        // first node, then counting up) with its f.
        void Push(uint32_t f, uint32_t number);
        // Takes the chosen node out of the queue, which is not empty.
        Choice Take();
    };
    Cursor Hold();
    void Release(const Cursor& cursor);

    // Takes every node left in the queue, calling visit(number) for each in
    // the order the rule would choose them. Afterwards the queue is empty.
    template <class Visit> void Drain(Visit visit);

    // Forgets every node left in the queue.
    void Clear();

    // Marks the queue's arrays for large pages (platform/huge_pages.h).
    void AdviseHugePages() const;

  private:
    bool active_ = false;
    uint32_t buckets_ = 0;
    std::vector<uint32_t> nextInBucket_;
    std::vector<uint32_t> bucketFirst_;
    std::vector<uint32_t> bucketLast_;
    uint32_t leastF_ = 0;
    uint32_t queued_ = 0;
};

// Push and Take run for every node of every search: inline, so the search
// loop pays no call for them.

inline void BucketQueue::Cursor::Push(uint32_t f, uint32_t number) {
    nextInBucket[number] = NO_NODE;
    if (bucketFirst[f] == NO_NODE) {
        bucketFirst[f] = number;
    } else {
        nextInBucket[bucketLast[f]] = number;
    }
    bucketLast[f] = number;
    if (f < leastF) {
        leastF = f;
    }
    queued++;
}

inline BucketQueue::Choice BucketQueue::Cursor::Take() {
    while (bucketFirst[leastF] == NO_NODE) {
        leastF++;
    }
    const uint32_t number = bucketFirst[leastF];
    bucketFirst[leastF] = nextInBucket[number];
    queued--;
    return Choice{number, leastF};
}

inline BucketQueue::Cursor BucketQueue::Hold() {
    return Cursor{nextInBucket_.data(), bucketFirst_.data(), bucketLast_.data(), leastF_, queued_};
}

inline void BucketQueue::Release(const Cursor& cursor) {
    leastF_ = cursor.leastF;
    queued_ = cursor.queued;
}

template <class Visit> void BucketQueue::Drain(Visit visit) {
    Cursor cursor = Hold();
    while (cursor.queued > 0) {
        visit(cursor.Take().number);
    }
    Release(cursor);
}
