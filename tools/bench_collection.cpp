/*
 * Builds the work of a bench run from the command line. ScenarioFiles turns the names given into a
 * list of scenario files, expanding each folder into its .scen files in sorted order.
 * ReadCollection parses each of those files and finds each problem's map: the --map file, or else
 * the map's base name looked up in the maps folder or in the scenario file's own folder. Each
 * distinct map path is loaded once through the CliSession, and its blocked flags and region are
 * copied out of the engine. Problems are then numbered across the whole run so that a shard takes
 * a fixed subset of them. A file that names a missing map is skipped with a note, while the other
 * faults throw UsageError.
 */
#include "tools/bench_collection.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "app/map_file.h"
#include "platform/message_text.h"
#include "render/workbench_search.h"
#include "tools/cli_input_file.h"
#include "tools/cli_options.h"
#include "tools/cli_session.h"

namespace fs = std::filesystem;

Shard ParseShard(const std::string& text) {
    const size_t slash = text.find('/');
    if (slash == std::string::npos) {
        throw UsageError("--shard must be I/N, the shard I (from 0) of N, not '" + Excerpt(text) +
                         "'");
    }
    Shard shard;
    shard.count = ParseNumber(text.substr(slash + 1), "--shard N", 1, 1000000);
    shard.index = ParseNumber(text.substr(0, slash), "--shard I", 0, shard.count - 1);
    return shard;
}

std::vector<std::string> ScenarioFiles(const std::vector<std::string>& names) {
    std::vector<std::string> files;
    for (const std::string& name : names) {
        std::error_code error;
        // With the error_code overload, a name that does not exist or cannot be inspected also
        // comes back as not a directory. Such a name is kept as a file here, so its failure is
        // reported later, when the file is read.
        if (!fs::is_directory(name, error)) {
            // A file, checked when it is read.
            files.push_back(name);
            continue;
        }
        std::vector<std::string> found;
        // The error_code forms of the constructor and of increment report failures instead of
        // throwing. The loop condition tests `error` first, so the walk stops at the first
        // failure, and that failure is then reported below.
        for (fs::recursive_directory_iterator it(name, error), end; !error && it != end;
             it.increment(error)) {
            if (it->path().extension() == ".scen" && it->is_regular_file(error)) {
                found.push_back(it->path().string());
            }
        }
        if (error) {
            throw UsageError("scenario folder " + Excerpt(name) + ": " + error.message());
        }
        if (found.empty()) {
            throw UsageError("scenario folder " + Excerpt(name) + " holds no .scen file");
        }
        // Directory iteration order is not fixed by the filesystem. Sorting gives a stable file
        // order, and the run's problem numbering, and so each shard's share, depends on that
        // order.
        std::sort(found.begin(), found.end());
        files.insert(files.end(), found.begin(), found.end());
    }
    return files;
}

namespace {

std::vector<Scenario> ReadScenarioFile(const std::string& path) {
    // The read is capped at MAX_SCENARIO_BYTES. A format error from the parser is rethrown as a
    // UsageError that starts with the file's path.
    const std::string text = ReadInputFile(path, "scenario file", MAX_SCENARIO_BYTES);
    try {
        return ParseScenarios(text);
    } catch (const ScenarioFormatError& error) {
        throw UsageError(path + ": " + error.what());
    }
}

// The blocked flags and the searched region of an engine.
void TakeCells(const GridSearch& engine, BenchMap& map) {
    // The flags are stored row by row at index y * columns + x, the same layout BenchMap::Blocked
    // reads. The size_t cast comes before the multiplication, so the product is not formed in 32
    // bits.
    map.columns = engine.Columns();
    map.rows = engine.Rows();
    map.regionColumns = engine.RegionColumns();
    map.regionRows = engine.RegionRows();
    map.blocked.assign(size_t(map.columns) * map.rows, false);
    for (uint32_t y = 0; y < map.rows; y++) {
        for (uint32_t x = 0; x < map.columns; x++) {
            map.blocked[size_t(y) * map.columns + x] = engine.IsBlocked(x, y);
        }
    }
}

// A map read as the single-file bench always read it: a grid map file whole,
// a picture at the top-left of the workbench's grid at cell size 1.
BenchMap LoadBenchMap(const std::string& path, uint32_t pool, CliSession& session) {
    BenchMap map;
    map.path = path;
    // A grid map file is searched with the requested pool, and its scenario size is simply its
    // grid size.
    if (IsGridMapFile(path)) {
        session.LoadSearchMap(path, pool, false);
        TakeCells(session.Engine(), map);
        map.width = map.columns;
        map.height = map.rows;
        return map;
    }
    if (pool != NODE_POOL_SIZE) {
        throw UsageError("--pool applies to a grid map file; a picture is searched in the "
                         "workbench's grid with its 100000 nodes");
    }
    // The cut is said at the end, in the one line that also counts the
    // problems it left out.
    const MapFileFacts facts = session.LoadMapFile(path, false);
    map.picture = true;
    map.cutNotice = CutNotice(path, facts);
    // A picture's scenario size is its own pixel size, taken from the file facts. It can exceed
    // the grid's columns and rows when the picture was cut, and ReadCollection checks each
    // problem's size against these two values.
    map.width = uint32_t(facts.width);
    map.height = uint32_t(facts.height);
    // The picture's cells are taken from Search rather than from session.Engine(), which the grid
    // map branch reads.
    TakeCells(Search, map);
    return map;
}

// The file name a scenario line gives its map by, without its folders.
std::string BaseName(const std::string& name) {
    // Both '/' and '\' count as folder separators, so "maps/a.map" and "maps\a.map" both give
    // "a.map". A name with no separator is returned unchanged.
    const size_t slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

} // namespace

BenchCollection ReadCollection(const std::vector<std::string>& scenarioFiles,
                               const MapLookup& lookup, const Shard& shard, CliSession& session) {
    BenchCollection run;
    // This index is shared by all files, so a map named by several scenario files is loaded and
    // stored only once.
    std::map<std::string, uint32_t> loaded; // map path -> index in run.maps
    for (const std::string& scen : scenarioFiles) {
        BenchFile file;
        file.scen = scen;
        file.problems = ReadScenarioFile(scen);
        // Each problem's map: --map, else its name looked up in the maps folder.
        const std::string dir =
            !lookup.mapsDir.empty() ? lookup.mapsDir : fs::path(scen).parent_path().string();
        std::string missing;
        for (const Scenario& s : file.problems) {
            // With --map, every problem uses that one map, and the existence check below is
            // skipped.
            std::string path = lookup.oneMap;
            if (path.empty()) {
                path = (fs::path(dir.empty() ? "." : dir) / BaseName(s.map)).string();
                std::error_code error;
                // The first missing map ends this file's loop, so later problems are not resolved.
                // Maps already loaded for earlier problems stay in run.maps.
                if (!fs::exists(path, error)) {
                    missing = path;
                    break;
                }
            }
            auto found = loaded.find(path);
            if (found == loaded.end()) {
                // The index recorded is the size of run.maps before the push_back, which is
                // exactly the new map's position.
                found = loaded.emplace(path, uint32_t(run.maps.size())).first;
                run.maps.push_back(LoadBenchMap(path, lookup.pool, session));
            }
            // A scenario made for a map of another size belongs to another map.
            const BenchMap& map = run.maps[found->second];
            // For example, a line made for a 512 x 512 map, checked against a 256 x 256 map, stops
            // the whole run with a UsageError.
            if (s.mapWidth != map.width || s.mapHeight != map.height) {
                throw UsageError(scen + ": line " + std::to_string(s.line) +
                                 ": the problem is for a " + std::to_string(s.mapWidth) + " x " +
                                 std::to_string(s.mapHeight) + " map, but " + path + " is " +
                                 std::to_string(map.width) + " x " + std::to_string(map.height));
            }
            file.mapOf.push_back(found->second);
        }
        if (!missing.empty()) {
            run.skippedFiles.push_back(Excerpt(scen) + ": no map " + Excerpt(missing) +
                                       "; the file is skipped");
            continue;
        }
        const uint32_t fileIndex = uint32_t(run.files.size());
        for (uint32_t i = 0; i < file.problems.size(); i++, run.allProblems++) {
            // allProblems keeps counting across files, so the shard is chosen round-robin over the
            // whole run. For example, if the first file holds 2 problems, the next file's first
            // problem is number 2; with count 3 and index 2, that problem is chosen.
            if (run.allProblems % shard.count == shard.index) {
                run.problems.push_back({fileIndex, i});
            }
        }
        run.files.push_back(std::move(file));
    }
    return run;
}
