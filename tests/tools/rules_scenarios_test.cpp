// The benchmark-rules searches on the grid benchmark maps beside the
// repository (../shared/data/movingai): on a sample of the problems of every
// scenario file, astar, dijkstra and jps find valid paths whose lengths are
// the file's optima to the precision it prints them with, and all three the
// same length. The sample spreads over every bucket, the longest problems
// included. The slack is 1e-5, as some optima in the files fall a few
// millionths short (path_check.h).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/grid_map.h"
#include "search/path_check.h"
#include "search/rules_search.h"
#include "tools/scenario_file.h"

namespace {

const std::filesystem::path MOVINGAI_DIR =
    std::filesystem::path(BRASSEL_SOURCE_DIR) / ".." / "shared" / "data" / "movingai";

// Problems checked per scenario file (with three searches each).
constexpr size_t SAMPLE = 24;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(RulesScenarios, SampledProblemsMatchTheOptima) {
    if (!std::filesystem::is_directory(MOVINGAI_DIR)) {
        GTEST_SKIP() << "no benchmark maps at " << MOVINGAI_DIR;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(MOVINGAI_DIR)) {
        if (entry.path().extension() == ".scen") {
            files.push_back(entry.path());
        }
    }
    ASSERT_EQ(files.size(), 14u);
    for (const std::filesystem::path& scen : files) {
        const std::filesystem::path mapFile = scen.parent_path() / scen.stem();
        SCOPED_TRACE(mapFile.filename().string());
        GridMap map;
        std::string error;
        ASSERT_TRUE(ParseGridMap(ReadFile(mapFile), map, error)) << error;
        const std::vector<Scenario> problems = ParseScenarios(ReadFile(scen));
        ASSERT_FALSE(problems.empty());
        PassabilityGrid grid;
        ASSERT_TRUE(grid.Build(map.width, map.height,
                               [&](uint32_t x, uint32_t y) { return map.Blocked(x, y); }));
        RulesSearch search(grid);
        const size_t every = std::max<size_t>(1, problems.size() / SAMPLE);
        // From the last problem backwards, so the longest is always among them.
        for (size_t k = problems.size(); k >= every; k -= every) {
            const Scenario& p = problems[k - 1];
            SCOPED_TRACE("line " + std::to_string(p.line));
            ASSERT_EQ(p.mapWidth, map.width);
            ASSERT_EQ(p.mapHeight, map.height);
            const GridCell start{p.startX, p.startY};
            const GridCell goal{p.goalX, p.goalY};
            double first = -1;
            for (SearchAlgorithm algorithm :
                 {SearchAlgorithm::ASTAR, SearchAlgorithm::DIJKSTRA, SearchAlgorithm::JPS}) {
                SCOPED_TRACE(std::string(AlgorithmName(algorithm)));
                const RulesResult result = search.Search({start, goal, algorithm});
                ASSERT_EQ(result.status, RulesStatus::FOUND);
                const PathCheck path =
                    CheckPath(grid, PathRules::BENCHMARK, start, goal, result.path);
                EXPECT_TRUE(path.valid) << path.fault;
                EXPECT_TRUE(MatchesOptimum(path.length, p.optimal, p.decimals, 1e-5))
                    << path.length << " against " << p.optimal;
                first = first < 0 ? path.length : first;
                EXPECT_EQ(path.length, first);
            }
        }
    }
}

} // namespace
