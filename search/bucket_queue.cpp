// The open list's selection rule is "least f, earliest created first".
// Scanning the whole list for that node and removing it from the middle costs
// time in proportion to the list for every expansion: tens of milliseconds for
// a search that fills the pool.
//
// The bucket queue gives the same node at constant cost. f is a whole number
// below the number of buckets, so every value of f has its own queue of nodes, linked in
// the order they were created; the front of the queue of the least f is the
// node the rule chooses, ties on f included. leastF_ never exceeds the least f
// in the queue, so the search for the first non-empty queue starts there. A
// new node's f is at most four times the weight below its parent's, so the
// search for that queue stays short on average.
//
// The queue knows nodes only by creation number; the search keeps the nodes.

#include "search/bucket_queue.h"

#include "platform/huge_pages.h"

// More buckets than this would cost more memory than the scan they save.
constexpr uint64_t MAX_BUCKETS = uint64_t(1) << 26;

void BucketQueue::Reserve(uint32_t poolSize, uint64_t fRange) {
    Clear();
    if (nextInBucket_.size() < poolSize) {
        nextInBucket_.resize(poolSize);
    }
    const uint64_t wanted = fRange < OPEN_BUCKETS ? OPEN_BUCKETS : fRange;
    const uint32_t buckets = static_cast<uint32_t>(wanted < MAX_BUCKETS ? wanted : MAX_BUCKETS);
    if (buckets > buckets_) {
        bucketFirst_.resize(buckets, NO_NODE);
        bucketLast_.resize(buckets);
        buckets_ = buckets;
    }
}

void BucketQueue::AdviseHugePages() const {
    ::AdviseHugePages(nextInBucket_.data(), nextInBucket_.size() * sizeof(uint32_t));
    ::AdviseHugePages(bucketFirst_.data(), bucketFirst_.size() * sizeof(uint32_t));
    ::AdviseHugePages(bucketLast_.data(), bucketLast_.size() * sizeof(uint32_t));
}

void BucketQueue::Begin(uint64_t largestF) {
    Clear();
    active_ = !Disabled && largestF < buckets_;
    leastF_ = buckets_;
}

void BucketQueue::Clear() {
    Drain([](uint32_t) {});
}
