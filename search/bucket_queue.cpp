// The open list's selection rule is "least f, earliest created first".
// Scanning the whole list for that node and removing it from the middle costs
// time in proportion to the list for every expansion: tens of milliseconds for
// a search that fills the pool.
//
// The bucket queue gives the same node at constant cost. f is a whole number
// below OPEN_BUCKETS, so every value of f has its own queue of nodes, linked in
// the order they were created; the front of the queue of the least f is the
// node the rule chooses, ties on f included. leastF_ never exceeds the least f
// in the queue, so the search for the first non-empty queue starts there. A
// new node's f is at most four times the weight below its parent's, so the
// search for that queue stays short on average.
//
// The queue knows nodes only by creation number; the search keeps the nodes.

#include "search/bucket_queue.h"

#include "platform/huge_pages.h"

BucketQueue::BucketQueue(uint32_t poolSize) {
    nextInBucket_.resize(poolSize);
    bucketFirst_.assign(OPEN_BUCKETS, NO_NODE);
    bucketLast_.resize(OPEN_BUCKETS);
}

void BucketQueue::AdviseHugePages() const {
    ::AdviseHugePages(nextInBucket_.data(), nextInBucket_.size() * sizeof(uint32_t));
    ::AdviseHugePages(bucketFirst_.data(), bucketFirst_.size() * sizeof(uint32_t));
    ::AdviseHugePages(bucketLast_.data(), bucketLast_.size() * sizeof(uint32_t));
}

void BucketQueue::Begin(uint64_t largestF) {
    Clear();
    active_ = !Disabled && largestF < OPEN_BUCKETS;
    leastF_ = OPEN_BUCKETS;
}

void BucketQueue::Clear() {
    Drain([](uint32_t) {});
}
