#include "tools/cli_session.h"

#include "app/shell.h"
#include "globals/settings.h"
#include "platform/data_path.h"
#include "platform/perf_counter.h"
#include "search/grid_search.h"
#include "tools/cli_input_file.h"
#include "tools/movingai_map.h"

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

std::string LoadableMapPath(const std::string& path, std::unique_ptr<MemoryFile>& converted) {
    if (!IsGridMapName(path)) {
        CheckInputFile(path, "map");
        return path;
    }
    // Converted in memory: no temporary file that another user could name in
    // advance, replace or fill.
    const std::string text = ReadInputFile(path, "map", MAX_GRID_MAP_BYTES);
    GridMap map;
    try {
        map = ParseMovingAiMap(text);
    } catch (const MapFormatError& error) {
        throw UsageError(path + ": " + error.what());
    }
    const std::vector<uint8_t> bitmap = MovingAiMapBitmap(map);
    converted = std::make_unique<MemoryFile>();
    converted->Write(bitmap.data(), bitmap.size());
    return converted->Path();
}

void CliSession::LoadMapFile(const std::string& path) {
    // A relative name the working directory lacks is looked up where the
    // program's own maps are, so "images/hittest1.bmp" works from any folder.
    const std::string found = ResolveDataPath(path.c_str());
    std::unique_ptr<MemoryFile> converted;
    std::string reason;
    if (!Search.LoadMapQuietly(LoadableMapPath(found, converted), reason)) {
        throw UsageError("map " + path + ": " + reason);
    }
}

uint32_t CellSizeOption(const Options& options) {
    return options.Has("--cell") ? ParseNumber(options.Value("--cell"), "--cell", 1, 800) : 10;
}

void ApplySearchOptions(const Options& options) {
    CellSize = CellSizeOption(options);
    HeuristicWeight =
        options.Has("--weight") ? ParseNumber(options.Value("--weight"), "--weight", 0, 10) : 0;
    UseStraightLineCheck = options.Has("--straight") ? SWITCH_ON : SWITCH_OFF;
    UseAdvancedFiltering = options.Has("--filter") ? SWITCH_ON : SWITCH_OFF;
}
