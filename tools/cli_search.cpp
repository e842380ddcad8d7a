// brassel-cli search: runs searches on a map with one search object for the
// whole run, in order, exactly as the workbench does, and prints one JSON
// object per search.

#include <cstdio>
#include <sstream>

#include "globals/settings.h"
#include "render/algorithm_view.h"
#include "render/workbench_search.h"
#include "search/grid_search.h"
#include "tools/cli_commands.h"
#include "tools/cli_input_file.h"
#include "tools/cli_rules.h"
#include "tools/cli_session.h"
#include "tools/path_measure.h"
#include "tools/search_line.h"

namespace {

// One query's start (sx, sy) and goal (gx, gy).
struct Query {
    uint32_t sx, sy, gx, gy;
};

// Far longer than any query line.
constexpr size_t MAX_QUERY_LINE_BYTES = 1024;

// Every query of a file ("-": standard input), checked before any search runs
// so bad input prints nothing else.
std::vector<Query> ReadQueries(const std::string& path, const CliSession& session) {
    // The whole file is read into a string stream first, so every line is checked before any
    // search prints.
    std::istringstream file(ReadInputFile(path, "queries file", MAX_QUERIES_BYTES, true));
    std::vector<Query> queries;
    std::string line;
    // Skipped and comment lines still count, so the numbers in error messages match the file's own
    // lines.
    for (int number = 1; std::getline(file, line); number++) {
        // Strips the carriage return of CRLF files before the length and field checks.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.size() > MAX_QUERY_LINE_BYTES) {
            throw UsageError(path + ": line " + std::to_string(number) + ": longer than " +
                             std::to_string(MAX_QUERY_LINE_BYTES) + " bytes");
        }
        // Skips blank lines and lines whose first non-blank character is '#'. A trailing comment
        // such as "1 2 3 4 # x" is a fifth field and is refused.
        if (line.find_first_not_of(" \t") == std::string::npos ||
            line[line.find_first_not_of(" \t")] == '#') {
            continue;
        }
        std::istringstream fields(line);
        std::string text[4];
        std::string extra;
        // Fewer than four fields fails the extraction, and a fifth token makes the second test
        // true, so a line needs exactly four.
        if (!(fields >> text[0] >> text[1] >> text[2] >> text[3]) || (fields >> extra)) {
            throw UsageError(path + ": line " + std::to_string(number) +
                             ": expected four numbers 'sx sy gx gy'");
        }
        const std::string where = path + ": line " + std::to_string(number) + ":";
        // Each number is first bounded by MAX_GRID_SIDE. The session then narrows it to the loaded
        // map or the workbench grid, so the map must be loaded before the queries are read.
        Query query{ParseNumber(text[0], where + " sx", 0, MAX_GRID_SIDE),
                    ParseNumber(text[1], where + " sy", 0, MAX_GRID_SIDE),
                    ParseNumber(text[2], where + " gx", 0, MAX_GRID_SIDE),
                    ParseNumber(text[3], where + " gy", 0, MAX_GRID_SIDE)};
        session.CheckCell(query.sx, query.sy, where + " start");
        session.CheckCell(query.gx, query.gy, where + " goal");
        queries.push_back(query);
    }
    return queries;
}

void PrintResult(const GridSearch& search, const Query& q) {
    std::string path;
    // PathPoints ends at the entry EndsList recognises, and the points are printed in stored
    // order, the order the renderer reads.
    for (uint32_t i = 0; !EndsList(search.PathPoints, i); i++) {
        path += (i == 0 ? "[" : ",[") + std::to_string(search.PathPoints[i].x) + "," +
                std::to_string(search.PathPoints[i].y) + "]";
    }
    // Counts CELL_VISITED cells over the search region's columns and rows.
    uint32_t visited = 0;
    for (uint32_t x = 0; x < search.RegionColumns(); x++) {
        for (uint32_t y = 0; y < search.RegionRows(); y++) {
            visited += (search.Cell(x, y) & CELL_VISITED) != 0;
        }
    }
    const SearchResult& result = search.Result;
    // Counter ticks divided by the frequency the session sets, so 3000 ticks at 10,000,000 per
    // second gives 0.0003 s.
    double seconds = double(result.endCount - result.startCount) / double(CounterFrequency);
    // A refused search expands nothing; its lists are still the previous search's.
    const bool refused = search.Outcome == SearchOutcome::REFUSED;
    std::printf("{\"start\":[%u,%u],\"goal\":[%u,%u],\"status\":\"%s\",\"path\":[%s],"
                "\"visited\":%u,\"expanded\":%zu,\"open\":%zu%s,\"time_s\":%.9f}\n",
                q.sx, q.sy, q.gx, q.gy, OutcomeWord(search.Outcome), path.c_str(), visited,
                refused ? 0 : search.ClosedList.size(), refused ? 0 : search.OpenList.size(),
                PathMeasureJson(result).c_str(), seconds);
}

} // namespace

// Lets other commands print the same JSON line for a search they ran themselves.
void PrintSearchLine(const GridSearch& search, uint32_t sx, uint32_t sy, uint32_t gx, uint32_t gy) {
    PrintResult(search, {sx, sy, gx, gy});
}

const char* const SEARCH_HELP =
    "usage: brassel-cli search --map FILE [--cell N] [--weight W] [--straight] [--filter]\n"
    "                          [--rules R] [--algo A] [--heuristic H]\n"
    "                          (--start X,Y --goal X,Y | --queries FILE)\n"
    "\n"
    "Runs searches on a map with one search object, in order, as the workbench does.\n"
    "FILE is a map bitmap, placed at the top-left of the workbench's grid, or a grid map\n"
    "file (.map), searched whole.\n" SEARCH_OPTIONS_HELP RULES_OPTIONS_HELP
    "  --queries FILE one query per line: 'sx sy gx gy'; blank lines and # comments skipped;\n"
    "                 '-' reads standard input\n"
    "Prints one JSON object per search: start, goal, status (found, no_path, blocked,\n"
    "pool_exhausted), path (goal first, as the renderer reads it), visited, expanded, open\n"
    "(both 0 for a blocked search, which expands nothing), cost and length of the path\n"
    "(null unless this search found it: cost in the search's units, 3 per straight and 4\n"
    "per diagonal step; length octile, 1 and sqrt(2); each segment counts as its cheapest\n"
    "8-connected walk), time_s.\n"
    "Under the benchmark rules a line holds start, goal, status (found, no_path, blocked:\n"
    "the start or goal blocked or outside the grid), path (goal first), expanded,\n"
    "generated, cost and length (the same number: 1 per straight and sqrt(2) per diagonal\n"
    "step), time_s, then algorithm, rules and for jps jump_points (the jump points it\n"
    "expanded). A grid map file is searched whole, a picture in the workbench's grid at\n"
    "the cell size, as for the designed search.\n";

// Runs the commands' checks in order: the algorithm choice first, before the session creates the
// device, then the query source, the pool, the global options and the map. Queries are read only
// after the map is loaded, because cell checks depend on it.
int RunSearch(const std::vector<std::string>& args) {
    Options options(
        args,
        SearchOptionSpecs(
            {{"--queries", true}, {"--rules", true}, {"--algo", true}, {"--heuristic", true}}));
    const AlgorithmChoice choice = AlgorithmOption(options);
    const std::string& map = options.Value("--map");
    if (options.Has("--queries") && (options.Has("--start") || options.Has("--goal"))) {
        throw UsageError("give either --start and --goal, or --queries");
    }
    const uint32_t pool = PoolOption(options);
    CliSession session;
    // For the benchmark rules --weight is wastar's real weight, so it is not applied as the
    // designed heuristic weight.
    ApplySearchOptions(options, choice.designed);
    // With --cell, a grid map file is loaded as a picture in the workbench's grid instead of being
    // searched whole.
    session.LoadSearchMap(map, pool, options.Has("--cell"));
    std::vector<Query> queries;
    if (options.Has("--queries")) {
        queries = ReadQueries(options.Value("--queries"), session);
    } else {
        const auto start = session.CellOption(options, "--start");
        const auto goal = session.CellOption(options, "--goal");
        queries.push_back({start.first, start.second, goal.first, goal.second});
    }
    // The whole-map search when a grid map file was loaded whole, otherwise the workbench's global
    // search.
    GridSearch& search = session.Engine();
    if (!choice.designed) {
        // Built from the same engine's passability, so both rule sets search the same blocked
        // cells.
        RulesSearch rules(PassabilityOf(search));
        RulesResult result;
        for (const Query& q : queries) {
            // No recording: nothing is drawn or traced.
            const RulesQuery query = MakeRulesQuery(choice, q.sx, q.sy, q.gx, q.gy, false);
            const double seconds = TimedSearch(rules, query, result);
            PrintRulesSearchLine(choice, result, query, seconds);
        }
        return 0;
    }
    // The designed options are parsed once; --weight here is a number from 0 to 10.
    const SearchOptions searchOptions = QueryOptions(options);
    for (const Query& q : queries) {
        // One search object serves every query in order, as in the workbench.
        search.FindPath(SearchQuery{q.sx, q.sy, q.gx, q.gy, searchOptions});
        PrintResult(search, q);
    }
    return 0;
}
