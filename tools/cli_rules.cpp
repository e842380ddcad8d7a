/*
 * Parses and checks the search commands' rule and algorithm options into an AlgorithmChoice, then
 * formats JSON lines for searches under the benchmark rules. AlgorithmOption builds the choice,
 * calling ParseAlgorithmName for --algo and ParseWastarWeight for a wastar weight. MakeRulesQuery
 * turns the choice and two cells into a RulesQuery, and TimedSearch runs it on a RulesSearch.
 * PrintRulesSearchLine then prints one JSON object, filled from the RulesStatusWord,
 * RulesPathJson, RulesMeasureJson and AlgorithmFieldsJson fragments.
 */
#include "tools/cli_rules.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/message_text.h"

std::string AlgorithmChoice::Name() const {
    return designed ? "designed" : std::string(AlgorithmName(algorithm));
}

AlgorithmChoice ParseAlgorithmName(const std::string& name, const std::string& what) {
    AlgorithmChoice choice;
    // The default AlgorithmChoice already has designed set, so "designed" returns it unchanged.
    // Any other name keeps the default octile heuristic and weight 1.
    if (name == "designed") {
        return choice;
    }
    if (!ParseAlgorithm(name, choice.algorithm)) {
        throw UsageError(what + " takes designed, astar, wastar, dijkstra, greedy or jps, not '" +
                         Excerpt(name) + "'");
    }
    choice.designed = false;
    return choice;
}

double ParseWastarWeight(const std::string& text, const std::string& what) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // Refuses an empty text, anything from_chars cannot parse, trailing characters ("2x" stops at
    // 'x'), infinity and NaN, and values below 1. So "1.5" passes, while "0.5" and "inf" throw.
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value) || value < 1) {
        throw UsageError(what + " for wastar must be a real number of at least 1, not '" +
                         Excerpt(text) + "'");
    }
    return value;
}

AlgorithmChoice AlgorithmOption(const Options& options) {
    std::string rules = options.Has("--rules") ? options.Value("--rules") : "";
    // A missing --rules is an empty string here, so later tests against "designed" and "benchmark"
    // both fail for it.
    if (!rules.empty() && rules != "designed" && rules != "benchmark") {
        throw UsageError("--rules takes designed or benchmark, not '" + Excerpt(rules) + "'");
    }
    AlgorithmChoice choice;
    if (options.Has("--algo")) {
        choice = ParseAlgorithmName(options.Value("--algo"), "--algo");
        if (choice.designed && rules == "benchmark") {
            throw UsageError("--algo designed searches under the designed rules, not --rules "
                             "benchmark");
        }
        if (!choice.designed && rules == "designed") {
            throw UsageError("--algo " + choice.Name() +
                             " searches under the benchmark rules, "
                             "not --rules designed");
        }
    } else if (rules == "benchmark") {
        // --rules benchmark without --algo keeps the default ASTAR.
        choice.designed = false;
    }
    // The designed search returns before the benchmark checks below, so --straight, --filter and
    // --weight pass through to the designed search's own option handling.
    if (choice.designed) {
        if (options.Has("--heuristic")) {
            throw UsageError("--heuristic applies to the benchmark rules' searches, not to the "
                             "designed search");
        }
        return choice;
    }
    if (options.Has("--heuristic")) {
        if (choice.algorithm == SearchAlgorithm::DIJKSTRA) {
            throw UsageError("--heuristic does not apply to dijkstra, which uses none");
        }
        if (!ParseHeuristic(options.Value("--heuristic"), choice.heuristic)) {
            throw UsageError("--heuristic takes octile, euclidean, chebyshev or zero, not '" +
                             Excerpt(options.Value("--heuristic")) + "'");
        }
    }
    if (options.Has("--straight") || options.Has("--filter")) {
        throw UsageError("--straight and --filter apply to the designed search only");
    }
    // Only wastar reads a real weight here; every other benchmark algorithm keeps weight 1 and
    // refuses --weight.
    if (choice.algorithm == SearchAlgorithm::WASTAR) {
        if (!options.Has("--weight")) {
            throw UsageError("--algo wastar needs --weight W, a real number of at least 1");
        }
        choice.weight = ParseWastarWeight(options.Value("--weight"), "--weight");
    } else if (options.Has("--weight")) {
        throw UsageError("--weight applies to wastar and to the designed search, not to " +
                         choice.Name());
    }
    return choice;
}

RulesQuery MakeRulesQuery(const AlgorithmChoice& choice, uint32_t sx, uint32_t sy, uint32_t gx,
                          uint32_t gy, bool record) {
    RulesQuery query;
    query.start = {sx, sy};
    query.goal = {gx, gy};
    // The fields are copied whatever choice.designed is; callers build this query only for the
    // benchmark rules.
    query.algorithm = choice.algorithm;
    query.heuristic = choice.heuristic;
    query.weight = choice.weight;
    query.record = record;
    return query;
}

const char* RulesStatusWord(RulesStatus status) {
    switch (status) {
    case RulesStatus::FOUND:
        return "found";
    case RulesStatus::NO_PATH:
        return "no_path";
    // Any status other than FOUND and NO_PATH prints as blocked.
    default:
        return "blocked";
    }
}

std::string RulesPathJson(const std::vector<GridCell>& path) {
    std::string text;
    // Walks the vector from its last element to its first, so {(0,0),(1,1)} prints "[1,1],[0,0]".
    // An empty path gives an empty string, which the caller wraps in brackets.
    for (size_t i = path.size(); i > 0; i--) {
        text += (i == path.size() ? "[" : ",[") + std::to_string(path[i - 1].x) + "," +
                std::to_string(path[i - 1].y) + "]";
    }
    return text;
}

std::string AlgorithmFieldsJson(const AlgorithmChoice& choice, const RulesResult& result) {
    // Begins with a comma because it is spliced in after time_s inside the caller's object.
    std::string text =
        ",\"algorithm\":\"" + choice.Name() + "\",\"rules\":\"" + choice.Rules() + "\"";
    if (!choice.designed && choice.algorithm == SearchAlgorithm::JPS) {
        text += ",\"jump_points\":" + std::to_string(result.jumpPoints);
    }
    return text;
}

std::string RulesMeasureJson(const RulesResult& result) {
    if (result.status != RulesStatus::FOUND) {
        return ",\"cost\":null,\"length\":null";
    }
    char text[96];
    // Under the benchmark rules cost and length are the same value, so result.cost fills both.
    // With %.9g, one straight plus one diagonal step prints 2.41421356.
    std::snprintf(text, sizeof text, ",\"cost\":%.9g,\"length\":%.9g", result.cost, result.cost);
    return text;
}

double TimedSearch(RulesSearch& rules, const RulesQuery& query, RulesResult& result) {
    const auto start = std::chrono::steady_clock::now();
    rules.Search(query, result);
    // The elapsed steady-clock time is returned in seconds as a double.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void PrintRulesSearchLine(const AlgorithmChoice& choice, const RulesResult& result,
                          const RulesQuery& query, double seconds) {
    // The unsigned long long casts match %llu whatever width the counters have. The measure
    // fragment follows generated, and the algorithm fragment closes the object after time_s.
    std::printf("{\"start\":[%u,%u],\"goal\":[%u,%u],\"status\":\"%s\",\"path\":[%s],"
                "\"expanded\":%llu,\"generated\":%llu%s,\"time_s\":%.9f%s}\n",
                query.start.x, query.start.y, query.goal.x, query.goal.y,
                RulesStatusWord(result.status), RulesPathJson(result.path).c_str(),
                static_cast<unsigned long long>(result.expanded),
                static_cast<unsigned long long>(result.generated), RulesMeasureJson(result).c_str(),
                seconds, AlgorithmFieldsJson(choice, result).c_str());
}
