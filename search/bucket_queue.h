#pragma once
// The fast open list: the search's rule "least f, earliest created first"
// kept as a bucket queue of creation numbers, so choosing the next node costs
// the same whatever the number of open nodes (bucket_queue.cpp).

#include <cstdint>
#include <vector>

// Buckets, one per value of f: room for f up to 4 * NODE_POOL_SIZE (the
// deepest chain of diagonal steps) plus the largest estimate on the grid at
// weight 41.
constexpr uint32_t OPEN_BUCKETS = 1u << 19;
// No node, in the queue's links.
constexpr uint32_t NO_NODE = 0xFFFFFFFFu;

class BucketQueue {
  public:
    // Room for every node of a pool of poolSize.
    explicit BucketQueue(uint32_t poolSize);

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

    // Records the node of the given creation number (0 for the search's first
    // node, then counting up) with its f.
    void Push(uint32_t f, uint32_t number);

    // The node the rule chooses: its creation number and f.
    struct Choice {
        uint32_t number;
        uint32_t f;
    };
    // Takes the chosen node out of the queue, which is not empty.
    Choice Take();

    // Takes every node left in the queue, calling visit(number) for each, the
    // chosen one first and in choosing order after it; count is how many the
    // queue holds. Afterwards the queue is empty.
    template <class Visit> void Drain(uint32_t count, Visit visit);

    // Forgets every node left in the queue.
    void Clear();

  private:
    bool active_ = false;
    std::vector<uint32_t> nextInBucket_; // the next node of the same f, by creation number
    std::vector<uint32_t> bucketFirst_;  // first node of each f, or NO_NODE
    std::vector<uint32_t> bucketLast_;   // last node of each f, when there is a first
    uint32_t leastF_ = 0;                // no queued node has a smaller f
    uint32_t queued_ = 0;                // nodes in the queue
};

// Push and Take run for every node of every search: inline, so the search
// loop pays no call for them.

inline void BucketQueue::Push(uint32_t f, uint32_t number) {
    nextInBucket_[number] = NO_NODE;
    if (bucketFirst_[f] == NO_NODE) {
        bucketFirst_[f] = number;
    } else {
        nextInBucket_[bucketLast_[f]] = number;
    }
    bucketLast_[f] = number;
    if (f < leastF_) {
        leastF_ = f;
    }
    queued_++;
}

inline BucketQueue::Choice BucketQueue::Take() {
    while (bucketFirst_[leastF_] == NO_NODE) {
        leastF_++;
    }
    const uint32_t number = bucketFirst_[leastF_];
    bucketFirst_[leastF_] = nextInBucket_[number];
    queued_--;
    return Choice{number, leastF_};
}

template <class Visit> void BucketQueue::Drain(uint32_t count, Visit visit) {
    for (uint32_t left = count; left > 0; left--) {
        visit(Take().number);
    }
}
