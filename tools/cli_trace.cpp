// brassel-cli trace: one search, as brassel-cli search runs it, followed by
// one JSON line per expanded node in expansion order, read back from the
// search object afterwards, then the search's own line.

#include <cstdio>

#include "render/algorithm_view.h"
#include "search/expansion_trace.h"
#include "search/grid_search.h"
#include "tools/cli_commands.h"
#include "tools/cli_rules.h"
#include "tools/cli_session.h"
#include "tools/search_line.h"

// The search and rules options' help macros follow the literal directly, so the whole help is one
// concatenated string literal.
const char* const TRACE_HELP =
    "usage: brassel-cli trace --map FILE [--cell N] [--weight W] [--straight] [--filter]\n"
    "                         [--rules R] [--algo A] [--heuristic H] --start X,Y --goal X,Y\n"
    "\n"
    "Runs one search as brassel-cli search does and prints every node it expanded, in the\n"
    "order it expanded them, one JSON object per line:\n"
    "  {\"step\":N,\"cell\":[x,y],\"g\":G,\"h\":H,\"f\":F,\"parent\":[x,y] or null,\"open\":SIZE}\n"
    "step counts from 1 (the start node); g, h and f are the node's costs in the search's\n"
    "units (3 per straight step, 4 per diagonal step, h times the weight); parent is the\n"
    "cell whose expansion made the node (null for the start); open is the size of the open\n"
    "list right after this node was taken from it, before its neighbours were added, so the\n"
    "last line's open equals the search line's for a search that found its goal. Then the\n"
    "search's own line follows, exactly as brassel-cli search prints it. A search refused\n"
    "for a blocked start or goal expands nothing and prints only that line.\n"
    "The trace is read back from the search's lists after it has run: the search itself\n"
    "does no extra work.\n"
    "Under the benchmark rules (--algo) each expansion's line is\n"
    "  {\"step\":N,\"cell\":[x,y],\"g\":G,\"f\":F,\"parent\":[x,y] or null}\n"
    "with g the path cost to the cell (1 per straight step, sqrt(2) per diagonal) and f\n"
    "the key it was taken off the open list with (g + weight * estimate; the estimate\n"
    "alone for greedy); a node opened again appears again; for jps the lines are its jump\n"
    "points, parent the jump point it was reached from. The search runs recording them.\n"
    "Then the search's own line follows, as brassel-cli search prints it.\n" SEARCH_OPTIONS_HELP
        RULES_OPTIONS_HELP;

int RunTrace(const std::vector<std::string>& args) {
    Options options(
        args, SearchOptionSpecs({{"--rules", true}, {"--algo", true}, {"--heuristic", true}}));
    // The choice decides both which weight ApplySearchOptions reads and which of the two search
    // paths below runs.
    const AlgorithmChoice choice = AlgorithmOption(options);
    const std::string& map = options.Value("--map");
    const uint32_t pool = PoolOption(options);
    CliSession session;
    // Comes after the session is made, since the session puts the switches at their start-up
    // values and would overwrite these.
    ApplySearchOptions(options, choice.designed);
    // inWindow is true only with --cell, so a grid map file is searched whole in an engine of its
    // own unless a cell size is given.
    session.LoadSearchMap(map, pool, options.Has("--cell"));
    // Start and goal are checked only after the map is loaded, since their limits depend on
    // whether the map is searched whole.
    const auto start = session.CellOption(options, "--start");
    const auto goal = session.CellOption(options, "--goal");

    GridSearch& search = session.Engine();
    if (!choice.designed) {
        // The benchmark search runs on the passability of the same map the engine holds.
        RulesSearch rules(PassabilityOf(search));
        const RulesQuery query =
            MakeRulesQuery(choice, start.first, start.second, goal.first, goal.second, true);
        RulesResult result;
        const double seconds = TimedSearch(rules, query, result);
        uint32_t step = 0;
        for (const RulesExpansion& e : result.expansions) {
            // The start node's parent is itself, so a parent equal to the cell prints as null; 32
            // bytes hold two 10-digit numbers with brackets and comma.
            char parent[32] = "null";
            if (e.parent != e.cell) {
                std::snprintf(parent, sizeof parent, "[%u,%u]", e.parent.x, e.parent.y);
            }
            // %.9g prints the double costs, such as a diagonal's sqrt(2) steps, without fixed
            // decimals.
            std::printf("{\"step\":%u,\"cell\":[%u,%u],\"g\":%.9g,\"f\":%.9g,\"parent\":%s}\n",
                        ++step, e.cell.x, e.cell.y, e.g, e.f, parent);
        }
        PrintRulesSearchLine(choice, result, query, seconds);
        return 0;
    }
    // The designed search runs untouched; its expansions are read back from its lists afterwards.
    search.FindPath(
        SearchQuery{start.first, start.second, goal.first, goal.second, QueryOptions(options)});
    const ExpansionTrace trace = TraceLastSearch(search);
    for (const TraceStep& step : trace.steps) {
        const SearchNode& node = *step.node;
        char parent[32] = "null";
        // Only the start node has no parent here, unlike the rules search where it points to
        // itself.
        if (node.parent != nullptr) {
            std::snprintf(parent, sizeof parent, "[%u,%u]", node.parent->x, node.parent->y);
        }
        std::printf("{\"step\":%u,\"cell\":[%u,%u],\"g\":%u,\"h\":%u,\"f\":%u,\"parent\":%s,"
                    "\"open\":%u}\n",
                    step.step, node.x, node.y, node.g, node.h, node.f, parent, step.open);
    }
    // The search's own line comes last, after every expansion line.
    PrintSearchLine(search, start.first, start.second, goal.first, goal.second);
    return 0;
}
