#pragma once
// The fast open list: the search's rule "least f, earliest created first"
// kept as a bucket queue beside OpenList, so choosing the next node costs the
// same whatever the list's length (bucket_queue.cpp).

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

    // Records a node of value f appended to the open list at openIndex.
    void Push(uint32_t f, uint32_t openIndex);

    // The node the rule chooses: where it is in the open list, and its f.
    struct Choice {
        uint32_t openIndex;
        uint32_t f;
    };
    // Takes the chosen node out of the queue; the open list is not empty. The
    // caller then fills the hole at openIndex with the list's last node and
    // drops the last entry, as the queue has done with its own record.
    Choice Take();

    // Forgets every node; the search has returned them all to the pool.
    void Clear();

  private:
    bool active_ = false;
    std::vector<uint32_t> openNumbers_;  // creation number of each open list entry
    std::vector<uint32_t> numberIndex_;  // index in the open list, by creation number
    std::vector<uint32_t> numberF_;      // f, by creation number
    std::vector<uint32_t> nextInBucket_; // the next node of the same f, by creation number
    std::vector<uint32_t> bucketFirst_;  // first node of each f, or NO_NODE
    std::vector<uint32_t> bucketLast_;   // last node of each f, when there is a first
    uint32_t creationCount_ = 0;         // creation number of the next node
    uint32_t leastF_ = 0;                // no open node has a smaller f
};

// Push and Take run for every node of every search: inline, so the search
// loop pays no call for them.

inline void BucketQueue::Push(uint32_t f, uint32_t openIndex) {
    const uint32_t number = creationCount_;
    creationCount_++;
    numberIndex_[number] = openIndex;
    numberF_[number] = f;
    nextInBucket_[number] = NO_NODE;
    // Room for the whole pool is reserved, so this never allocates.
    openNumbers_.push_back(number);
    if (bucketFirst_[f] == NO_NODE) {
        bucketFirst_[f] = number;
    } else {
        nextInBucket_[bucketLast_[f]] = number;
    }
    bucketLast_[f] = number;
    if (f < leastF_) {
        leastF_ = f;
    }
}

inline BucketQueue::Choice BucketQueue::Take() {
    while (bucketFirst_[leastF_] == NO_NODE) {
        leastF_++;
    }
    const uint32_t number = bucketFirst_[leastF_];
    bucketFirst_[leastF_] = nextInBucket_[number];
    const uint32_t index = numberIndex_[number];

    // The last node fills the hole.
    const uint32_t lastNumber = openNumbers_.back();
    openNumbers_[index] = lastNumber;
    numberIndex_[lastNumber] = index;
    openNumbers_.pop_back();
    return Choice{index, leastF_};
}
