// brassel-cli compare: one search under several settings (weights and the
// F6 / F7 switches), each repeated for a median time, printed as a table on
// a terminal and as JSON lines otherwise, with an optional contact sheet of
// the settings' frames.

#include <algorithm>
#include <cstdio>
#include <memory>
#include <unistd.h>

#include "globals/settings.h"
#include "render/algorithm_view.h"
#include "render/workbench_search.h"
#include "search/grid_search.h"
#include "tools/cli_commands.h"
#include "tools/cli_rules.h"
#include "tools/cli_session.h"
#include "tools/frame_capture.h"
#include "tools/output_file.h"
#include "tools/path_measure.h"

namespace {

// A switch setting of the designed search: its name as shown in rows and accepted by --switches,
// and the F6 (straight) and F7 (filter) values it applies.
struct SwitchSetting {
    const char* name;
    Switch straight;
    Switch filter;
};
// The order matters. Switches indexes this table as straight + 2 × filter, so index 1 is F6, 2 is
// F7 and 3 is F6+F7. CompareDesigned tests for entry 0 to label it as both switches off.
constexpr SwitchSetting SWITCH_SETTINGS[] = {
    {"off", SWITCH_OFF, SWITCH_OFF},
    {"F6", SWITCH_ON, SWITCH_OFF},
    {"F7", SWITCH_OFF, SWITCH_ON},
    {"F6+F7", SWITCH_ON, SWITCH_ON},
};

// The figures of one designed setting, taken from the engine after its last repeat.
struct Row {
    uint32_t weight;
    // This points into SWITCH_SETTINGS.
    const SwitchSetting* switches;
    SearchOutcome outcome;
    // Expanded and open are 0 for a refused search.
    size_t expanded;
    size_t open;
    PathMeasure path;
    // The median over the repeats, in seconds.
    double medianSeconds;
    SearchResult result;
};

// Without either option the weight is 0. Each --weights item is a whole number from 0 to 10, and
// the list order is the column order of the rows and of the sheet.
std::vector<uint32_t> Weights(const Options& options) {
    if (options.Has("--weights") && options.Has("--weight")) {
        throw UsageError("give either --weight or --weights");
    }
    if (!options.Has("--weights")) {
        return {options.Has("--weight") ? ParseNumber(options.Value("--weight"), "--weight", 0, 10)
                                        : 0};
    }
    std::vector<uint32_t> weights;
    for (const std::string& item : SplitList(options.Value("--weights"), "--weights")) {
        weights.push_back(ParseNumber(item, "--weights", 0, 10));
    }
    return weights;
}

// --switches items must match a table name exactly, case included. A name given twice gives two
// rows, since repeats are not removed.
std::vector<const SwitchSetting*> Switches(const Options& options) {
    if (options.Has("--switches") && (options.Has("--straight") || options.Has("--filter"))) {
        throw UsageError("give either --switches or --straight / --filter");
    }
    if (!options.Has("--switches")) {
        const bool straight = options.Has("--straight");
        const bool filter = options.Has("--filter");
        // For example, --straight alone gives index 1, which is F6; both options give index 3,
        // which is F6+F7.
        return {&SWITCH_SETTINGS[(straight ? 1 : 0) + (filter ? 2 : 0)]};
    }
    std::vector<const SwitchSetting*> settings;
    for (const std::string& item : SplitList(options.Value("--switches"), "--switches")) {
        auto found = std::find_if(std::begin(SWITCH_SETTINGS), std::end(SWITCH_SETTINGS),
                                  [&](const SwitchSetting& s) { return item == s.name; });
        if (found == std::end(SWITCH_SETTINGS)) {
            throw UsageError("--switches takes off, F6, F7 and F6+F7, not '" + item + "'");
        }
        settings.push_back(found);
    }
    return settings;
}

// The vector is taken by value, so sorting does not reorder the caller's times. It must not be
// empty; the repeats of 1 to 1000 guarantee this. For example, {3, 1, 2, 4} sorts to 1, 2, 3, 4,
// and the median is (2 + 3) / 2 = 2.5.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Every entry of PathPoints is zeroed, so a repeat cannot inherit the previous setting's path.
// MeasurePathPoints later reads this same array.
void ClearPath(GridSearch& search) {
    for (PathPoint& point : search.PathPoints) {
        point = {0, 0};
    }
}

// With --algos every row names its algorithm and rules: in a first column
// of the table, in two more fields of the JSON.
void PrintJson(const Row& row, uint32_t repeats, bool named) {
    // path_points holds the point count only for a found path and is null otherwise.
    // PathMeasureJson appends the cost and length fields. named adds the algorithm and rules
    // fields, which are always "designed" here.
    const bool found = row.outcome == SearchOutcome::FOUND;
    std::printf("{\"weight\":%u,\"switches\":\"%s\",\"status\":\"%s\",\"expanded\":%zu,"
                "\"open\":%zu,\"path_points\":%s%s,\"median_time_s\":%.9f,\"repeats\":%u%s}\n",
                row.weight, row.switches->name, OutcomeWord(row.outcome), row.expanded, row.open,
                found ? std::to_string(row.path.points).c_str() : "null",
                PathMeasureJson(row.result).c_str(), row.medianSeconds, repeats,
                named ? ",\"algorithm\":\"designed\",\"rules\":\"designed\"" : "");
}

// The column widths match the formats in PrintTableRow and PrintRulesTableRow, so all rows line up
// under this one header.
void PrintTableHeader(bool named) {
    if (named) {
        std::printf("%-9s ", "algorithm");
    }
    std::printf("%6s  %-8s %-15s %9s %7s %7s %7s %9s %11s\n", "weight", "switches", "status",
                "expanded", "open", "points", "cost", "length", "median ms");
}

void PrintTableRow(const Row& row, bool named) {
    const bool found = row.outcome == SearchOutcome::FOUND;
    // The fields stay "-" unless a path was found. The buffers hold a 32-bit count in 16 bytes and
    // a 64-bit cost in 24.
    char points[16] = "-", cost[24] = "-", length[24] = "-";
    if (found) {
        std::snprintf(points, sizeof points, "%u", row.path.points);
        std::snprintf(cost, sizeof cost, "%llu", static_cast<unsigned long long>(row.path.cost));
        std::snprintf(length, sizeof length, "%.2f", row.path.length);
    }
    if (named) {
        std::printf("%-9s ", "designed");
    }
    // Seconds are shown as milliseconds. For example, 0.0025 s prints as 2.5000.
    std::printf("%6u  %-8s %-15s %9zu %7zu %7s %7s %9s %11.4f\n", row.weight, row.switches->name,
                OutcomeWord(row.outcome), row.expanded, row.open, points, cost, length,
                row.medianSeconds * 1000.0);
}

// A row of an algorithm under the benchmark rules: weight only for wastar,
// no switches and no open list size; generated beside expanded; path_points
// the path's cells; cost and length the same number.
struct RulesRow {
    // result points at the one RulesResult that RunCompare reuses for every algorithm, so the row
    // must be printed before the next search overwrites it.
    AlgorithmChoice choice;
    const RulesResult* result;
    double medianSeconds;
};

void PrintRulesJson(const RulesRow& row, uint32_t repeats) {
    const RulesResult& result = *row.result;
    const bool wastar = row.choice.algorithm == SearchAlgorithm::WASTAR;
    // The weight is printed as a whole number. Weights here come from Weights as integers, so the
    // cast loses nothing.
    std::printf("{\"weight\":%s,\"switches\":null,\"status\":\"%s\",\"expanded\":%llu,"
                "\"open\":null,\"path_points\":%s%s,\"median_time_s\":%.9f,\"repeats\":%u,"
                "\"generated\":%llu%s}\n",
                wastar ? std::to_string(uint32_t(row.choice.weight)).c_str() : "null",
                RulesStatusWord(result.status), static_cast<unsigned long long>(result.expanded),
                result.status == RulesStatus::FOUND ? std::to_string(result.path.size()).c_str()
                                                    : "null",
                RulesMeasureJson(result).c_str(), row.medianSeconds, repeats,
                static_cast<unsigned long long>(result.generated),
                AlgorithmFieldsJson(row.choice, result).c_str());
}

// The weight column is filled only for wastar, and the switches and open columns are always "-".
// The cost is printed in both the cost and length columns, as the two are one number under these
// rules.
void PrintRulesTableRow(const RulesRow& row) {
    const RulesResult& result = *row.result;
    char weight[16] = "-", points[16] = "-", cost[24] = "-";
    if (row.choice.algorithm == SearchAlgorithm::WASTAR) {
        std::snprintf(weight, sizeof weight, "%u", uint32_t(row.choice.weight));
    }
    if (result.status == RulesStatus::FOUND) {
        std::snprintf(points, sizeof points, "%zu", result.path.size());
        std::snprintf(cost, sizeof cost, "%.2f", result.cost);
    }
    std::printf("%-9s %6s  %-8s %-15s %9llu %7s %7s %7s %9s %11.4f\n", row.choice.Name().c_str(),
                weight, "-", RulesStatusWord(result.status),
                static_cast<unsigned long long>(result.expanded), "-", points, cost, cost,
                row.medianSeconds * 1000.0);
}

// The algorithms of --algos, each once; wastar stands for one entry per
// weight of the list that is at least 1. Without --algos, designed alone.
std::vector<AlgorithmChoice> Algorithms(const Options& options,
                                        const std::vector<uint32_t>& weights) {
    if (!options.Has("--algos")) {
        return {AlgorithmChoice{}};
    }
    std::vector<AlgorithmChoice> algorithms;
    for (const std::string& item : SplitList(options.Value("--algos"), "--algos")) {
        const AlgorithmChoice choice = ParseAlgorithmName(item, "--algos");
        // Names are compared before the wastar entries are expanded. Each expanded wastar entry is
        // still named "wastar", so giving wastar twice is caught.
        for (const AlgorithmChoice& other : algorithms) {
            if (other.Name() == choice.Name()) {
                throw UsageError("--algos names " + item + " twice");
            }
        }
        if (choice.designed || choice.algorithm != SearchAlgorithm::WASTAR) {
            algorithms.push_back(choice);
            continue;
        }
        // Weights below 1 are skipped. For example, --weights 0,1,2 gives wastar entries at
        // weights 1 and 2.
        for (uint32_t weight : weights) {
            if (weight >= 1) {
                AlgorithmChoice weighted = choice;
                weighted.weight = weight;
                algorithms.push_back(weighted);
            }
        }
        // If no weight reached 1, nothing was pushed for wastar, and the list's last entry is
        // either absent or another algorithm.
        if (algorithms.empty() || algorithms.back().Name() != "wastar") {
            throw UsageError("--algos wastar takes its weights from --weight or --weights, and "
                             "needs one of at least 1");
        }
    }
    return algorithms;
}

// The contact sheet: one tile per setting, weights across and switch
// settings down, each frame under a strip with its setting in the overlay
// font.
constexpr uint32_t LABEL_HEIGHT = 18;
// The width in pixels of the border around the sheet and of the space between tiles.
constexpr uint32_t GAP = 6;
// Every pixel starts in this colour, so the gaps and any tile left unplaced show it.
constexpr uint32_t GAP_COLOUR = 0x00404040;
// Every weight with every switch setting: 44 tiles, a sheet of about 22
// million pixels, 90 MB in memory. Longer lists are refused with --out.
constexpr size_t MAX_SHEET_TILES = 11 * 4;

// Tiles are laid out in a grid of columns_ per row. Each tile is FRAME_WIDTH pixels wide, with a
// LABEL_HEIGHT label strip above a FRAME_HEIGHT frame, and GAP pixels separate the tiles and the
// edges.
class ContactSheet {
  public:
    // The width is columns × FRAME_WIDTH + (columns + 1) × GAP. For example, 4 columns are 4 ×
    // FRAME_WIDTH + 30 pixels wide. The height is built the same way from the label and frame
    // heights per row.
    ContactSheet(uint32_t columns, uint32_t rows)
        : columns_(columns), width_(columns * FRAME_WIDTH + (columns + 1) * GAP),
          height_(rows * (LABEL_HEIGHT + FRAME_HEIGHT) + (rows + 1) * GAP),
          pixels_(size_t(width_) * height_, GAP_COLOUR) {}

    // Tiles fill the grid row by row. For example, with 4 columns, index 5 lands in column 1 of
    // row 1: left = 6 + FRAME_WIDTH + 6, top = 6 + 18 + FRAME_HEIGHT + 6. The index must be below
    // columns × rows, and label and frame must be FRAME_WIDTH wide and LABEL_HEIGHT and
    // FRAME_HEIGHT tall.
    void Place(uint32_t index, const std::vector<uint32_t>& label,
               const std::vector<uint32_t>& frame) {
        const uint32_t left = GAP + (index % columns_) * (FRAME_WIDTH + GAP);
        const uint32_t top = GAP + (index / columns_) * (LABEL_HEIGHT + FRAME_HEIGHT + GAP);
        Copy(label, left, top, LABEL_HEIGHT);
        Copy(frame, left, top + LABEL_HEIGHT, FRAME_HEIGHT);
    }

    void Write(const std::string& path) const {
        WritePngFile(path, pixels_.data(), width_, height_);
    }

  private:
    // Each source row is FRAME_WIDTH pixels at stride FRAME_WIDTH, and it is written into the
    // sheet at stride width_. Nothing checks the bounds, so the caller must keep to Place's
    // layout.
    void Copy(const std::vector<uint32_t>& source, uint32_t left, uint32_t top, uint32_t rows) {
        for (uint32_t y = 0; y < rows; y++) {
            std::copy_n(&source[size_t(y) * FRAME_WIDTH], FRAME_WIDTH,
                        &pixels_[size_t(top + y) * width_ + left]);
        }
    }

    uint32_t columns_;
    uint32_t width_;
    uint32_t height_;
    std::vector<uint32_t> pixels_;
};

// The designed search's rows: every switch setting with every weight, each
// from no earlier path, as separate runs of brassel-cli search would.
void CompareDesigned(GridSearch& search, const std::vector<const SwitchSetting*>& switches,
                     const std::vector<uint32_t>& weights, uint32_t repeats,
                     std::pair<uint32_t, uint32_t> start, std::pair<uint32_t, uint32_t> goal,
                     bool table, bool named, FrameCapture* capture, ContactSheet* sheet,
                     uint32_t& index) {
    // Switch settings form the outer loop and weights the inner one, which fixes both the row
    // order and the tile indices. The globals are set before the repeats, so every repeat runs
    // under this setting. They keep the last setting after the function returns.
    for (const SwitchSetting* setting : switches) {
        for (uint32_t weight : weights) {
            HeuristicWeight = weight;
            UseStraightLineCheck = setting->straight;
            UseAdvancedFiltering = setting->filter;
            std::vector<double> seconds;
            for (uint32_t r = 0; r < repeats; r++) {
                // Every repeat, the timed ones included, starts from a cleared path, as a separate
                // run of search would.
                ClearPath(search);
                const SearchResult& result = search.FindPath(
                    SettingsQuery(start.first, start.second, goal.first, goal.second));
                // The time is the counter ticks divided by CounterFrequency. For example,
                // 2,500,000 ticks at 1,000,000,000 per second is 0.0025 s.
                seconds.push_back(double(result.endCount - result.startCount) /
                                  double(CounterFrequency));
            }
            // The outcome, the lists and the path are read from the engine as the last repeat left
            // them.
            const bool refused = search.Outcome == SearchOutcome::REFUSED;
            const Row row{weight,
                          setting,
                          search.Outcome,
                          refused ? 0 : search.ClosedList.size(),
                          refused ? 0 : search.OpenList.size(),
                          MeasurePathPoints(search.PathPoints),
                          Median(seconds),
                          search.Result};
            if (table) {
                PrintTableRow(row, named);
            } else {
                PrintJson(row, repeats, named);
            }
            // The frame is captured right after the last repeat, so it shows that search's state.
            if (sheet) {
                const std::string label =
                    "weight " + std::to_string(weight) + ", " +
                    (setting == &SWITCH_SETTINGS[0] ? "F6 and F7 off" : setting->name);
                const std::vector<uint32_t> frame = capture->Frame();
                sheet->Place(index, capture->TextLine(label), frame);
            }
            // The index advances for every row, with or without a sheet, so the tiles follow the
            // row order.
            index++;
        }
    }
}

} // namespace

// This is the usage text of the compare subcommand, declared extern in cli_commands.h.
const char* const COMPARE_HELP =
    "usage: brassel-cli compare --map FILE [--cell N] (--weight W | --weights LIST)\n"
    "                           ([--straight] [--filter] | --switches LIST)\n"
    "                           --start X,Y --goal X,Y [--repeats N] [--pool N|grow]\n"
    "                           [--out FILE.png] [--algos LIST]\n"
    "\n"
    "Runs one search under every setting, each weight with each switch setting (switch\n"
    "settings outer, weights inner), each setting from no earlier path, as separate runs\n"
    "of brassel-cli search would, and prints one row per setting: a table when standard\n"
    "output is a terminal, else one JSON object per line with weight, switches, status,\n"
    "expanded, open, path_points, cost (3 per straight, 4 per diagonal step), length\n"
    "(octile), median_time_s and repeats. Path figures are null (- in the table) unless\n"
    "the setting found a path; a refused search expands nothing.\n"
    "  --cell N         pixels per cell edge, 1 to 800 (default 10)\n"
    "  --weight W       heuristic weight, 0 to 10 (default 0)\n"
    "  --weights LIST   several weights, e.g. 0,1,2,5,10\n"
    "  --straight       F6: stop when the goal is in straight-line sight\n"
    "  --filter         F7: thin the found path\n"
    "  --switches LIST  several switch settings from off, F6, F7, F6+F7, e.g. off,F6,F7,F6+F7\n"
    "  --start X,Y      start cell; --goal X,Y goal cell: any cell of a grid map file,\n"
    "                   searched whole unless --cell is given (the frames show its\n"
    "                   top-left 800 x 600 pixels); else columns 0 to 799/N, rows 0 to\n"
    "                   599/N, the cells the workbench's mouse can reach\n"
    "  --pool N|grow    search nodes for a grid map searched whole (default 100000)\n"
    "  --algos LIST     the algorithms, in order: designed (the rows above) and, under the\n"
    "                   benchmark rules (8-connected, diagonal sqrt(2) without cutting a\n"
    "                   corner, every cell enterable), astar, wastar (once per weight of\n"
    "                   at least 1), dijkstra, greedy, jps: one row each, with weight\n"
    "                   (wastar's) and switches null (- in the table), open null,\n"
    "                   generated beside expanded, cost and length the same number, and\n"
    "                   for jps jump_points; every row then names its algorithm and rules\n"
    "                   (the table in a first column). Default: designed alone, the\n"
    "                   output as without the option\n"
    "  --repeats N      searches per setting for the median time, 1 to 1000 (default 5)\n"
    "  --out FILE.png   a contact sheet: each setting's frame as the workbench draws it with\n"
    "                   the visited cells layer (F5) on, weights across and switch settings\n"
    "                   down, each under a label with its setting, then one tile per other\n"
    "                   algorithm, drawn as the workbench does after F8; at most 44 tiles\n"
    "                   (all 11 weights by all 4 switch settings), a sheet of at most\n"
    "                   about 22 million pixels\n";

// Every option is parsed and checked, including the tile limit and the output path, before the map
// is loaded. Then the entries run in --algos order, each printing its rows and placing its tiles
// as it runs. The sheet is written last. Errors throw, so the return value is always 0.
int RunCompare(const std::vector<std::string>& args) {
    Options options(args, {{"--map", true},
                           {"--cell", true},
                           {"--weight", true},
                           {"--weights", true},
                           {"--straight", false},
                           {"--filter", false},
                           {"--switches", true},
                           {"--start", true},
                           {"--goal", true},
                           {"--repeats", true},
                           {"--out", true},
                           {"--pool", true},
                           {"--algos", true}});
    const std::string& map = options.Value("--map");
    const uint32_t cellSize = CellSizeOption(options);
    const uint32_t pool = PoolOption(options);
    const std::vector<uint32_t> weights = Weights(options);
    const std::vector<const SwitchSetting*> switches = Switches(options);
    const std::vector<AlgorithmChoice> algorithms = Algorithms(options, weights);
    const bool named = options.Has("--algos");
    // Tiles: the designed search's, weights by switch settings, and one per
    // other entry.
    size_t tiles = 0;
    // This records whether any entry is the designed search; the sheet's column count depends on
    // it.
    bool designed = false;
    for (const AlgorithmChoice& choice : algorithms) {
        designed = designed || choice.designed;
        // For example, --weights 0,1,2 --switches off,F6 --algos designed,astar,wastar gives 6
        // designed tiles, 1 for astar and 2 for wastar, at weights 1 and 2: 9 tiles in all.
        tiles += choice.designed ? weights.size() * switches.size() : 1;
    }
    const uint32_t repeats = options.Has("--repeats")
                                 ? ParseNumber(options.Value("--repeats"), "--repeats", 1, 1000)
                                 : 5;

    if (options.Has("--out")) {
        // Too many tiles are refused before the map is read, so no time is spent on searches whose
        // sheet could not be made.
        if (tiles > MAX_SHEET_TILES) {
            throw UsageError("--out: " + std::to_string(weights.size()) + " weights by " +
                             std::to_string(switches.size()) + " switch settings" +
                             (named ? " and the other algorithms" : "") +
                             " are more than the contact sheet's " +
                             std::to_string(MAX_SHEET_TILES) + " tiles");
        }
        CheckOutputFile(options.Value("--out"), "--out");
    }
    CliSession session;
    // CellSize must be set before LoadSearchMap, which loads the map at this cell size.
    CellSize = cellSize;
    session.LoadSearchMap(map, pool, options.Has("--cell"), true);
    // The cells are read after the map is loaded, because the cells they may name depend on the
    // map and on --cell.
    const auto start = session.CellOption(options, "--start");
    const auto goal = session.CellOption(options, "--goal");
    GridSearch& search = session.Engine();
    std::unique_ptr<FrameCapture> capture;
    std::unique_ptr<ContactSheet> sheet;
    if (options.Has("--out")) {
        capture = std::make_unique<FrameCapture>();
        // The designed search's tiles keep their weights across when it has
        // several; the others follow on rows of their own.
        const size_t columns =
            designed && weights.size() > 1 ? weights.size() : std::min<size_t>(tiles, 4);
        sheet = std::make_unique<ContactSheet>(uint32_t(columns),
                                               uint32_t((tiles + columns - 1) / columns));
        // This turns on the visited cells layer for every captured frame.
        ShowVisitedNodes = SWITCH_ON;
    }

    // The table is printed only when stdout is a terminal; otherwise each row is a JSON line.
    const bool table = isatty(STDOUT_FILENO) != 0;
    if (table) {
        PrintTableHeader(named);
    }
    uint32_t index = 0;
    // The rules engine is built once, from the designed engine's passability, and only if some
    // entry needs it. rulesResult is shared by every such entry.
    std::unique_ptr<RulesSearch> rules;
    RulesResult rulesResult;
    for (const AlgorithmChoice& choice : algorithms) {
        if (choice.designed) {
            // The designed rows' frames are captured with FrameRules inactive, so an earlier
            // algorithm's result does not show in them.
            FrameRules.active = false;
            CompareDesigned(search, switches, weights, repeats, start, goal, table, named,
                            capture.get(), sheet.get(), index);
            continue;
        }
        if (!rules) {
            rules = std::make_unique<RulesSearch>(PassabilityOf(search));
        }
        std::vector<double> seconds;
        // The timed repeats run with recording off. TimedSearch returns each repeat's seconds.
        for (uint32_t r = 0; r < repeats; r++) {
            seconds.push_back(TimedSearch(
                *rules,
                MakeRulesQuery(choice, start.first, start.second, goal.first, goal.second, false),
                rulesResult));
        }
        // Once more, recording what the frame draws: the same search.
        rules->Search(
            MakeRulesQuery(choice, start.first, start.second, goal.first, goal.second, true),
            rulesResult);
        // The printed figures come from the recording search just before, which left its result in
        // rulesResult.
        const RulesRow row{choice, &rulesResult, Median(seconds)};
        if (table) {
            PrintRulesTableRow(row);
        } else {
            PrintRulesJson(row, repeats);
        }
        if (sheet) {
            // The previous algorithm's path is cleared before this result is shown. Afterwards
            // FrameRules is turned off again, so the next tile starts without it.
            FrameRules.path.clear();
            ShowRulesResult(choice.algorithm, rulesResult);
            std::string label = choice.Name();
            if (choice.algorithm == SearchAlgorithm::WASTAR) {
                label += ", weight " + std::to_string(uint32_t(choice.weight));
            }
            const std::vector<uint32_t> frame = capture->Frame();
            sheet->Place(index, capture->TextLine(label + ", benchmark rules"), frame);
            FrameRules.active = false;
        }
        index++;
    }
    // The rows are flushed before the sheet is written.
    std::fflush(stdout);
    if (sheet) {
        sheet->Write(options.Value("--out"));
    }
    return 0;
}
