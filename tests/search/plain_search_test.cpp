// FindPath against a plain reading of the search written here, with nothing
// of the search object's own machinery: the cell words as the only state,
// bounds tested for every neighbour, the open list an ordered set. Both open
// lists of the search object share their neighbour test, their marks and
// their bounds, so only a search built apart from them can catch a fault
// there: in the copy of the cells' flags, its frame, the cells a start past
// the active region walks, or a word with a bit besides the two flags.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <tuple>

#include "search_fixture.h"

namespace {

struct PlainNode {
    uint32_t x, y, g, h, f;
    int32_t parent; // index into the plain search's nodes, -1 for the start
};

enum class PlainOutcome { Refused, Found, NoPath, PoolExhausted };

struct PlainResult {
    PlainOutcome outcome = PlainOutcome::Refused;
    std::vector<PlainNode> nodes;   // in creation order
    std::vector<uint32_t> expanded; // node indices in expansion order
    std::set<uint32_t> open;        // node indices made and not expanded
    std::vector<uint32_t> cells;    // every cell word afterwards, column by column
};

uint32_t PlainEstimate(uint32_t x, uint32_t y, uint32_t goalX, uint32_t goalY, uint32_t weight) {
    const uint32_t a = x > goalX ? x - goalX : goalX - x;
    const uint32_t b = y > goalY ? y - goalY : goalY - y;
    const uint32_t diagonal = std::min(a, b);
    const uint32_t straight = std::max(a, b) - diagonal;
    return (STRAIGHT_COST * straight + DIAGONAL_COST * diagonal) * weight;
}

// The search on a copy of the grid's words. sightOf answers the straight-line
// check for a cell when it is on.
template <class Sight>
PlainResult PlainSearch(const GridSearch& grid, uint32_t startX, uint32_t startY, uint32_t goalX,
                        uint32_t goalY, uint32_t cellSize, uint32_t weight, bool straight,
                        Sight sightOf) {
    PlainResult result;
    result.cells.assign(grid.Column(0), grid.Column(0) + GRID_COLUMNS * GRID_ROWS);
    auto word = [&](uint32_t x, uint32_t y) -> uint32_t& {
        return result.cells[x * GRID_ROWS + y];
    };
    if (startX >= GRID_COLUMNS || startY >= GRID_ROWS || goalX >= GRID_COLUMNS ||
        goalY >= GRID_ROWS || (word(startX, startY) & CELL_BLOCKED) != 0 ||
        (word(goalX, goalY) & CELL_BLOCKED) != 0) {
        return result;
    }
    const uint32_t columns = GRID_COLUMNS / cellSize;
    const uint32_t rows = GRID_ROWS / cellSize;
    for (uint32_t x = 0; x < columns; x++) {
        for (uint32_t y = 0; y < rows; y++) {
            word(x, y) &= ~CELL_VISITED;
        }
    }
    // Least f, then earliest made.
    std::set<std::pair<uint32_t, uint32_t>> queue;
    auto make = [&](uint32_t x, uint32_t y, uint32_t g, int32_t parent) {
        const uint32_t h = PlainEstimate(x, y, goalX, goalY, weight);
        const uint32_t index = static_cast<uint32_t>(result.nodes.size());
        result.nodes.push_back({x, y, g, h, g + h, parent});
        queue.insert({g + h, index});
        word(x, y) |= CELL_VISITED;
    };
    make(startX, startY, 0, -1);
    const struct {
        int32_t dx, dy;
        uint32_t cost;
    } steps[8] = {{1, -1, 4}, {1, 1, 4}, {-1, 1, 4}, {-1, -1, 4},
                  {0, -1, 3}, {1, 0, 3}, {0, 1, 3},  {-1, 0, 3}};
    result.outcome = PlainOutcome::NoPath;
    while (!queue.empty()) {
        const uint32_t index = queue.begin()->second;
        queue.erase(queue.begin());
        result.expanded.push_back(index);
        const PlainNode node = result.nodes[index];
        if ((straight && sightOf(node.x, node.y)) || (node.x == goalX && node.y == goalY)) {
            result.outcome = PlainOutcome::Found;
            break;
        }
        bool exhausted = false;
        for (const auto& step : steps) {
            // Column and row 0 are never entered; the last active ones are.
            const int64_t x = int64_t(node.x) + step.dx;
            const int64_t y = int64_t(node.y) + step.dy;
            const bool inside = (step.dx <= 0 || x < columns) && (step.dx >= 0 || x >= 1) &&
                                (step.dy <= 0 || y < rows) && (step.dy >= 0 || y >= 1);
            if (!inside || (word(uint32_t(x), uint32_t(y)) & (CELL_BLOCKED | CELL_VISITED)) != 0) {
                continue;
            }
            if (result.nodes.size() == NODE_POOL_SIZE) {
                exhausted = true;
                break;
            }
            make(uint32_t(x), uint32_t(y), node.g + step.cost, int32_t(index));
        }
        if (exhausted) {
            result.outcome = PlainOutcome::PoolExhausted;
            break;
        }
    }
    for (const auto& entry : queue) {
        result.open.insert(entry.second);
    }
    return result;
}

// Everything the plain search determines, read from the search object.
void ExpectSameAsPlain(const GridSearch& search, const PlainResult& plain) {
    if (plain.outcome == PlainOutcome::Refused) {
        EXPECT_EQ(search.Outcome, SearchOutcome::REFUSED);
        return;
    }
    const SearchOutcome expected = plain.outcome == PlainOutcome::Found ? SearchOutcome::FOUND
                                   : plain.outcome == PlainOutcome::NoPath
                                       ? SearchOutcome::NO_PATH
                                       : SearchOutcome::POOL_EXHAUSTED;
    EXPECT_EQ(search.Outcome, expected);
    const auto same = [&](const SearchNode* node, uint32_t index) {
        const PlainNode& p = plain.nodes[index];
        const bool parentSame = p.parent < 0 ? node->parent == nullptr
                                             : node->parent != nullptr &&
                                                   node->parent->x == plain.nodes[p.parent].x &&
                                                   node->parent->y == plain.nodes[p.parent].y;
        return node->x == p.x && node->y == p.y && node->g == p.g && node->h == p.h &&
               node->f == p.f && parentSame;
    };
    ASSERT_EQ(search.ClosedList.size(), plain.expanded.size());
    for (size_t i = 0; i < plain.expanded.size(); i++) {
        ASSERT_TRUE(same(search.ClosedList[i], plain.expanded[i])) << "expansion " << i;
    }
    ASSERT_EQ(search.OpenList.size(), plain.open.size());
    std::set<std::tuple<uint32_t, uint32_t, uint32_t>> open;
    for (const SearchNode* node : search.OpenList) {
        open.insert({node->x, node->y, node->f});
    }
    for (uint32_t index : plain.open) {
        const PlainNode& p = plain.nodes[index];
        EXPECT_EQ(open.count({p.x, p.y, p.f}), 1u) << "open node (" << p.x << ", " << p.y << ")";
    }
    for (uint32_t x = 0; x < GRID_COLUMNS; x++) {
        ASSERT_EQ(std::memcmp(search.Column(x), &plain.cells[x * GRID_ROWS], GRID_ROWS * 4), 0)
            << "column " << x;
    }
}

// Random small grids over the whole storage at several cell sizes, with stale
// marks everywhere, now and then a word with a bit besides the two flags, and
// starts anywhere in the storage: in column or row 0, on the frame past the
// active region, or far outside it.
TEST(PlainSearch, FindPathMakesTheSameNodesMarksAndOutcome) {
    std::mt19937 rng(20261212);
    auto uniform = [&](uint32_t lo, uint32_t hi) {
        return std::uniform_int_distribution<uint32_t>(lo, hi)(rng);
    };
    auto search = NewSearch();
    uint32_t compared = 0;
    for (uint32_t round = 0; round < 120; round++) {
        const uint32_t cellSizes[] = {1, 7, 13, 40, 90, 150};
        const uint32_t cellSize = cellSizes[round % 6];
        const uint32_t weight = uniform(0, 3);
        const bool straight = uniform(0, 3) == 0;
        SearchSettings settings(cellSize, weight, straight ? true : false);
        const uint32_t columns = GRID_COLUMNS / cellSize;
        const uint32_t rows = GRID_ROWS / cellSize;
        // Free cells only in a box at the top-left, so that no search gets
        // long under the sanitizers; it reaches past the active region at
        // the larger cell sizes.
        const uint32_t box = cellSize == 1 ? 60 : 120;
        const uint32_t density = uniform(0, 40);
        const bool otherBits = uniform(0, 3) == 0;
        for (uint32_t x = 0; x < GRID_COLUMNS; x++) {
            for (uint32_t y = 0; y < GRID_ROWS; y++) {
                const bool free = x < box && y < box && rng() % 100 >= density;
                uint32_t value = (free ? 0 : CELL_BLOCKED) | ((rng() & 7) == 0 ? CELL_VISITED : 0);
                if (otherBits && (rng() & 63) == 0) {
                    value |= 1u << uniform(2, 31);
                }
                search->SetCell(x, y, value);
            }
        }
        for (uint32_t query = 0; query < 4; query++) {
            auto cell = [&](uint32_t& x, uint32_t& y) {
                switch (uniform(0, 5)) {
                case 0: // column or row 0
                    x = uniform(0, 1) == 0 ? 0 : uniform(0, std::min(columns, box) - 1);
                    y = x == 0 ? uniform(0, std::min(rows, box) - 1) : 0;
                    break;
                case 1: // anywhere in the storage
                    x = uniform(0, std::min(GRID_COLUMNS, box) - 1);
                    y = uniform(0, std::min(GRID_ROWS, box) - 1);
                    break;
                default:
                    x = uniform(0, std::min(columns, box) - 1);
                    y = uniform(0, std::min(rows, box) - 1);
                }
                search->SetCell(x, y, search->Cell(x, y) & ~CELL_BLOCKED);
            };
            uint32_t sx, sy, gx, gy;
            cell(sx, sy);
            cell(gx, gy);
            SCOPED_TRACE(::testing::Message()
                         << "round " << round << " cell size " << cellSize << " weight " << weight
                         << " straight " << straight << " other bits " << otherBits << " from ("
                         << sx << ", " << sy << ") to (" << gx << ", " << gy << ")");
            const std::vector<uint32_t> before(search->Column(0),
                                               search->Column(0) + GRID_COLUMNS * GRID_ROWS);
            const PlainResult plain = PlainSearch(
                *search, sx, sy, gx, gy, cellSize, weight, straight, [&](uint32_t x, uint32_t y) {
                    return WalkInOrder(*search, int32_t(x), int32_t(y), int32_t(gx), int32_t(gy));
                });
            for (bool reference : {false, true}) {
                for (uint32_t x = 0; x < GRID_COLUMNS; x++) {
                    for (uint32_t y = 0; y < GRID_ROWS; y++) {
                        search->SetCell(x, y, before[x * GRID_ROWS + y]);
                    }
                }
                search->FastOpenList.Disabled = reference;
                Find(*search, sx, sy, gx, gy);
                ExpectSameAsPlain(*search, plain);
            }
            if (::testing::Test::HasFatalFailure()) {
                return;
            }
            compared++;
        }
    }
    EXPECT_EQ(compared, 480u);
}

} // namespace
