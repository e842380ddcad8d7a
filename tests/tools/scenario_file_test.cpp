// Scenario files: the precision each problem's optimum is printed to.

#include <gtest/gtest.h>

#include "tools/scenario_file.h"

namespace {

TEST(ScenarioFile, KeepsTheDecimalsOfEachOptimum) {
    struct Case {
        const char* length;
        double optimal;
        uint32_t decimals;
    };
    const Case cases[] = {
        {"2.41421", 2.41421, 5}, {"3", 3, 0},           {"244.95", 244.95, 2},
        {"2.00000000", 2, 8},    {"1234.5", 1234.5, 1}, {"7.", 7, 0},
        {"2.5e-1", 0.25, 2},     {"25E1", 250, 0},      {"0.125e2", 12.5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const std::vector<Scenario> scenarios = ParseScenarios(
            std::string("version 1\n0\tmaps/a.map\t9\t9\t1\t2\t3\t4\t") + c.length + "\n");
        ASSERT_EQ(scenarios.size(), 1u);
        EXPECT_DOUBLE_EQ(scenarios[0].optimal, c.optimal);
        EXPECT_EQ(scenarios[0].decimals, c.decimals);
    }
}

} // namespace
