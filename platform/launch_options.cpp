/*
 * Parses the workbench's command line into LaunchOptions, gives the help and version texts, and
 * keeps the options the process started with. ParseLaunchOptions walks the arguments once, left to
 * right. An argument of two or more characters that starts with '-' is an option until "--" is
 * seen; anything else is the map file. The first help, version or error ends the walk, so later
 * arguments are never checked. Every echoed argument goes through Excerpt and EscapeControlBytes,
 * so error stays one short line.
 */
#include "platform/launch_options.h"

#include <charconv>

#include "platform/message_text.h"

namespace {

// The error and help texts write 800 out themselves, so a new bound must be changed there as well.
constexpr uint32_t MAX_CELL_SIZE_OPTION = 800;

// The static is built on first use, so GetLaunchOptions gives the defaults until SetLaunchOptions
// runs.
LaunchOptions& Current() {
    static LaunchOptions options;
    return options;
}

// A cell size from 1 to 800 in decimal digits only ("+5", " 5" and "5x" are
// refused, as the arrow keys never give them either).
bool ParseCellSize(const std::string& text, uint32_t& value) {
    const char* end = text.data() + text.size();
    // from_chars for an unsigned type takes no sign or space and stops at the first non-digit:
    // "5x" leaves rest at "x", and "99999999999" fails as out of range; "0" passes here and is
    // refused by the range check.
    auto [rest, failure] = std::from_chars(text.data(), end, value);
    return failure == std::errc{} && rest == end && !text.empty() && value >= 1 &&
           value <= MAX_CELL_SIZE_OPTION;
}

} // namespace

LaunchAction ParseLaunchOptions(const std::vector<std::string>& args, LaunchOptions& options,
                                std::string& error) {
    // Options and error are reset first, so no value from an earlier parse survives, even after an
    // early return.
    options = LaunchOptions{};
    error.clear();
    bool onlyFilesFollow = false;
    for (size_t i = 0; i < args.size(); i++) {
        const std::string& arg = args[i];
        // A lone "-" and every argument after "--" count as map names, so "-- -x" opens a map
        // named "-x".
        const bool option = !onlyFilesFollow && arg.size() > 1 && arg[0] == '-';
        if (!option) {
            // A second map name is an error; it never replaces the first.
            if (!options.mapFile.empty()) {
                error = "one map at most (" + EscapeControlBytes(Excerpt(options.mapFile)) +
                        " and " + EscapeControlBytes(Excerpt(arg)) + " given)";
                return LaunchAction::USAGE_ERROR;
            }
            if (arg.empty()) {
                error = "the map's name is empty";
                return LaunchAction::USAGE_ERROR;
            }
            options.mapFile = arg;
            continue;
        }
        // Only the first "--" is consumed; a second one is then taken as a map name.
        if (arg == "--") {
            onlyFilesFollow = true;
        } else if (arg == "--help" || arg == "-h") {
            return LaunchAction::HELP;
        } else if (arg == "--version") {
            return LaunchAction::VERSION;
        } else if (arg == "--fullscreen") {
            options.fullScreen = true;
        } else if (arg == "--unpaced") {
            options.unpaced = true;
        } else if (arg == "--cell" || arg.starts_with("--cell=")) {
            std::string value;
            if (arg == "--cell") {
                if (i + 1 == args.size()) {
                    error = "--cell needs a cell size from 1 to 800";
                    return LaunchAction::USAGE_ERROR;
                }
                // The next argument is taken even when it starts with '-', so "--cell
                // --fullscreen" reports '--fullscreen' as a bad size.
                value = args[++i];
            } else {
                // "--cell=" with nothing after gives an empty value, which ParseCellSize refuses;
                // a later --cell overrides an earlier one.
                value = arg.substr(std::string("--cell=").size());
            }
            if (!ParseCellSize(value, options.cellSize)) {
                error = "--cell takes a whole number from 1 to 800, not '" +
                        EscapeControlBytes(Excerpt(value)) + "'";
                return LaunchAction::USAGE_ERROR;
            }
        } else {
            error = "unknown option '" + EscapeControlBytes(Excerpt(arg)) +
                    "' (--help lists the options)";
            return LaunchAction::USAGE_ERROR;
        }
    }
    return LaunchAction::RUN;
}

std::string LaunchHelp(const std::string& programName) {
    return "usage: " + programName +
           " [--fullscreen] [--cell N] [--unpaced] [MAP]\n"
           "Watch a weighted A* search on a grid: every frame searches from the start\n"
           "point to the mouse and draws the cells it reached and the path.\n"
           "\n"
           "  MAP           a map to open at start-up, as if dropped on the window:\n"
           "                BMP, PNG or a grid map (.map); default images/hittest0.bmp\n"
           "  --fullscreen  cover the display instead of an 800 x 600 window\n"
           "  --cell N      pixels per cell, 1 to 800 (default: a grid map's own, else 10)\n"
           "  --unpaced     present every frame at once, without waiting for the\n"
           "                display's refresh (for timing the loop flat out)\n"
           "  --help        print this help and exit\n"
           "  --version     print the version and exit\n"
           "\n"
           "Keys: the mouse moves the goal, the right button picks the start; F1-F7\n"
           "switch layers and refinements; F8 the algorithm; I the figures panel\n"
           "(status, expanded nodes, cost, length, time; start and goal marked);\n"
           "Left/Right the map, Up/Down the cell size, Home/End the weight; Esc ends.\n"
           "A file dropped on the window becomes the map.\n";
}

std::string LaunchVersion(const std::string& programName) {
    // BRASSEL_VERSION is joined to the adjacent literals at compile time, so it must expand to a
    // string literal.
    return programName + " " BRASSEL_VERSION "\n";
}

void SetLaunchOptions(const LaunchOptions& options) {
    Current() = options;
}

const LaunchOptions& GetLaunchOptions() {
    return Current();
}
