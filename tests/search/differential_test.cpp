// The fast open list against the reference scan: two search objects get the
// same grid and the same queries, one after the other as the workbench runs
// them, and after every query everything a reader can see must be identical.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <tuple>

#include "search_fixture.h"

namespace {

// A node as readers see it: its fields, with the parent by its cell.
struct NodeRecord {
    uint32_t x, y, g, h, f;
    bool hasParent;
    uint32_t parentX, parentY;

    auto Tie() const { return std::tie(x, y, g, h, f, hasParent, parentX, parentY); }
    bool operator==(const NodeRecord& other) const { return Tie() == other.Tie(); }
    bool operator<(const NodeRecord& other) const { return Tie() < other.Tie(); }
};

std::ostream& operator<<(std::ostream& out, const NodeRecord& n) {
    out << "(" << n.x << ", " << n.y << ") g " << n.g << " h " << n.h << " f " << n.f;
    if (n.hasParent) {
        out << " from (" << n.parentX << ", " << n.parentY << ")";
    }
    return out;
}

NodeRecord Record(const SearchNode* node) {
    NodeRecord r{node->x, node->y, node->g, node->h, node->f, node->parent != nullptr, 0, 0};
    if (node->parent != nullptr) {
        r.parentX = node->parent->x;
        r.parentY = node->parent->y;
    }
    return r;
}

std::vector<NodeRecord> Records(const std::vector<SearchNode*>& list) {
    std::vector<NodeRecord> records;
    records.reserve(list.size());
    for (const SearchNode* node : list) {
        records.push_back(Record(node));
    }
    return records;
}

enum class Outcome { Refused, Found, NoPath, PoolExhausted };

// The pool's invariant between searches, as far as a quick look sees it: the
// three lists hold 100000 nodes, and the two the search fills hold no null.
void ExpectPoolWhole(const GridSearch& search) {
    EXPECT_EQ(search.FreeList.size() + search.OpenList.size() + search.ClosedList.size(),
              NODE_POOL_SIZE);
    for (const auto* list : {&search.OpenList, &search.ClosedList}) {
        EXPECT_EQ(std::count(list->begin(), list->end(), nullptr), 0);
    }
}

// The full invariant: every node of the pool in exactly one list.
void ExpectEveryNodeOnce(const GridSearch& search) {
    std::vector<SearchNode*> all(search.FreeList);
    all.insert(all.end(), search.OpenList.begin(), search.OpenList.end());
    all.insert(all.end(), search.ClosedList.begin(), search.ClosedList.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all.size(), NODE_POOL_SIZE);
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
}

// Compares everything a reader of the search object can see. The open list is
// compared as a set: the fast list keeps its nodes in no particular order.
void ExpectSameResults(const GridSearch& fast, const GridSearch& reference) {
    ExpectPoolWhole(fast);
    ExpectPoolWhole(reference);
    ASSERT_EQ(fast.ClosedList.size(), reference.ClosedList.size());
    ASSERT_EQ(fast.OpenList.size(), reference.OpenList.size());
    EXPECT_EQ(fast.FreeList.size(), reference.FreeList.size());

    std::vector<NodeRecord> fastClosed = Records(fast.ClosedList);
    std::vector<NodeRecord> referenceClosed = Records(reference.ClosedList);
    for (size_t i = 0; i < fastClosed.size(); i++) {
        ASSERT_EQ(fastClosed[i], referenceClosed[i]) << "expansion " << i;
    }
    std::vector<NodeRecord> fastOpen = Records(fast.OpenList);
    std::vector<NodeRecord> referenceOpen = Records(reference.OpenList);
    std::sort(fastOpen.begin(), fastOpen.end());
    std::sort(referenceOpen.begin(), referenceOpen.end());
    ASSERT_EQ(fastOpen, referenceOpen);

    EXPECT_EQ(fast.StraightLineFound, reference.StraightLineFound);
    EXPECT_EQ(fast.PathCount, reference.PathCount);
    ASSERT_EQ(fast.CurrentNode == nullptr, reference.CurrentNode == nullptr);
    if (fast.CurrentNode != nullptr) {
        EXPECT_EQ(Record(fast.CurrentNode), Record(reference.CurrentNode));
    }
    ASSERT_EQ(fast.StartNode == nullptr, reference.StartNode == nullptr);
    if (fast.StartNode != nullptr) {
        EXPECT_EQ(Record(fast.StartNode), Record(reference.StartNode));
    }
    // All 1000 entries, not only the points up to the end entry.
    ASSERT_EQ(fast.PathPoints.size(), reference.PathPoints.size());
    EXPECT_EQ(std::memcmp(fast.PathPoints.data(), reference.PathPoints.data(),
                          fast.PathPoints.size() * sizeof(PathPoint)),
              0);
    EXPECT_EQ(ReadPath(fast), ReadPath(reference));
}

// The cell words of the active region, the visited marks among them, column by
// column; the whole storage when columns and rows cover it.
void ExpectSameCells(const GridSearch& fast, const GridSearch& reference, uint32_t columns,
                     uint32_t rows) {
    for (uint32_t x = 0; x < columns; x++) {
        ASSERT_EQ(std::memcmp(fast.Column(x), reference.Column(x), rows * sizeof(uint32_t)), 0)
            << "column " << x;
    }
}

// What the last search did, read from the reference object.
Outcome Classify(const GridSearch& search, bool refused) {
    if (refused) {
        return Outcome::Refused;
    }
    if (search.ClosedList.size() + search.OpenList.size() == NODE_POOL_SIZE) {
        return Outcome::PoolExhausted;
    }
    // Extraction leaves CurrentNode null; the other exits leave the last node expanded.
    return search.CurrentNode == nullptr ? Outcome::Found : Outcome::NoPath;
}

// Random flag words, stale visited marks included, over the whole storage:
// the part beyond the active region keeps them, and a search must neither
// depend on them nor touch them.
void FillStorage(std::mt19937& rng, GridSearch& search) {
    for (uint32_t x = 0; x < GRID_COLUMNS; x++) {
        for (uint32_t y = 0; y < GRID_ROWS; y += 16) {
            uint32_t bits = rng();
            for (uint32_t k = 0; k < 16 && y + k < GRID_ROWS; k++) {
                search.SetCell(x, y + k, (bits >> (2 * k)) & 3);
            }
        }
    }
}

// A random map on the active region of the cell size: one rectangular arena of
// free ground sprinkled with obstacles and a few walls with gaps, blocked
// around it, and stale visited marks here and there for the reset to clear.
struct MapShape {
    uint32_t columns, rows;            // the active region
    uint32_t left, top, width, height; // the arena
};

MapShape MakeMap(std::mt19937& rng, GridSearch& search, uint32_t cellSize, uint32_t maxSide) {
    auto uniform = [&](uint32_t lo, uint32_t hi) {
        return std::uniform_int_distribution<uint32_t>(lo, hi)(rng);
    };
    MapShape shape{};
    shape.columns = GRID_COLUMNS / cellSize;
    shape.rows = GRID_ROWS / cellSize;
    shape.width = uniform(1, std::min(shape.columns, maxSide));
    shape.height = uniform(1, std::min(shape.rows, maxSide));
    shape.left = uniform(0, shape.columns - shape.width);
    shape.top = uniform(0, shape.rows - shape.height);
    // Arenas on the region's edges meet the bound conditions of the expansion.
    if (uniform(0, 2) == 0) {
        shape.left = uniform(0, 1) == 0 ? 0 : shape.columns - shape.width;
    }
    if (uniform(0, 2) == 0) {
        shape.top = uniform(0, 1) == 0 ? 0 : shape.rows - shape.height;
    }

    const uint32_t densities[] = {0, 5, 15, 30, 45};
    const uint32_t density = densities[uniform(0, 4)];
    for (uint32_t x = 0; x < shape.columns; x++) {
        for (uint32_t y = 0; y < shape.rows; y++) {
            uint32_t stale = (rng() & 7) == 0 ? CELL_VISITED : 0;
            bool inArena = x >= shape.left && x < shape.left + shape.width && y >= shape.top &&
                           y < shape.top + shape.height;
            bool blocked = !inArena || rng() % 100 < density;
            search.SetCell(x, y, (blocked ? CELL_BLOCKED : 0) | stale);
        }
    }
    const uint32_t walls = uniform(0, 3);
    for (uint32_t w = 0; w < walls; w++) {
        bool vertical = uniform(0, 1) == 0;
        uint32_t at = vertical ? uniform(shape.left, shape.left + shape.width - 1)
                               : uniform(shape.top, shape.top + shape.height - 1);
        uint32_t length = vertical ? shape.height : shape.width;
        uint32_t gap = uniform(0, length - 1);
        for (uint32_t i = 0; i < length; i++) {
            uint32_t x = vertical ? at : shape.left + i;
            uint32_t y = vertical ? shape.top + i : at;
            search.SetCell(x, y, i == gap ? 0 : CELL_BLOCKED);
        }
    }
    return shape;
}

struct Query {
    uint32_t startX, startY, goalX, goalY;
};

// Mostly free cells of the arena; now and then any cell up to one column and
// row past the active region (where the workbench's mouse can point), and now
// and then the start itself.
Query MakeQuery(std::mt19937& rng, const GridSearch& search, const MapShape& shape) {
    auto uniform = [&](uint32_t lo, uint32_t hi) {
        return std::uniform_int_distribution<uint32_t>(lo, hi)(rng);
    };
    auto cell = [&](uint32_t& x, uint32_t& y) {
        if (uniform(0, 9) == 0) {
            x = uniform(0, std::min(shape.columns, GRID_COLUMNS - 1));
            y = uniform(0, std::min(shape.rows, GRID_ROWS - 1));
            return;
        }
        for (uint32_t attempt = 0; attempt < 4; attempt++) {
            x = uniform(shape.left, shape.left + shape.width - 1);
            y = uniform(shape.top, shape.top + shape.height - 1);
            if ((search.Cell(x, y) & CELL_BLOCKED) == 0) {
                return;
            }
        }
    };
    Query q{};
    cell(q.startX, q.startY);
    if (uniform(0, 19) == 0) {
        q.goalX = q.startX;
        q.goalY = q.startY;
    } else {
        cell(q.goalX, q.goalY);
    }
    return q;
}

void Copy(const GridSearch& from, GridSearch& to) {
    for (uint32_t x = 0; x < GRID_COLUMNS; x++) {
        for (uint32_t y = 0; y < GRID_ROWS; y++) {
            to.SetCell(x, y, from.Cell(x, y));
        }
    }
}

TEST(OpenListDifferential, FastListExpandsLikeTheReferenceScan) {
    auto fast = NewSearch();
    auto reference = NewSearch();
    reference->FastOpenList.Disabled = true;
    std::mt19937 rng(20240531);
    FillStorage(rng, *fast);

    uint32_t queries = 0;
    uint32_t outcomes[4] = {};
    for (uint32_t cellSize = 1; cellSize <= 20; cellSize++) {
        // The two finest cell sizes reset 120000 or 480000 cells per search;
        // they get fewer queries to keep the test quick.
        const uint32_t queriesPerMap = cellSize <= 2 ? 12 : 50;
        // Every weight the keys give, and two beyond them: 41 still fits the
        // fast list's buckets, 1000 makes it fall back to the scan.
        for (uint32_t weight : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 41u, 1000u}) {
            const MapShape shape = MakeMap(rng, *fast, cellSize, 48);
            Copy(*fast, *reference);
            for (uint32_t q = 0; q < queriesPerMap; q++) {
                const bool straight = (q & 1) != 0 ? true : false;
                const bool filter = (q & 2) != 0 ? true : false;
                SearchSettings settings(cellSize, weight, straight, filter);
                const Query query = MakeQuery(rng, *fast, shape);
                SCOPED_TRACE(testing::Message()
                             << "cell size " << cellSize << " weight " << weight << " query " << q
                             << " straight " << straight << " filter " << filter << ": ("
                             << query.startX << ", " << query.startY << ") to (" << query.goalX
                             << ", " << query.goalY << ")");
                const bool refused =
                    (reference->Cell(query.startX, query.startY) & CELL_BLOCKED) != 0 ||
                    (reference->Cell(query.goalX, query.goalY) & CELL_BLOCKED) != 0;
                Find(*fast, query.startX, query.startY, query.goalX, query.goalY);
                Find(*reference, query.startX, query.startY, query.goalX, query.goalY);
                ExpectSameResults(*fast, *reference);
                ExpectSameCells(*fast, *reference, shape.columns, shape.rows);
                // The start and the goal may lie one column or row past the region.
                EXPECT_EQ(fast->Cell(query.startX, query.startY),
                          reference->Cell(query.startX, query.startY));
                EXPECT_EQ(fast->Cell(query.goalX, query.goalY),
                          reference->Cell(query.goalX, query.goalY));
                if (HasFailure()) {
                    return;
                }
                outcomes[static_cast<int>(Classify(*reference, refused))]++;
                queries++;
            }
            ExpectSameCells(*fast, *reference, GRID_COLUMNS, GRID_ROWS);
        }
        ExpectEveryNodeOnce(*fast);
        ExpectEveryNodeOnce(*reference);
    }
    EXPECT_GE(queries, 10000u);
    // The mix must stay meaningful: most queries search, some fail either way.
    EXPECT_GT(outcomes[static_cast<int>(Outcome::Found)], queries / 3);
    EXPECT_GT(outcomes[static_cast<int>(Outcome::NoPath)], 100u);
    EXPECT_GT(outcomes[static_cast<int>(Outcome::Refused)], 100u);
}

// Thin-wall maps for the straight-line check: 1-cell walls that a ray crosses
// at one or two samples, drawn on the active region around a goal. Each
// returns the goal; the start is drawn at random by the caller.
enum class ThinWall { Stripes, Ring, Diamond, Spiral, Segments };

Query DrawThinWalls(std::mt19937& rng, GridSearch& search, ThinWall kind, uint32_t columns,
                    uint32_t rows) {
    auto uniform = [&](int32_t lo, int32_t hi) {
        return std::uniform_int_distribution<int32_t>(lo, hi)(rng);
    };
    for (uint32_t x = 0; x < columns; x++) {
        for (uint32_t y = 0; y < rows; y++) {
            search.SetCell(x, y, (rng() & 7) == 0 ? CELL_VISITED : 0);
        }
    }
    const int32_t w = static_cast<int32_t>(columns);
    const int32_t h = static_cast<int32_t>(rows);
    auto block = [&](int32_t x, int32_t y) {
        if (x >= 0 && y >= 0 && x < w && y < h) {
            search.SetCell(x, y, CELL_BLOCKED);
        }
    };
    int32_t gx = uniform(1, w - 1);
    int32_t gy = uniform(1, h - 1);
    switch (kind) {
    case ThinWall::Stripes: {
        const int32_t every = uniform(2, 6);
        const bool vertical = uniform(0, 1) == 0;
        for (int32_t at = uniform(1, every); at < (vertical ? w : h); at += every) {
            const int32_t gap = uniform(0, vertical ? h - 1 : w - 1);
            for (int32_t i = 0; i < (vertical ? h : w); i++) {
                if (i != gap) {
                    vertical ? block(at, i) : block(i, at);
                }
            }
        }
        break;
    }
    case ThinWall::Ring: {
        // A rasterised circle, leaky at its diagonals, or the cells touching a
        // disc, closed; sometimes with a gap.
        const int32_t r = uniform(2, 40);
        const bool closed = uniform(0, 1) == 0;
        const bool gap = uniform(0, 2) == 0;
        auto inside = [&](int32_t a, int32_t b) { return a * a + b * b <= r * r; };
        for (int32_t dx = -r - 2; dx <= r + 2; dx++) {
            for (int32_t dy = -r - 2; dy <= r + 2; dy++) {
                bool touches = false;
                for (int32_t e = 0; e < 9; e++) {
                    touches = touches || inside(dx + e % 3 - 1, dy + e / 3 - 1);
                }
                const int32_t d2 = dx * dx + dy * dy;
                const bool wall =
                    closed ? !inside(dx, dy) && touches : d2 >= r * (r - 1) && d2 < r * (r + 1);
                if (wall && !(gap && dx > 0 && std::abs(dy) <= 1)) {
                    block(gx + dx, gy + dy);
                }
            }
        }
        break;
    }
    case ThinWall::Diamond: {
        const int32_t r = uniform(2, 40);
        for (int32_t i = 0; i < r; i++) {
            block(gx + r - i, gy + i);
            block(gx - i, gy + r - i);
            block(gx - r + i, gy - i);
            block(gx + i, gy - r + i);
        }
        break;
    }
    case ThinWall::Spiral: {
        const int32_t spacing = uniform(2, 5);
        const int32_t stepX[] = {1, 0, -1, 0};
        const int32_t stepY[] = {0, 1, 0, -1};
        int32_t x = gx;
        int32_t y = gy;
        int32_t length = spacing;
        for (int32_t leg = 0; leg < 2 * (w + h) / spacing; leg++) {
            for (int32_t i = 0; i < length; i++) {
                x += stepX[leg % 4];
                y += stepY[leg % 4];
                block(x, y);
            }
            length += leg % 2 == 1 ? spacing : 0;
        }
        break;
    }
    case ThinWall::Segments:
        for (int32_t n = uniform(w * h / 400, w * h / 40); n > 0; n--) {
            const int32_t x = uniform(0, w - 1);
            const int32_t y = uniform(0, h - 1);
            const int32_t dir = uniform(0, 3);
            const int32_t sx[] = {1, 0, 1, 1};
            const int32_t sy[] = {0, 1, 1, -1};
            for (int32_t i = uniform(3, 12); i > 0; i--) {
                block(x + sx[dir] * i, y + sy[dir] * i);
            }
        }
        break;
    }
    search.SetCell(gx, gy, 0);
    uint32_t sx = 0;
    uint32_t sy = 0;
    for (uint32_t attempt = 0; attempt < 8; attempt++) {
        sx = static_cast<uint32_t>(uniform(1, w - 1));
        sy = static_cast<uint32_t>(uniform(1, h - 1));
        if ((search.Cell(sx, sy) & CELL_BLOCKED) == 0) {
            break;
        }
    }
    return {sx, sy, static_cast<uint32_t>(gx), static_cast<uint32_t>(gy)};
}

// With the straight-line check on, the checks remember what earlier checks of
// the search met and test the samples in their own order. On thin walls, where
// a ray is cut at one or two samples, the searches must still match the
// reference, and every check the search made must give the answer of the
// plain walk: no expanded node but the last sees the goal, and the last one
// does exactly when the search found a path (a goal reached is in sight of
// itself).
TEST(OpenListDifferential, StraightLineCheckOnThinWallsMatchesThePlainWalk) {
    auto fast = NewSearch();
    auto reference = NewSearch();
    reference->FastOpenList.Disabled = true;
    std::mt19937 rng(1313);
    uint32_t queries = 0;
    uint32_t seen = 0;
    uint32_t checks = 0;
    for (uint32_t cellSize : {1u, 3u, 8u}) {
        const uint32_t columns = GRID_COLUMNS / cellSize;
        const uint32_t rows = GRID_ROWS / cellSize;
        for (ThinWall kind : {ThinWall::Stripes, ThinWall::Ring, ThinWall::Diamond,
                              ThinWall::Spiral, ThinWall::Segments}) {
            const uint32_t maps = cellSize == 1 ? 2 : 12;
            for (uint32_t m = 0; m < maps; m++) {
                for (uint32_t weight : {0u, 1u, 4u}) {
                    const Query q = DrawThinWalls(rng, *fast, kind, columns, rows);
                    Copy(*fast, *reference);
                    SearchSettings settings(cellSize, weight, true);
                    SCOPED_TRACE(testing::Message()
                                 << "cell size " << cellSize << " map " << static_cast<int>(kind)
                                 << "/" << m << " weight " << weight << ": (" << q.startX << ", "
                                 << q.startY << ") to (" << q.goalX << ", " << q.goalY << ")");
                    Find(*fast, q.startX, q.startY, q.goalX, q.goalY);
                    Find(*reference, q.startX, q.startY, q.goalX, q.goalY);
                    ExpectSameResults(*fast, *reference);
                    ExpectSameCells(*fast, *reference, columns, rows);
                    const auto& closed = fast->ClosedList;
                    for (size_t i = 0; i < closed.size(); i++) {
                        const bool last = i + 1 == closed.size();
                        const bool expected = last && fast->Outcome == SearchOutcome::FOUND;
                        ASSERT_EQ(WalkInOrder(*fast, static_cast<int32_t>(closed[i]->x),
                                              static_cast<int32_t>(closed[i]->y),
                                              static_cast<int32_t>(q.goalX),
                                              static_cast<int32_t>(q.goalY)),
                                  expected)
                            << "expansion " << i << " at (" << closed[i]->x << ", " << closed[i]->y
                            << ")";
                    }
                    if (HasFailure()) {
                        return;
                    }
                    queries++;
                    checks += static_cast<uint32_t>(closed.size());
                    seen += fast->Outcome == SearchOutcome::FOUND ? 1 : 0;
                }
            }
        }
    }
    // Both endings are common, and the searches make many checks.
    EXPECT_GT(seen, queries / 4);
    EXPECT_LT(seen, queries - queries / 8);
    EXPECT_GT(checks, 200000u);
}

// Searches that need more than the pool: the fast list must fail on the same node,
// leaving the same nodes in the same lists, and the next search must agree too.
TEST(OpenListDifferential, PoolRunsOutAtTheSameNode) {
    auto fast = NewSearch();
    auto reference = NewSearch();
    reference->FastOpenList.Disabled = true;
    struct Case {
        uint32_t cellSize, weight;
        bool straight;
        Query query;
    };
    const Case cases[] = {
        {1, 0, false, {400, 300, 790, 590}},
        {2, 0, true, {10, 10, 390, 290}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell size " << c.cellSize);
        SearchSettings settings(c.cellSize, c.weight, c.straight);
        // An open field with a wall that hides the goal from everything the
        // search reaches, so the straight-line check never ends it early.
        for (uint32_t x = 0; x < GRID_COLUMNS; x++) {
            for (uint32_t y = 0; y < GRID_ROWS; y++) {
                fast->SetCell(x, y, 0);
            }
        }
        const uint32_t columns = GRID_COLUMNS / c.cellSize;
        const uint32_t rows = GRID_ROWS / c.cellSize;
        for (uint32_t y = 1; y < rows; y++) {
            fast->SetCell(columns - 20, y, CELL_BLOCKED);
        }
        Copy(*fast, *reference);
        Find(*fast, c.query.startX, c.query.startY, c.query.goalX, c.query.goalY);
        Find(*reference, c.query.startX, c.query.startY, c.query.goalX, c.query.goalY);
        EXPECT_EQ(reference->ClosedList.size() + reference->OpenList.size(), NODE_POOL_SIZE);
        ExpectSameResults(*fast, *reference);
        ExpectSameCells(*fast, *reference, GRID_COLUMNS, GRID_ROWS);
        ExpectEveryNodeOnce(*fast);

        Find(*fast, c.query.startX, c.query.startY, c.query.startX + 5, c.query.startY + 3);
        Find(*reference, c.query.startX, c.query.startY, c.query.startX + 5, c.query.startY + 3);
        ExpectSameResults(*fast, *reference);
        ExpectSameCells(*fast, *reference, GRID_COLUMNS, GRID_ROWS);
        EXPECT_EQ(ReadPath(*reference).front(), Cell(c.query.startX + 5, c.query.startY + 3));
    }
}

} // namespace
