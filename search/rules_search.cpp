#include "search/rules_search.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {
// The moves of the bits of RulesSearch::Moves, bit k for move k: up, down,
// left, right, then up-left, up-right, down-left, down-right.
constexpr int32_t MOVE_DX[8] = {0, 0, -1, 1, -1, 1, -1, 1};
constexpr int32_t MOVE_DY[8] = {-1, 1, 0, 0, -1, -1, 1, 1};
} // namespace

void RulesSearch::SetGrid(const PassabilityGrid& grid) {
    Cells = grid;
    Records.assign(Cells.FramedSize(), CellRecord{});
    Arrival.assign(Cells.FramedSize(), 0);
    Moves.assign(Cells.FramedSize(), 0);
    for (uint32_t y = 0; y < Cells.Height(); y++) {
        for (uint32_t x = 0; x < Cells.Width(); x++) {
            SetMoves(x, y);
        }
    }
    ScanStamps.clear();
    Generation = 0;
    Jumps.Build(Cells);
}

void RulesSearch::SetBlocked(uint32_t x, uint32_t y, bool blocked) {
    if (Cells.Contains(x, y)) {
        Cells.SetBlocked(x, y, blocked);
        Jumps.Update(Cells, x, y);
        for (uint32_t ny = y == 0 ? 0 : y - 1; ny <= y + 1 && ny < Cells.Height(); ny++) {
            for (uint32_t nx = x == 0 ? 0 : x - 1; nx <= x + 1 && nx < Cells.Width(); nx++) {
                SetMoves(nx, ny);
            }
        }
    }
}

// The moves a cell allows: to each free straight neighbour, and to each free
// diagonal one whose two side cells are free too.
void RulesSearch::SetMoves(uint32_t x, uint32_t y) {
    const uint8_t* cells = Cells.Cells();
    const uint32_t i = Cells.Index(x, y);
    const uint32_t stride = Cells.Stride();
    const bool up = cells[i - stride] == 0;
    const bool down = cells[i + stride] == 0;
    const bool left = cells[i - 1] == 0;
    const bool right = cells[i + 1] == 0;
    Moves[i] = uint8_t(up << 0 | down << 1 | left << 2 | right << 3 |
                       (up && left && cells[i - stride - 1] == 0) << 4 |
                       (up && right && cells[i - stride + 1] == 0) << 5 |
                       (down && left && cells[i + stride - 1] == 0) << 6 |
                       (down && right && cells[i + stride + 1] == 0) << 7);
}

void RulesSearch::NextGeneration() {
    Generation += 2;
    if (Generation == 0) {
        // The stamps went round: clear them all, once in 2^31 queries.
        for (CellRecord& record : Records) {
            record.stamp = 0;
        }
        std::fill(ScanStamps.begin(), ScanStamps.end(), 0);
        Generation = 2;
    }
}

void RulesSearch::Search(const RulesQuery& query, RulesResult& result) {
    result.path.clear();
    result.visited.clear();
    result.scanned.clear();
    result.expansions.clear();
    result.cost = 0;
    result.expanded = 0;
    result.generated = 0;
    result.reopened = 0;
    result.jumpPoints = 0;
    result.scannedSteps = 0;
    if (query.algorithm == SearchAlgorithm::WASTAR &&
        !(std::isfinite(query.weight) && query.weight >= 1)) {
        result.status = RulesStatus::BAD_WEIGHT;
        return;
    }
    if (!Cells.Contains(query.start.x, query.start.y) ||
        !Cells.Contains(query.goal.x, query.goal.y)) {
        result.status = RulesStatus::OUT_OF_RANGE;
        return;
    }
    if (Cells.Blocked(query.start.x, query.start.y)) {
        result.status = RulesStatus::BLOCKED_START;
        return;
    }
    if (Cells.Blocked(query.goal.x, query.goal.y)) {
        result.status = RulesStatus::BLOCKED_GOAL;
        return;
    }
    result.status = RulesStatus::NO_PATH;
    NextGeneration();
    GoalIndex = Cells.Index(query.goal.x, query.goal.y);
    GoalX = int32_t(query.goal.x);
    GoalY = int32_t(query.goal.y);
    if (query.algorithm == SearchAlgorithm::JPS) {
        if (query.record && ScanStamps.size() != Records.size()) {
            ScanStamps.assign(Records.size(), 0);
        }
        RunJumpPoints(query, result);
    } else {
        RunBestFirst(query, result);
    }
}

void RulesSearch::RunBestFirst(const RulesQuery& query, RulesResult& result) {
    // One instance per estimate, greedy or not, recording or not, so that the
    // loop carries no test of them.
    using H = SearchHeuristic;
    const bool greedy = query.algorithm == SearchAlgorithm::GREEDY;
    const H heuristic = query.algorithm == SearchAlgorithm::DIJKSTRA ? H::ZERO : query.heuristic;
    const double weight = query.algorithm == SearchAlgorithm::WASTAR ? query.weight : 1.0;
    // astar and dijkstra have a consistent estimate, and the ring of buckets.
    const bool monotone =
        query.algorithm == SearchAlgorithm::ASTAR || query.algorithm == SearchAlgorithm::DIJKSTRA;
    auto run = [&]<H HEURISTIC>() {
        if (monotone) {
            query.record ? BestFirst<HEURISTIC, false, true>(query, 1.0, RingOpen, result)
                         : BestFirst<HEURISTIC, false, false>(query, 1.0, RingOpen, result);
        } else if (greedy) {
            query.record ? BestFirst<HEURISTIC, true, true>(query, weight, Open, result)
                         : BestFirst<HEURISTIC, true, false>(query, weight, Open, result);
        } else {
            query.record ? BestFirst<HEURISTIC, false, true>(query, weight, Open, result)
                         : BestFirst<HEURISTIC, false, false>(query, weight, Open, result);
        }
    };
    WithHeuristic(heuristic, run);
}

template <SearchHeuristic H, bool GREEDY, bool RECORD, class OPEN>
void RulesSearch::BestFirst(const RulesQuery& query, double weight, OPEN& list,
                            RulesResult& result) {
    const int32_t stride = int32_t(Cells.Stride());
    const int32_t offsets[8] = {-stride,     stride,      -1,         1,
                                -stride - 1, -stride + 1, stride - 1, stride + 1};
    const uint32_t start = Cells.Index(query.start.x, query.start.y);
    const uint32_t goal = GoalIndex;
    Frame frame = MakeFrame(weight, result);
    // Read through a local, not the member: the loop's writes through
    // pointers would make the compiler load the member's address again for
    // every expansion, two loads in a row before the moves can be tested.
    const uint8_t* const movesOf = Moves.data();
    uint64_t expanded = 0;
    uint64_t reopened = 0;
    list.Clear();
    typename OPEN::Cursor open(list);
    Reach<H, GREEDY, RECORD>(frame, open, start, int32_t(query.start.x), int32_t(query.start.y),
                             PathCost{}, start);
    OpenEntry top;
    while (open.Pop(top)) {
        const uint32_t i = top.node;
        CellRecord& record = frame.records[i];
        if (top.steps != record.g) [[unlikely]] {
            continue; // left behind when a cheaper path was found
        }
        if (i == goal) [[unlikely]] {
            result.status = RulesStatus::FOUND;
            TracePath(i, result);
            break;
        }
        reopened += record.stamp == frame.generation + 1;
        record.stamp = frame.generation + 1;
        expanded++;
        if constexpr (RECORD) {
            const double h = Estimate<H>(uint32_t(std::abs(top.x - frame.goalX)),
                                         uint32_t(std::abs(top.y - frame.goalY)));
            RecordExpansion(i, top, GREEDY ? h : top.steps.Value() + frame.weight * h, result);
        }

        // The moves the cell allows, in the order of their bits: the four
        // straight neighbours, then the diagonal ones.
        const int32_t x = top.x;
        const int32_t y = top.y;
        const PathCost straight = top.steps.Plus(1, 0);
        const PathCost diagonal = top.steps.Plus(0, 1);
        const uint32_t moves = movesOf[i];
        const auto reachMove = [&]<uint32_t K>() {
            if (moves & (1u << K)) {
                Reach<H, GREEDY, RECORD>(frame, open, i + uint32_t(offsets[K]), x + MOVE_DX[K],
                                         y + MOVE_DY[K], K < 4 ? straight : diagonal, i);
            }
        };
        // Written out, one call site a move rather than a loop over the bits,
        // so that each test of a bit, and each test within Reach, is predicted
        // from its own history: a loop shared them and mispredicted more.
        [&]<uint32_t... K>(std::integer_sequence<uint32_t, K...>) {
            (reachMove.template operator()<K>(), ...);
        }
        (std::make_integer_sequence<uint32_t, 8>());
    }
    open.End();
    result.expanded = expanded;
    result.generated = frame.generated;
    result.reopened = reopened;
}

void RulesSearch::TracePath(uint32_t goal, RulesResult& result) const {
    // The chain of parents, goal first; then each link walked from its
    // first cell in unit steps. Links are straight or diagonal lines: single
    // steps for the best-first searches, whole jumps for jps.
    std::vector<GridCell>& path = result.path;
    for (uint32_t index = goal;; index = Records[index].parent) {
        path.push_back({Cells.X(index), Cells.Y(index)});
        if (Records[index].parent == index) {
            break;
        }
    }
    std::reverse(path.begin(), path.end());
    std::vector<GridCell> links;
    links.swap(path);
    path.push_back(links.front());
    uint64_t straight = 0;
    uint64_t diagonal = 0;
    for (size_t k = 1; k < links.size(); k++) {
        GridCell at = links[k - 1];
        const GridCell to = links[k];
        const int32_t dx = (to.x > at.x) - (to.x < at.x);
        const int32_t dy = (to.y > at.y) - (to.y < at.y);
        while (at != to) {
            at.x += uint32_t(dx);
            at.y += uint32_t(dy);
            path.push_back(at);
            (dx != 0 && dy != 0 ? diagonal : straight)++;
        }
    }
    result.cost = double(straight) + double(diagonal) * std::numbers::sqrt2;
}

std::string_view AlgorithmName(SearchAlgorithm algorithm) {
    switch (algorithm) {
    case SearchAlgorithm::ASTAR:
        return "astar";
    case SearchAlgorithm::WASTAR:
        return "wastar";
    case SearchAlgorithm::DIJKSTRA:
        return "dijkstra";
    case SearchAlgorithm::GREEDY:
        return "greedy";
    case SearchAlgorithm::JPS:
        return "jps";
    }
    return "?";
}

std::string_view HeuristicName(SearchHeuristic heuristic) {
    switch (heuristic) {
    case SearchHeuristic::OCTILE:
        return "octile";
    case SearchHeuristic::EUCLIDEAN:
        return "euclidean";
    case SearchHeuristic::CHEBYSHEV:
        return "chebyshev";
    case SearchHeuristic::ZERO:
        return "zero";
    }
    return "?";
}

std::string_view RulesStatusName(RulesStatus status) {
    switch (status) {
    case RulesStatus::FOUND:
        return "found";
    case RulesStatus::NO_PATH:
        return "no_path";
    case RulesStatus::BLOCKED_START:
        return "blocked_start";
    case RulesStatus::BLOCKED_GOAL:
        return "blocked_goal";
    case RulesStatus::OUT_OF_RANGE:
        return "out_of_range";
    case RulesStatus::BAD_WEIGHT:
        return "bad_weight";
    }
    return "?";
}

bool ParseAlgorithm(std::string_view name, SearchAlgorithm& value) {
    for (SearchAlgorithm algorithm :
         {SearchAlgorithm::ASTAR, SearchAlgorithm::WASTAR, SearchAlgorithm::DIJKSTRA,
          SearchAlgorithm::GREEDY, SearchAlgorithm::JPS}) {
        if (name == AlgorithmName(algorithm)) {
            value = algorithm;
            return true;
        }
    }
    return false;
}

bool ParseHeuristic(std::string_view name, SearchHeuristic& value) {
    for (SearchHeuristic heuristic : {SearchHeuristic::OCTILE, SearchHeuristic::EUCLIDEAN,
                                      SearchHeuristic::CHEBYSHEV, SearchHeuristic::ZERO}) {
        if (name == HeuristicName(heuristic)) {
            value = heuristic;
            return true;
        }
    }
    return false;
}
