// brassel-cli: the workbench's code run headless, for scripts. Errors go to
// standard error: exit code 2 for bad usage or input, 1 for failures.

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "platform/message_text.h"
#include "tools/cli_commands.h"
#include "tools/cli_options.h"

namespace {

// One entry per subcommand: help points at the command's help text, and run takes the arguments
// after the command name and returns the exit code.
struct Command {
    const char* name;
    const char* summary;
    const char* const* help;
    int (*run)(const std::vector<std::string>&);
};

// PrintUsage lists commands in this order, and main runs the first entry whose name equals argv[1]
// exactly.
const Command COMMANDS[] = {
    {"search", "run searches on a map and print one JSON object per search", &SEARCH_HELP,
     RunSearch},
    {"grid", "print the occupancy grid as a grid map file", &GRID_HELP, RunGrid},
    {"snap", "run the workbench headless on scripted input and save the last frame", &SNAP_HELP,
     RunSnap},
    {"bench", "run a grid benchmark scenario file and print speed and path quality", &BENCH_HELP,
     RunBench},
    {"trace", "run one search and print every node it expanded, in order", &TRACE_HELP, RunTrace},
    {"animate", "write an animated GIF of one search growing in the real frame", &ANIMATE_HELP,
     RunAnimate},
    {"compare", "run one search under several weights and switches, side by side", &COMPARE_HELP,
     RunCompare},
    {"report", "turn bench output into one HTML page of charts and tables", &REPORT_HELP,
     RunReport},
};

void PrintUsage(FILE* out) {
    std::fprintf(out, "usage: brassel-cli COMMAND [OPTIONS]   (brassel-cli COMMAND --help)\n\n");
    for (const Command& command : COMMANDS) {
        // %-8s pads each name to eight columns so the summaries line up; the longest names here
        // have seven letters.
        std::fprintf(out, "  %-8s %s\n", command.name, command.summary);
    }
}

} // namespace

int main(int argc, char** argv) {
    // With no command, the usage goes to standard error with exit code 2; an explicit --help or -h
    // prints it to standard output and exits 0.
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        PrintUsage(argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    std::vector<std::string> args(argv + 2, argv + argc);
    for (const Command& command : COMMANDS) {
        if (std::strcmp(argv[1], command.name) != 0) {
            continue;
        }
        // Help is shown only when --help or -h comes first after the command; later on, it reaches
        // the command's own parsing, which refuses it as an unknown option.
        if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
            std::fputs(*command.help, stdout);
            return 0;
        }
        // UsageError is caught before std::exception because it derives from std::runtime_error;
        // in the other order, bad usage would exit with 1 instead of 2.
        try {
            return command.run(args);
        } catch (const UsageError& error) {
            // Messages echo names and text from the input: one line, whatever they hold.
            std::fprintf(stderr, "brassel-cli %s: %s\n", command.name,
                         EscapeControlBytes(error.what()).c_str());
            return 2;
        } catch (const std::exception& error) {
            std::fprintf(stderr, "brassel-cli %s: %s\n", command.name,
                         EscapeControlBytes(error.what()).c_str());
            return 1;
        }
    }
    // The unknown name comes straight from the command line, so it is shortened by Excerpt and
    // escaped before printing.
    std::fprintf(stderr, "brassel-cli: unknown command '%s'\n",
                 EscapeControlBytes(Excerpt(argv[1])).c_str());
    PrintUsage(stderr);
    return 2;
}
