// brassel-cli compare: one search under several settings (weights and the
// F6 / F7 switches), each repeated for a median time, printed as a table on
// a terminal and as JSON lines otherwise, with an optional contact sheet of
// the settings' frames.

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>
#include <unistd.h>

#include "globals/settings.h"
#include "render/workbench_search.h"
#include "search/grid_search.h"
#include "tools/cli_commands.h"
#include "tools/cli_session.h"
#include "tools/frame_capture.h"
#include "tools/output_file.h"
#include "tools/path_measure.h"

namespace {

struct SwitchSetting {
    const char* name;
    Switch straight;
    Switch filter;
};
constexpr SwitchSetting SWITCH_SETTINGS[] = {
    {"off", SWITCH_OFF, SWITCH_OFF},
    {"F6", SWITCH_ON, SWITCH_OFF},
    {"F7", SWITCH_OFF, SWITCH_ON},
    {"F6+F7", SWITCH_ON, SWITCH_ON},
};

struct Row {
    uint32_t weight;
    const SwitchSetting* switches;
    SearchOutcome outcome;
    size_t expanded;
    size_t open;
    PathMeasure path;
    double medianSeconds;
    SearchResult result;
};

std::vector<std::string> SplitList(const std::string& text, const std::string& what) {
    std::vector<std::string> items;
    std::istringstream in(text);
    for (std::string item; std::getline(in, item, ',');) {
        items.push_back(item);
    }
    if (items.empty() || text.back() == ',') {
        throw UsageError(what + " must be a comma-separated list, not '" + text + "'");
    }
    return items;
}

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

std::vector<const SwitchSetting*> Switches(const Options& options) {
    if (options.Has("--switches") && (options.Has("--straight") || options.Has("--filter"))) {
        throw UsageError("give either --switches or --straight / --filter");
    }
    if (!options.Has("--switches")) {
        const bool straight = options.Has("--straight");
        const bool filter = options.Has("--filter");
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

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void ClearPath(GridSearch& search) {
    for (PathPoint& point : search.PathPoints) {
        point = {0, 0};
    }
}

void PrintJson(const Row& row, uint32_t repeats) {
    const bool found = row.outcome == SearchOutcome::FOUND;
    std::printf("{\"weight\":%u,\"switches\":\"%s\",\"status\":\"%s\",\"expanded\":%zu,"
                "\"open\":%zu,\"path_points\":%s%s,\"median_time_s\":%.9f,\"repeats\":%u}\n",
                row.weight, row.switches->name, OutcomeWord(row.outcome), row.expanded, row.open,
                found ? std::to_string(row.path.points).c_str() : "null",
                PathMeasureJson(row.result).c_str(), row.medianSeconds, repeats);
}

void PrintTableHeader() {
    std::printf("%6s  %-8s %-15s %9s %7s %7s %7s %9s %11s\n", "weight", "switches", "status",
                "expanded", "open", "points", "cost", "length", "median ms");
}

void PrintTableRow(const Row& row) {
    const bool found = row.outcome == SearchOutcome::FOUND;
    char points[16] = "-", cost[24] = "-", length[24] = "-";
    if (found) {
        std::snprintf(points, sizeof points, "%u", row.path.points);
        std::snprintf(cost, sizeof cost, "%llu", static_cast<unsigned long long>(row.path.cost));
        std::snprintf(length, sizeof length, "%.2f", row.path.length);
    }
    std::printf("%6u  %-8s %-15s %9zu %7zu %7s %7s %9s %11.4f\n", row.weight, row.switches->name,
                OutcomeWord(row.outcome), row.expanded, row.open, points, cost, length,
                row.medianSeconds * 1000.0);
}

// The contact sheet: one tile per setting, weights across and switch
// settings down, each frame under a strip with its setting in the overlay
// font.
constexpr uint32_t LABEL_HEIGHT = 18;
constexpr uint32_t GAP = 6;
constexpr uint32_t GAP_COLOUR = 0x00404040;
// Every weight with every switch setting: 44 tiles, a sheet of about 22
// million pixels, 90 MB in memory. Longer lists are refused with --out.
constexpr size_t MAX_SHEET_TILES = 11 * 4;

class ContactSheet {
  public:
    ContactSheet(uint32_t columns, uint32_t rows)
        : columns_(columns), width_(columns * FRAME_WIDTH + (columns + 1) * GAP),
          height_(rows * (LABEL_HEIGHT + FRAME_HEIGHT) + (rows + 1) * GAP),
          pixels_(size_t(width_) * height_, GAP_COLOUR) {}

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

} // namespace

const char* const COMPARE_HELP =
    "usage: brassel-cli compare --map FILE [--cell N] (--weight W | --weights LIST)\n"
    "                           ([--straight] [--filter] | --switches LIST)\n"
    "                           --start X,Y --goal X,Y [--repeats N] [--pool N|grow]\n"
    "                           [--out FILE.png]\n"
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
    "  --repeats N      searches per setting for the median time, 1 to 1000 (default 5)\n"
    "  --out FILE.png   a contact sheet: each setting's frame as the workbench draws it with\n"
    "                   the visited cells layer (F5) on, weights across and switch settings\n"
    "                   down, each under a label with its setting; at most 44 settings\n"
    "                   (all 11 weights by all 4 switch settings), a sheet of at most\n"
    "                   about 22 million pixels\n";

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
                           {"--pool", true}});
    const std::string& map = options.Value("--map");
    const uint32_t cellSize = CellSizeOption(options);
    const uint32_t pool = PoolOption(options);
    const std::vector<uint32_t> weights = Weights(options);
    const std::vector<const SwitchSetting*> switches = Switches(options);
    const uint32_t repeats = options.Has("--repeats")
                                 ? ParseNumber(options.Value("--repeats"), "--repeats", 1, 1000)
                                 : 5;

    if (options.Has("--out")) {
        if (weights.size() * switches.size() > MAX_SHEET_TILES) {
            throw UsageError("--out: " + std::to_string(weights.size()) + " weights by " +
                             std::to_string(switches.size()) +
                             " switch settings are more than the contact sheet's " +
                             std::to_string(MAX_SHEET_TILES) + " tiles");
        }
        CheckOutputFile(options.Value("--out"), "--out");
    }
    CliSession session;
    CellSize = cellSize;
    session.LoadSearchMap(map, pool, options.Has("--cell"), true);
    const auto start = session.CellOption(options, "--start");
    const auto goal = session.CellOption(options, "--goal");
    GridSearch& search = session.Engine();
    std::unique_ptr<FrameCapture> capture;
    std::unique_ptr<ContactSheet> sheet;
    if (options.Has("--out")) {
        capture = std::make_unique<FrameCapture>();
        sheet = std::make_unique<ContactSheet>(uint32_t(weights.size()), uint32_t(switches.size()));
        ShowVisitedNodes = SWITCH_ON;
    }

    const bool table = isatty(STDOUT_FILENO) != 0;
    if (table) {
        PrintTableHeader();
    }
    uint32_t index = 0;
    for (const SwitchSetting* setting : switches) {
        for (uint32_t weight : weights) {
            HeuristicWeight = weight;
            UseStraightLineCheck = setting->straight;
            UseAdvancedFiltering = setting->filter;
            std::vector<double> seconds;
            for (uint32_t r = 0; r < repeats; r++) {
                ClearPath(search);
                const SearchResult& result = search.FindPath(
                    SettingsQuery(start.first, start.second, goal.first, goal.second));
                seconds.push_back(double(result.endCount - result.startCount) /
                                  double(CounterFrequency));
            }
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
                PrintTableRow(row);
            } else {
                PrintJson(row, repeats);
            }
            if (sheet) {
                const std::string label =
                    "weight " + std::to_string(weight) + ", " +
                    (setting == &SWITCH_SETTINGS[0] ? "F6 and F7 off" : setting->name);
                const std::vector<uint32_t> frame = capture->Frame();
                sheet->Place(index, capture->TextLine(label), frame);
            }
            index++;
        }
    }
    std::fflush(stdout);
    if (sheet) {
        sheet->Write(options.Value("--out"));
    }
    return 0;
}
