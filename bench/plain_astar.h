#pragma once
// astar under the benchmark rules as a careful programmer writes it without
// the engine's tricks, for measuring the engine (search/rules_search.h)
// against: the same rules, the same estimate (octile) and the same order of
// expansion (least f at the open list's resolution, the newest first among
// equal keys, over the same ring of buckets), so that both expand the same
// nodes. It has one function and flat arrays, with none of what the engine
// adds around the search (the choice of algorithm and estimate, drawing
// records, statuses, the path's cells) and none of its tricks (rows fetched
// ahead, buckets that push inline).

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "search/passability_grid.h"
#include "search/rules_open_list.h"

class PlainAstar {
  public:
    struct Outcome {
        bool found = false;
        bool outOfRing = false; // an f further ahead than the ring reaches: no answer
        uint64_t expanded = 0;
        double cost = 0; // the goal's g
    };

    explicit PlainAstar(const PassabilityGrid& grid)
        : cells_(grid.Cells(), grid.Cells() + grid.FramedSize()), stride_(grid.Stride()),
          nodes_(grid.FramedSize(), Node{0, 0, 0}) {}

    // Start and goal must be free cells of the grid.
    Outcome Search(uint32_t sx, uint32_t sy, uint32_t gx, uint32_t gy) {
        Outcome outcome;
        generation_ += 2;
        goalX_ = int32_t(gx);
        goalY_ = int32_t(gy);
        for (std::vector<Entry>& bucket : ring_) {
            bucket.clear();
        }
        occupied_ = {};
        queued_ = 0;
        lastF_ = 0;
        const uint32_t start = Index(sx, sy);
        const uint32_t goal = Index(gx, gy);
        current_ = OpenListKey(Estimate(int32_t(sx), int32_t(sy))) >> BUCKET_SHIFT;
        nodes_[start] = {0, generation_, start};
        Push({Estimate(int32_t(sx), int32_t(sy)), 0, 0, 0, start, uint16_t(sx), uint16_t(sy)});
        while (queued_ > 0 && !outOfRing_) {
            const Entry top = Pop();
            Node& node = nodes_[top.node];
            if (top.g != node.g) {
                continue;
            }
            if (top.node == goal) {
                outcome.found = true;
                outcome.cost = top.g;
                break;
            }
            node.stamp = generation_ + 1;
            outcome.expanded++;
            const uint32_t i = top.node;
            const int32_t x = top.x;
            const int32_t y = top.y;
            const uint32_t s = top.straight;
            const uint32_t d = top.diagonal;
            const double straight = Cost(s + 1, d);
            const double diagonal = Cost(s, d + 1);
            const bool up = cells_[i - stride_] == 0;
            const bool down = cells_[i + stride_] == 0;
            const bool left = cells_[i - 1] == 0;
            const bool right = cells_[i + 1] == 0;
            if (up) {
                Reach(i - stride_, x, y - 1, straight, s + 1, d, i);
            }
            if (down) {
                Reach(i + stride_, x, y + 1, straight, s + 1, d, i);
            }
            if (left) {
                Reach(i - 1, x - 1, y, straight, s + 1, d, i);
            }
            if (right) {
                Reach(i + 1, x + 1, y, straight, s + 1, d, i);
            }
            if (up && left && cells_[i - stride_ - 1] == 0) {
                Reach(i - stride_ - 1, x - 1, y - 1, diagonal, s, d + 1, i);
            }
            if (up && right && cells_[i - stride_ + 1] == 0) {
                Reach(i - stride_ + 1, x + 1, y - 1, diagonal, s, d + 1, i);
            }
            if (down && left && cells_[i + stride_ - 1] == 0) {
                Reach(i + stride_ - 1, x - 1, y + 1, diagonal, s, d + 1, i);
            }
            if (down && right && cells_[i + stride_ + 1] == 0) {
                Reach(i + stride_ + 1, x + 1, y + 1, diagonal, s, d + 1, i);
            }
        }
        outcome.outOfRing = outOfRing_;
        outOfRing_ = false;
        return outcome;
    }

  private:
    struct Node {
        double g;
        uint32_t stamp; // generation_: reached; generation_ + 1: expanded
        uint32_t parent;
    };
    struct Entry {
        double f;
        double g;
        uint32_t straight;
        uint32_t diagonal;
        uint32_t node;
        uint16_t x;
        uint16_t y;
    };
    static constexpr uint32_t BUCKET_SHIFT = 18; // of OpenListKey: 64 buckets a unit
    static constexpr uint64_t RING = 256;

    uint32_t Index(uint32_t x, uint32_t y) const { return (y + 1) * stride_ + x + 1; }
    static double Cost(uint32_t straight, uint32_t diagonal) {
        return double(straight) + double(diagonal) * std::numbers::sqrt2;
    }
    double Estimate(int32_t x, int32_t y) const {
        const uint32_t dx = uint32_t(std::abs(x - goalX_));
        const uint32_t dy = uint32_t(std::abs(y - goalY_));
        return double(std::max(dx, dy)) + (std::numbers::sqrt2 - 1) * double(std::min(dx, dy));
    }

    void Reach(uint32_t index, int32_t x, int32_t y, double g, uint32_t s, uint32_t d,
               uint32_t parent) {
        Node& node = nodes_[index];
        if ((node.stamp | 1) == generation_ + 1) {
            if (g >= node.g) {
                return;
            }
        } else {
            node.stamp = generation_;
        }
        node.g = g;
        node.parent = parent;
        Push({g + Estimate(x, y), g, s, d, index, uint16_t(x), uint16_t(y)});
    }

    void Push(Entry entry) {
        entry.f = std::max(entry.f, lastF_);
        const uint64_t key = OpenListKey(entry.f);
        const uint64_t bucket = key >> BUCKET_SHIFT;
        if (bucket - current_ >= RING) {
            outOfRing_ = true;
            return;
        }
        std::vector<Entry>& to = ring_[bucket % RING];
        to.push_back(entry);
        queued_++;
        if (bucket != current_) {
            occupied_[bucket % RING / 64] |= uint64_t(1) << (bucket % 64);
            return;
        }
        // The bucket being taken from stays in order, least key at the back.
        for (size_t at = to.size() - 1; at > 0 && OpenListKey(to[at - 1].f) < key; at--) {
            std::swap(to[at], to[at - 1]);
        }
    }

    Entry Pop() {
        std::vector<Entry>* from = &ring_[current_ % RING];
        if (from->empty()) {
            occupied_[current_ % RING / 64] &= ~(uint64_t(1) << (current_ % 64));
            uint64_t step = 1;
            while (!(occupied_[(current_ + step) % RING / 64] >> ((current_ + step) % 64) & 1)) {
                step++;
            }
            current_ += step;
            from = &ring_[current_ % RING];
            const auto later = [](const Entry& a, const Entry& b) {
                return OpenListKey(a.f) > OpenListKey(b.f);
            };
            if (!std::is_sorted(from->begin(), from->end(), later)) {
                std::stable_sort(from->begin(), from->end(), later);
            }
        }
        const Entry top = from->back();
        from->pop_back();
        queued_--;
        lastF_ = top.f;
        return top;
    }

    std::vector<uint8_t> cells_; // the grid's, with its frame of blocked cells
    uint32_t stride_;
    std::vector<Node> nodes_;
    std::array<std::vector<Entry>, RING> ring_;
    std::array<uint64_t, RING / 64> occupied_{};
    uint64_t current_ = 0;
    uint64_t queued_ = 0;
    double lastF_ = 0;
    uint32_t generation_ = 0;
    int32_t goalX_ = 0;
    int32_t goalY_ = 0;
    bool outOfRing_ = false;
};
