#pragma once
// The rules and algorithm options of the search commands: --rules,
// --algo, --heuristic and a real --weight for wastar, and the JSON of a
// search under the benchmark rules.

#include <cstdint>
#include <string>
#include <vector>

#include "search/rules_search.h"
#include "tools/cli_options.h"

// Which search a command runs: the designed search, or a textbook algorithm
// under the benchmark rules.
struct AlgorithmChoice {
    bool designed = true;
    SearchAlgorithm algorithm = SearchAlgorithm::ASTAR;
    SearchHeuristic heuristic = SearchHeuristic::OCTILE;
    double weight = 1; // wastar's

    std::string Name() const;
    const char* Rules() const { return designed ? "designed" : "benchmark"; }
};

// The choice the options make. --algo other than designed implies --rules
// benchmark; --rules benchmark alone is astar. Refused with a usage error:
// an unknown rule set, algorithm or estimate; --algo designed with the
// benchmark rules or another algorithm with the designed ones; --heuristic
// for designed or dijkstra; --weight under the benchmark rules other than
// for wastar, which needs it, a real number of at least 1; --straight and
// --filter (designed only).
AlgorithmChoice AlgorithmOption(const Options& options);

// One name of --algos: designed, or a benchmark-rules algorithm with the
// octile estimate (wastar takes its weights from --weights).
AlgorithmChoice ParseAlgorithmName(const std::string& name, const std::string& what);

// A weight for wastar: a real number of at least 1; a usage error naming
// `what` otherwise.
double ParseWastarWeight(const std::string& text, const std::string& what);

// The query for a choice between two cells, recording what is drawn or traced.
RulesQuery MakeRulesQuery(const AlgorithmChoice& choice, uint32_t sx, uint32_t sy, uint32_t gx,
                          uint32_t gy, bool record);

// The status word of a result: found, no_path, or blocked for a start or
// goal that is blocked or outside the grid.
const char* RulesStatusWord(RulesStatus status);
// The path as the JSON lines give it, goal first: "[x,y],[x,y],...".
std::string RulesPathJson(const std::vector<GridCell>& path);
// ,"algorithm":"...","rules":"..." and for jps ,"jump_points":N.
std::string AlgorithmFieldsJson(const AlgorithmChoice& choice, const RulesResult& result);
// ,"cost":C,"length":L under the benchmark rules (the two are one number),
// null for both unless found.
std::string RulesMeasureJson(const RulesResult& result);

// Runs one query and returns the seconds it took (a steady clock).
double TimedSearch(RulesSearch& rules, const RulesQuery& query, RulesResult& result);
// The line search and trace print for one search under the benchmark rules:
// start, goal, status, path (goal first), expanded, generated, cost, length,
// time_s, then algorithm, rules and for jps jump_points.
void PrintRulesSearchLine(const AlgorithmChoice& choice, const RulesResult& result,
                          const RulesQuery& query, double seconds);

#define RULES_OPTIONS_HELP                                                                         \
    "  --rules R      designed (default: the workbench's search, output as before) or\n"           \
    "                 benchmark: 8-connected, straight step 1, diagonal sqrt(2), no corner\n"      \
    "                 cutting, every cell enterable, nodes reopened when improved\n"               \
    "  --algo A       designed (designed rules only), or under the benchmark rules (implied\n"     \
    "                 by any of these): astar, wastar (needs --weight W, any real >= 1),\n"        \
    "                 dijkstra, greedy, jps (default astar)\n"                                     \
    "  --heuristic H  octile (default), euclidean, chebyshev or zero, for astar, wastar,\n"        \
    "                 greedy and jps; --straight and --filter are the designed search's\n"
