#pragma once
// Where the program's data files are found. Map names stay relative
// ("images/hittest0.bmp"); a name the working directory lacks is looked up in
// the data folders, so an installed program, or a build started from another
// folder, still finds its maps.

#include <string>

// The places a relative data name is looked up in, in this order, after the
// working directory. Empty strings are skipped.
struct DataFolders {
    // The folder named by the environment variable BRASSEL_DATA_DIR.
    std::string environment;
    // The installed data folder, compiled in (PREFIX/share/brassel).
    std::string installed;
    // The executable's own path; from it, the installed data folder of a
    // relocated install (BIN/../share/brassel, say an unpacked package), then
    // every folder above the executable, which finds a build tree's source root.
    std::string executable;
    // The data folder relative to the executable's folder ("../share/brassel").
    std::string fromExecutable;
};

// The folders of this process: BRASSEL_DATA_DIR, the compiled-in folders and
// /proc/self/exe.
DataFolders ProcessDataFolders();

// The file name to open for a data file: absolute names, names that exist in
// the working directory and names found nowhere are returned as they are;
// otherwise the first existing file of that relative name in the folders.
std::string ResolveDataPath(const char* relative, const DataFolders& folders);

// The same, in the folders of this process.
std::string ResolveDataPath(const char* relative);

// The file to open for a map name: the program's own shipped maps
// ("images/hittest0.bmp" to "images/hittest3.bmp") are looked up as above;
// any other name is the user's and is opened as given.
std::string DataFilePath(const char* name);

// True for the names of the maps the program ships with.
bool IsShippedMapName(const char* name);
