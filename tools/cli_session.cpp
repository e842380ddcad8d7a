#include "tools/cli_session.h"

#include <cstdio>
#include <filesystem>

#include "app/shell.h"
#include "globals/settings.h"
#include "platform/data_path.h"
#include "platform/grid_map.h"
#include "platform/perf_counter.h"
#include "render/map_picture.h"
#include "render/workbench_search.h"
#include "search/grid_search.h"
#include "tools/cli_input_file.h"

CliSession::CliSession() {
    // The device, the font and the switches exactly as the workbench makes
    // them, with no window: the map picture and frames are never shown.
    if (!InitD3D()) {
        ShutDown();
        throw std::runtime_error("cannot create the device");
    }
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    CounterFrequency = frequency.QuadPart;
}

CliSession::~CliSession() {
    FrameSearch = &Search;
    ShutDown();
}

const char* OutcomeWord(SearchOutcome outcome) {
    switch (outcome) {
    case SearchOutcome::FOUND:
        return "found";
    case SearchOutcome::NO_PATH:
        return "no_path";
    case SearchOutcome::POOL_EXHAUSTED:
        return "pool_exhausted";
    case SearchOutcome::REFUSED:
    case SearchOutcome::NONE:
        break;
    }
    return "blocked";
}

MapFileFacts InspectMapFileOrThrow(const std::string& path) {
    // The program's own maps are looked up where they are installed, so
    // "images/hittest1.bmp" works from any folder; any other name is opened
    // as given.
    try {
        CheckInputFile(DataFilePath(path.c_str()), "map");
    } catch (const UsageError& error) {
        // "hittest2.bmp" for "images/hittest2.bmp": say where the shipped one is.
        const std::string shipped = "images/" + path;
        std::error_code ignored;
        if (path.find('/') == std::string::npos &&
            std::filesystem::is_regular_file(DataFilePath(shipped.c_str()), ignored)) {
            throw UsageError(std::string(error.what()) + "; the shipped map is " + shipped);
        }
        throw;
    }
    MapFileFacts facts;
    std::string reason;
    if (!InspectMapFile(path, facts, reason)) {
        throw UsageError("map " + path + ": " + reason);
    }
    return facts;
}

MapFileFacts CliSession::LoadMapFile(const std::string& path, bool sayCut) {
    const MapFileFacts facts = InspectMapFileOrThrow(path);
    std::string reason;
    if (!LoadMapQuietly(path, reason)) {
        throw UsageError("map " + path + ": " + reason);
    }
    const std::string cut = CutNotice(path, facts);
    if (sayCut && !cut.empty()) {
        std::fprintf(stderr, "brassel-cli: %s\n", cut.c_str());
    }
    return facts;
}

uint32_t CellSizeOption(const Options& options) {
    if (options.Has("--cell")) {
        return ParseNumber(options.Value("--cell"), "--cell", 1, 800);
    }
    // A grid map file is read one grid cell per map cell; a map that cannot be
    // read is reported when it is loaded.
    MapFileFacts facts;
    std::string reason;
    const std::string& map = options.Value("--map");
    if (!map.empty() && InspectMapFile(map, facts, reason) && facts.gridCellSize > 0) {
        return facts.gridCellSize;
    }
    return 10;
}

void ApplySearchOptions(const Options& options, bool designedWeight) {
    CellSize = CellSizeOption(options);
    HeuristicWeight = options.Has("--weight") && designedWeight
                          ? ParseNumber(options.Value("--weight"), "--weight", 0, 10)
                          : 0;
    UseStraightLineCheck = options.Has("--straight") ? SWITCH_ON : SWITCH_OFF;
    UseAdvancedFiltering = options.Has("--filter") ? SWITCH_ON : SWITCH_OFF;
}

// The last cell the workbench's mouse can reach at a cell size: the last
// pixel's cell, one past the active region when the cell size leaves a
// remainder.
static uint32_t LastColumn(uint32_t cellSize) {
    return (GRID_COLUMNS - 1) / cellSize;
}
static uint32_t LastRow(uint32_t cellSize) {
    return (GRID_ROWS - 1) / cellSize;
}

// A cell given as X and Y, refused beyond what the workbench can pick.
void CheckCell(uint32_t x, uint32_t y, const std::string& what, uint32_t cellSize) {
    if (x > LastColumn(cellSize) || y > LastRow(cellSize)) {
        throw UsageError(what + " " + std::to_string(x) + "," + std::to_string(y) +
                         " is outside the grid at cell size " + std::to_string(cellSize) +
                         ": columns 0 to " + std::to_string(LastColumn(cellSize)) + ", rows 0 to " +
                         std::to_string(LastRow(cellSize)));
    }
}

std::pair<uint32_t, uint32_t> CellOption(const Options& options, const std::string& name,
                                         uint32_t cellSize) {
    const auto cell = ParsePair(options.Value(name), name, GRID_COLUMNS - 1, GRID_ROWS - 1);
    CheckCell(cell.first, cell.second, name, cellSize);
    return cell;
}

std::vector<OptionSpec> SearchOptionSpecs(std::initializer_list<OptionSpec> own) {
    std::vector<OptionSpec> specs = {{"--map", true},       {"--cell", true},    {"--weight", true},
                                     {"--straight", false}, {"--filter", false}, {"--start", true},
                                     {"--goal", true},      {"--pool", true}};
    specs.insert(specs.end(), own);
    return specs;
}

namespace {

// Grid map files are text; far larger than the largest benchmark map.
constexpr size_t MAX_GRID_MAP_BYTES = size_t{64} << 20;

} // namespace

bool IsGridMapFile(const std::string& path) {
    // Only a regular file is opened: a FIFO or a device could block the open.
    const std::string resolved = DataFilePath(path.c_str());
    std::error_code error;
    if (!std::filesystem::is_regular_file(resolved, error)) {
        return false;
    }
    FILE* file = std::fopen(resolved.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    char head[8] = {};
    const size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    return LooksLikeGridMap(head, got);
}

void CliSession::LoadSearchMap(const std::string& path, uint32_t pool, bool inWindow, bool drawn) {
    if (inWindow || !IsGridMapFile(path)) {
        LoadMapFile(path);
        return;
    }
    if (drawn) {
        // The frames show the map's picture in the window, at its cell size.
        LoadMapFile(path);
    }
    const std::string text = ReadInputFile(DataFilePath(path.c_str()), "map", MAX_GRID_MAP_BYTES);
    GridMap map;
    std::string error;
    if (!ParseGridMap(text, map, error)) {
        throw UsageError("map " + path + ": " + error);
    }
    try {
        whole_ = std::make_unique<GridSearch>(map.width, map.height, pool);
    } catch (const std::invalid_argument& tooLarge) {
        throw UsageError("map " + path + ": " + tooLarge.what());
    }
    for (uint32_t x = 0; x < map.width; x++) {
        for (uint32_t y = 0; y < map.height; y++) {
            if (map.Blocked(x, y)) {
                whole_->SetBlocked(x, y, true);
            }
        }
    }
    if (drawn) {
        FrameSearch = whole_.get();
    }
}

GridSearch& CliSession::Engine() {
    return whole_ ? *whole_ : Search;
}

void CliSession::CheckCell(uint32_t x, uint32_t y, const std::string& what) const {
    if (!whole_) {
        ::CheckCell(x, y, what, CellSize);
        return;
    }
    if (x >= whole_->Columns() || y >= whole_->Rows()) {
        throw UsageError(what + " " + std::to_string(x) + "," + std::to_string(y) +
                         " is outside the map: columns 0 to " +
                         std::to_string(whole_->Columns() - 1) + ", rows 0 to " +
                         std::to_string(whole_->Rows() - 1));
    }
}

std::pair<uint32_t, uint32_t> CliSession::CellOption(const Options& options,
                                                     const std::string& name) const {
    const auto cell = ParsePair(options.Value(name), name, MAX_GRID_SIDE, MAX_GRID_SIDE);
    CheckCell(cell.first, cell.second, name);
    return cell;
}

uint32_t PoolOption(const Options& options) {
    if (!options.Has("--pool")) {
        return NODE_POOL_SIZE;
    }
    const std::string& value = options.Value("--pool");
    if (value == "grow") {
        return POOL_GROW;
    }
    return ParseNumber(value, "--pool", 1, uint32_t(MAX_GRID_CELLS));
}

SearchOptions QueryOptions(const Options& options) {
    SearchOptions query;
    query.weight =
        options.Has("--weight") ? ParseNumber(options.Value("--weight"), "--weight", 0, 10) : 0;
    query.straightLineCheck = options.Has("--straight");
    query.advancedFiltering = options.Has("--filter");
    return query;
}
