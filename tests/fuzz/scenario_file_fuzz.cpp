// libFuzzer target for the scenario file reader: any text must either parse
// into problems that keep their promises or be refused with a
// ScenarioFormatError naming a line. Any other exception escapes and is
// reported as a crash.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tools/scenario_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<Scenario> scenarios;
    try {
        scenarios = ParseScenarios(text);
    } catch (const ScenarioFormatError& error) {
        if (std::string(error.what()).rfind("line ", 0) != 0) {
            std::abort();
        }
        return 0;
    }
    // Each problem takes a line of its own after the version line.
    uint32_t previous = 1;
    for (const Scenario& scenario : scenarios) {
        if (scenario.line <= previous || scenario.map.empty() || !std::isfinite(scenario.optimal) ||
            scenario.optimal < 0 || scenario.decimals > 4096) {
            std::abort();
        }
        previous = scenario.line;
    }
    return 0;
}
