#pragma once
// The workbench's command line: `[--fullscreen] [--cell N] [--unpaced] [MAP]`,
// read by the process entry before any window opens, and kept for the parts
// that act on it (the shell opens MAP and takes the cell size and the
// presentation mode, the desktop's presenter the pacing).

#include <cstdint>
#include <string>
#include <vector>

struct LaunchOptions {
    std::string mapFile;     // opened at start-up as a dropped file is; "" for the usual map
    uint32_t cellSize = 0;   // 1 to 800; 0 when not given
    bool fullScreen = false; // cover the display even in the windowed build
    bool unpaced = false;    // present without waiting for the display's refresh
};

// What the command line asks the process to do.
enum class LaunchAction {
    RUN,
    HELP,        // print the help and exit 0
    VERSION,     // print the version and exit 0
    USAGE_ERROR, // print the one-line message and exit 2
};

// Reads the arguments after the program name. On USAGE_ERROR, error holds
// one line (without the program name) saying what was wrong.
LaunchAction ParseLaunchOptions(const std::vector<std::string>& args, LaunchOptions& options,
                                std::string& error);

// The help text and the version line, for a program of that name.
std::string LaunchHelp(const std::string& programName);
std::string LaunchVersion(const std::string& programName);

// The options the process was started with (the defaults until set).
void SetLaunchOptions(const LaunchOptions& options);
const LaunchOptions& GetLaunchOptions();
