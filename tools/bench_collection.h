#pragma once
// The problems a brassel-cli bench run searches: its scenario files (named
// one by one or found in folders), the map each problem names, read once,
// and the problems' order, numbered over the whole run so that a shard of
// the run is a fixed part of them.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/scenario_file.h"

class CliSession;

// A map as every worker needs it to build its own engine: which cells are
// blocked and which part of the grid is searched.
struct BenchMap {
    std::string path;
    // The engine's grid: the map's own size for a grid map file, the
    // workbench's 800 x 600 for a picture.
    uint32_t columns = 0;
    uint32_t rows = 0;
    // The cells searched (a picture's region at cell size 1), from (0, 0).
    uint32_t regionColumns = 0;
    uint32_t regionRows = 0;
    // The size scenario lines give for this map: a grid map's cells, a
    // picture's pixels.
    uint32_t width = 0;
    uint32_t height = 0;
    // True for a picture, searched in a grid like the workbench's, with its
    // fixed pool and path list.
    bool picture = false;
    // For a picture larger than the grid: the line saying what was cut.
    std::string cutNotice;
    // columns x rows flags, row by row: one bit a cell keeps a whole
    // collection's maps in memory at once.
    std::vector<bool> blocked;
    bool Blocked(uint32_t x, uint32_t y) const { return blocked[size_t(y) * columns + x]; }
};

struct BenchFile {
    std::string scen; // as named on the command line, or found in a folder
    std::vector<Scenario> problems;
    // The map of each problem, an index into BenchCollection::maps.
    std::vector<uint32_t> mapOf;
};

// One problem of the run: its file and its index in that file.
struct ProblemRef {
    uint32_t file;
    uint32_t index;
};

struct BenchCollection {
    std::vector<BenchFile> files; // the files that run, in the run's order
    std::vector<BenchMap> maps;
    // Files left out because a map they name is missing, one line each.
    std::vector<std::string> skippedFiles;
    // The run's problems, file by file, in file order: those of the shard.
    std::vector<ProblemRef> problems;
    // Problems of every file that runs, before the shard's choice.
    uint64_t allProblems = 0;
};

// Where the maps come from: mapsDir, or a scenario file's own folder when
// it is empty; or one map for every problem (--map).
struct MapLookup {
    std::string mapsDir;
    std::string oneMap;
    uint32_t pool = 0; // the search's pool, for --pool's check on a picture
};

// A part of the run: problem number p (over the run's order) belongs to
// shard p mod count.
struct Shard {
    uint32_t index = 0;
    uint32_t count = 1;
};
// "I/N" with 0 <= I < N; a usage error otherwise.
Shard ParseShard(const std::string& text);

// The scenario files named: a file as it is, a folder as every file under
// it ending in ".scen", in name order. Throws UsageError for a name that is
// neither, or a folder that holds none.
std::vector<std::string> ScenarioFiles(const std::vector<std::string>& names);

// Reads the scenario files and every map they name, once each (a picture
// through the session, in the workbench's grid at cell size 1). A file one of
// whose maps is missing is left out, with its line in skippedFiles. Throws
// UsageError for a malformed scenario file, a map that cannot be read, and a
// problem made for a map of another size.
BenchCollection ReadCollection(const std::vector<std::string>& scenarioFiles,
                               const MapLookup& lookup, const Shard& shard, CliSession& session);
