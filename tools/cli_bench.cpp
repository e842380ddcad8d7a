// brassel-cli bench: runs the problems of grid benchmark scenario files on
// their maps, as the workbench would search them at cell size 1 or under the
// benchmark rules, on every core, and prints a row per problem and weight and
// summaries of speed and path quality.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "globals/settings.h"
#include "platform/message_text.h"
#include "tools/bench_collection.h"
#include "tools/bench_output.h"
#include "tools/bench_progress.h"
#include "tools/bench_runner.h"
#include "tools/bench_worker.h"
#include "tools/cli_commands.h"
#include "tools/cli_rules.h"
#include "tools/cli_session.h"
#include "tools/file_writer.h"
#include "tools/output_file.h"

namespace {

// The options of bench; an argument that is neither an option nor the value
// of one names a scenario file or folder.
const std::vector<OptionSpec> BENCH_OPTIONS = {
    {"--map", true},        {"--scen", true},      {"--maps", true},    {"--weight", true},
    {"--weights", true},    {"--straight", false}, {"--filter", false}, {"--pool", true},
    {"--reference", false}, {"--rules", true},     {"--algo", true},    {"--heuristic", true},
    {"--check", false},     {"--jobs", true},      {"--shard", true},   {"--format", true},
    {"--summary", true}};

// Splits the arguments into options and the scenario files or folders named.
std::vector<std::string> TakeScenarioNames(const std::vector<std::string>& args,
                                           std::vector<std::string>& optionArgs) {
    // An argument that does not begin with "--" names a scenario file or folder, so "-x" or "-"
    // counts as a name. Each option goes into optionArgs, and the value of a value-taking option
    // goes with it. For example, {"a.scen", "--jobs", "4", "b"} gives the names {a.scen, b} and
    // the options {--jobs, 4}.
    std::vector<std::string> names;
    for (size_t i = 0; i < args.size(); i++) {
        // rfind with position 0 only matches at the start, so this tests for the "--" prefix.
        if (args[i].rfind("--", 0) != 0) {
            names.push_back(args[i]);
            continue;
        }
        optionArgs.push_back(args[i]);
        for (const OptionSpec& option : BENCH_OPTIONS) {
            // A value-taking option that ends the arguments is pushed alone, with nothing after
            // it. An option that is not in BENCH_OPTIONS is pushed without a value.
            if (option.name == args[i] && option.takesValue && i + 1 < args.size()) {
                // The value is consumed here, so a map path after --map is never read as a
                // scenario name, even when it begins with "--".
                optionArgs.push_back(args[++i]);
            }
        }
    }
    return names;
}

// The algorithm and its weights. --weights is checked as --weight would be
// for its first item, then item by item.
AlgorithmChoice Choice(const std::vector<std::string>& optionArgs, const Options& options,
                       std::vector<double>& weights) {
    // With a single weight, the designed search takes its integer weight from QueryOptions, and an
    // algorithm under the benchmark rules takes choice.weight. Only wastar gets that weight; the
    // others get 1.0, so every problem still runs once.
    if (!options.Has("--weights")) {
        const AlgorithmChoice choice = AlgorithmOption(options);
        if (choice.designed) {
            weights = {double(QueryOptions(options).weight)};
        } else {
            weights = {choice.algorithm == SearchAlgorithm::WASTAR ? choice.weight : 1.0};
        }
        return choice;
    }
    // --weight and --weights together are refused. This check runs only on the --weights branch,
    // where the two would otherwise conflict.
    if (options.Has("--weight")) {
        throw UsageError("give either --weight or --weights");
    }
    const std::vector<std::string> items = SplitList(options.Value("--weights"), "--weights");
    // The option list is rebuilt with "--weights LIST" replaced by "--weight FIRST", so
    // AlgorithmOption checks the first item exactly as it would check a lone --weight. For
    // example, {--algo, wastar, --weights, 1,1.5,2} becomes {--algo, wastar, --weight, 1}.
    std::vector<std::string> asOne;
    for (size_t i = 0; i < optionArgs.size(); i++) {
        if (optionArgs[i] == "--weights") {
            asOne.insert(asOne.end(), {"--weight", items[0]});
            // This skips the list value, which was already replaced by items[0].
            i++;
        } else {
            asOne.push_back(optionArgs[i]);
        }
    }
    // The rebuilt list is parsed with the same option table, so every other option reaches
    // AlgorithmOption unchanged.
    const AlgorithmChoice choice = AlgorithmOption(Options(asOne, BENCH_OPTIONS));
    for (const std::string& item : items) {
        // The designed search takes whole numbers from 0 to 10. Any other algorithm has each item
        // parsed by ParseWastarWeight. One weight is pushed per item, in list order, and that
        // order is the order of the rows for each problem.
        weights.push_back(choice.designed ? double(ParseNumber(item, "--weights", 0, 10))
                                          : ParseWastarWeight(item, "--weights"));
    }
    return choice;
}

} // namespace

// This is the usage text of the bench subcommand, declared extern in cli_commands.h.
const char* const BENCH_HELP =
    "usage: brassel-cli bench SCEN... [--maps DIR] [options]\n"
    "       brassel-cli bench --map FILE --scen FILE.scen [options]\n"
    "options: [--weight W | --weights LIST] [--straight] [--filter] [--pool N|grow]\n"
    "         [--reference] [--rules R] [--algo A] [--heuristic H] [--check] [--jobs N]\n"
    "         [--shard I/N] [--format json|csv] [--summary FILE]\n"
    "\n"
    "Runs every problem of grid benchmark scenario files, as the workbench searches: a grid\n"
    "map file whole, at its own size; a BMP or PNG picture at the top-left of the\n"
    "workbench's grid, one cell per pixel. Scenario coordinates are cells.\n"
    "  SCEN...        scenario files, and folders: every file under a folder whose name ends\n"
    "                 in .scen, in name order. Each problem's map is the file its line names\n"
    "                 (maps/dao/arena2.map: arena2.map) in --maps DIR, by default the scenario\n"
    "                 file's own folder. A file naming a map that is not there is skipped,\n"
    "                 in one line on standard error, and the rest runs; the exit code is then\n"
    "                 1 at the end.\n"
    "  --map FILE     the map of every problem, for one scenario file (--scen FILE or\n"
    "                 named alone); a missing map is then an error (exit code 2)\n"
    "  --weight W     heuristic weight, 0 to 10 (default 0); for wastar a real >= 1\n"
    "  --weights LIST every problem at each weight of a comma-separated list, one row each\n"
    "                 (0,1,2: whole numbers 0 to 10; for wastar reals >= 1, e.g. 1,1.5,2,3,5)\n"
    "  --straight     stop when the goal is in straight-line sight\n"
    "  --filter       thin the found path\n"
    "  --pool N|grow  search nodes for a grid map file: N (1 to 16777216), or grow as the\n"
    "                 searches need; the workbench's 100000 by default\n"
    "  --reference    choose nodes with the plain scan of the open list instead of the fast\n"
    "                 list (the same results, slower), to time the one against the "
    "other\n" RULES_OPTIONS_HELP
    "  --check        check every path: valid under its rules (each step to one of the eight\n"
    "                 neighbours, every cell free; under the benchmark rules no corner cut,\n"
    "                 under the designed ones column 0 and row 0 never entered) and, for\n"
    "                 astar, dijkstra and jps, of the scenario's optimal length: within half\n"
    "                 a unit of the optimum's last printed decimal plus 1e-5 (some files\n"
    "                 print optima a few millionths short). A problem without a path fails.\n"
    "                 The summary adds valid, optimal (lengths matching the optimum so, for\n"
    "                 any algorithm) and failing; each failure is one line on standard error\n"
    "                 naming the problem (file, line, start, goal, length, optimum, reason),\n"
    "                 and the exit code is 1 when any problem fails. Not with --straight or\n"
    "                 --filter, whose paths join points that are not neighbours.\n"
    "  --jobs N       searches on N threads, one engine each (1 to 256; default: the\n"
    "                 processors this process may use). The rows come in the same order\n"
    "                 (file, problem, weight) and are the same for any N but for the times,\n"
    "                 each the CPU time of its search alone, on its thread.\n"
    "  --shard I/N    only the problems numbered I, I+N, I+2N... (from 0, over the problems\n"
    "                 of every file that runs, in order), all weights of a problem together:\n"
    "                 the N shards' rows, taken one problem from each shard in turn, are the\n"
    "                 rows of the whole run (scripts/bench-merge puts them together)\n"
    "  --format F     json (default): one JSON object per line; csv: a header row, then one\n"
    "                 row per problem and weight\n"
    "  --summary FILE write the summaries (JSON lines) to FILE instead; with --format csv they\n"
    "                 go to standard error unless --summary is given\n"
    "On a terminal, standard error shows the progress: searches done of all, searches per\n"
    "second and the time left, redrawn a few times a second; nothing when it is not one.\n"
    "\n"
    "A JSON row: index (in its file, from 0), line, bucket, start, goal, status (found,\n"
    "no_path, pool_exhausted, blocked, or skipped for coordinates outside the grid\n"
    "searched, counted in one line on standard error), length, cost, optimal, cut,\n"
    "expanded, time_s, map (as the scenario line names it), weight, scen (the scenario\n"
    "file). Then, when the run has several scenario files, a summary per file\n"
    "(\"summary\":\"file\", its scen), and a summary of the run (\"summary\":true; files, and\n"
    "files_skipped for missing maps): searches per second, median and 99th-percentile\n"
    "(nearest rank) time, nodes expanded per second, nanoseconds per expanded node, and the\n"
    "mean of length / optimal.\n"
    "A CSV row: map,index,bucket,start,goal,algorithm,rules,weight,status,expanded,\n"
    "generated,length,optimal,ratio,valid,time_ns; start and goal as X:Y, ratio as length\n"
    "/ optimal (empty where the mean leaves it out), valid true or false with --check,\n"
    "time_ns whole nanoseconds; an empty field for what a row lacks. A map name holding a\n"
    "comma or a quote is quoted, its quotes doubled.\n"
    "\n"
    "length is measured on the path as the workbench reads it: each segment counts as its\n"
    "8-connected walk, max(dx,dy) - min(dx,dy) + sqrt(2) min(dx,dy), so a straight step is 1\n"
    "and a diagonal step sqrt(2); cost is the same walk in the search's units, 3 per\n"
    "straight and 4 per diagonal step (null, like length, unless the path was found).\n"
    "The path list ends at the first point in column 0, and the workbench's holds at most\n"
    "999 points, nearest the goal first: a path from a start in column 0, or one longer\n"
    "than the workbench's list, is seen without its first part. Such a path\n"
    "is marked \"cut\":true, its length is that of the part seen, and the mean ratio leaves\n"
    "it out, as it does problems of optimal length 0. The search never enters column 0 or\n"
    "row 0, so a goal there is found only with --straight or when it is the start.\n"
    "Diagonal steps between two blocked cells are allowed here, but not in the scenario's\n"
    "optimal lengths, so a ratio can fall below 1.\n"
    "\n"
    "Under the benchmark rules a problem's line holds the same fields (cut always false,\n"
    "cost equal to length) and generated, algorithm, rules, and for jps jump_points; the\n"
    "summaries add algorithm and rules. Every cell may be entered, and no path is cut.\n"
    "\n"
    "Exit code: 0; 1 when a problem fails --check or a file was skipped; 2 for bad usage\n"
    "or input (a malformed scenario file, a map that cannot be read, a problem made for a\n"
    "map of another size), before any search.\n";

// Every usage check runs first: option conflicts, the --format and --jobs ranges, the shard, the
// summary file, --map against --maps, and the scenario file count. Only then are the maps read and
// the searches run. The rows stream to stdout as they arrive, and the summary file is written
// last. Bad usage throws UsageError; the return value is only 0 or 1.
int RunBench(const std::vector<std::string>& args) {
    std::vector<std::string> optionArgs;
    std::vector<std::string> names = TakeScenarioNames(args, optionArgs);
    const Options options(optionArgs, BENCH_OPTIONS);
    // The --scen file goes first, ahead of any files or folders named alone.
    if (options.Has("--scen")) {
        names.insert(names.begin(), options.Value("--scen"));
    }
    if (names.empty()) {
        throw UsageError("name the scenario files or folders to run (or --scen FILE)");
    }
    std::vector<double> weights;
    const AlgorithmChoice choice = Choice(optionArgs, options, weights);
    const bool check = options.Has("--check");
    // --check needs paths of single neighbour steps, and both switches produce paths that join
    // distant points.
    if (check && (options.Has("--straight") || options.Has("--filter"))) {
        throw UsageError("--check needs paths of single steps; --straight and --filter join "
                         "points that are not neighbours");
    }
    // Under the benchmark rules --reference has no meaning, so it is refused rather than ignored.
    if (!choice.designed && options.Has("--reference")) {
        throw UsageError("--reference applies to the designed search only");
    }
    BenchFormat format = BenchFormat::JSON;
    if (options.Has("--format")) {
        const std::string& name = options.Value("--format");
        if (name != "json" && name != "csv") {
            throw UsageError("--format takes json or csv, not '" + Excerpt(name) + "'");
        }
        format = name == "csv" ? BenchFormat::CSV : BenchFormat::JSON;
    }
    // The default is capped at 256 so it stays within the range that --jobs itself accepts.
    const unsigned jobs = options.Has("--jobs")
                              ? ParseNumber(options.Value("--jobs"), "--jobs", 1, 256)
                              : std::min(AvailableProcessors(), 256u);
    // Without --shard, a default-constructed Shard is passed on.
    const Shard shard = options.Has("--shard") ? ParseShard(options.Value("--shard")) : Shard{};
    // The summary path is checked now, before any map is read or any search runs, even though the
    // file is written only after the whole run.
    if (options.Has("--summary")) {
        CheckOutputFile(options.Value("--summary"), "--summary");
    }

    MapLookup lookup;
    lookup.pool = PoolOption(options);
    if (options.Has("--map")) {
        if (options.Has("--maps")) {
            throw UsageError("give either --map FILE, for one scenario file, or --maps DIR");
        }
        lookup.oneMap = options.Value("--map");
    }
    if (options.Has("--maps")) {
        lookup.mapsDir = options.Value("--maps");
        // The error_code overload makes a missing or unreadable path give false instead of
        // throwing, so the user gets the UsageError below.
        std::error_code error;
        if (!std::filesystem::is_directory(lookup.mapsDir, error)) {
            throw UsageError("--maps " + Excerpt(lookup.mapsDir) + ": not a folder");
        }
    }
    const std::vector<std::string> files = ScenarioFiles(names);
    // The count is taken after folders have been expanded into their .scen files, so a folder
    // holding two files is refused with --map.
    if (!lookup.oneMap.empty() && files.size() != 1) {
        throw UsageError("--map names the map of one scenario file; for several, --maps DIR");
    }

    BenchSettings settings;
    settings.choice = choice;
    // Algorithms under the benchmark rules get an empty SearchOptions.
    settings.designed = choice.designed ? QueryOptions(options) : SearchOptions{};
    settings.weights = weights;
    settings.pool = lookup.pool;
    settings.reference = options.Has("--reference");
    settings.check = check;

    // The session is created before CellSize is set and is passed to ReadCollection, which reads
    // the maps through it.
    CliSession session;
    // A picture is read one cell per pixel.
    CellSize = 1;
    // Files whose map is missing come back in skippedFiles. They are reported one line each,
    // before any row, and later turn the exit code to 1.
    const BenchCollection run = ReadCollection(files, lookup, shard, session);
    for (const std::string& skipped : run.skippedFiles) {
        std::fprintf(stderr, "brassel-cli: %s\n", skipped.c_str());
    }

    // open_memstream fills these two variables. They hold the final text only after the stream is
    // closed.
    char* summaryText = nullptr;
    size_t summaryBytes = 0;
    // With --summary, the summaries are held in memory. With CSV, they go to stderr, so stdout
    // holds only the header and rows. With JSON, they follow the rows on stdout.
    FILE* summaries = options.Has("--summary")     ? open_memstream(&summaryText, &summaryBytes)
                      : format == BenchFormat::CSV ? stderr
                                                   : stdout;
    // open_memstream returns null when it cannot allocate.
    if (summaries == nullptr) {
        throw std::runtime_error("cannot keep the summaries in memory");
    }
    // The --shard text is passed as the user wrote it, or empty when the option is not given.
    BenchOutput output(run, settings, format,
                       options.Has("--shard") ? options.Value("--shard") : "", stdout, summaries);
    // The total counts every search. For example, 200 problems at 3 weights give 600. Progress is
    // drawn only when stderr is a terminal.
    BenchProgress progress(uint64_t(run.problems.size()) * weights.size(), isatty(STDERR_FILENO));
    // Begin precedes the searches and Finish follows them. Rows are written between the two,
    // through the row callback.
    output.Begin();
    // The first callback receives each problem's row. The second receives the count of searches
    // done, for the progress display.
    SearchCollection(
        run, settings, jobs,
        [&](const ProblemRef& problem, const BenchRow& row) {
            // The progress line is cleared first, so a failure message is not printed into the
            // middle of the redrawn progress.
            if (!row.failure.empty()) {
                progress.Clear();
                std::fprintf(stderr, "%s\n", row.failure.c_str());
            }
            output.Row(problem, row);
        },
        [&](uint64_t done) { progress.Update(done); });
    // The progress display is cleared before Finish and the notices write to the terminal.
    progress.Clear();
    output.Finish();
    for (const std::string& notice : output.Notices()) {
        std::fprintf(stderr, "brassel-cli: %s\n", notice.c_str());
    }
    // fflush pushes out any buffered rows, and ferror catches an earlier write that failed, for
    // example on a closed pipe or a full disk. Either case throws instead of exiting 0.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        throw std::runtime_error("cannot write the rows to standard output");
    }
    // The memory stream must be closed before summaryText and summaryBytes are final. The buffer
    // belongs to the caller, so it is freed once it has been copied into text.
    if (options.Has("--summary")) {
        std::fclose(summaries);
        const std::string text(summaryText, summaryBytes);
        std::free(summaryText);
        WriteOutputFile(options.Value("--summary"), text);
    }
    // For example, no failures and no skipped files give 0, and one skipped file with no failures
    // gives 1.
    return output.Failing() > 0 || !run.skippedFiles.empty() ? 1 : 0;
}
