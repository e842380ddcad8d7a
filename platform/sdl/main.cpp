// The process entry: reads the command line before any window opens (help,
// version and usage errors need no display), keeps the options for the
// program, and hands over to its WinMain, whose result is the exit code.

#include <cstdio>
#include <string>
#include <vector>

#include "platform/launch_options.h"
#include "platform/message_text.h"
#include "platform/window_system.h"

int main(int argc, char** argv) {
    std::string program = argc > 0 && argv[0] != nullptr ? argv[0] : "brassel";
    program = EscapeControlBytes(program.substr(program.find_last_of('/') + 1));
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    LaunchOptions options;
    std::string error;
    switch (ParseLaunchOptions(args, options, error)) {
    case LaunchAction::HELP:
        std::fputs(LaunchHelp(program).c_str(), stdout);
        return 0;
    case LaunchAction::VERSION:
        std::fputs(LaunchVersion(program).c_str(), stdout);
        return 0;
    case LaunchAction::USAGE_ERROR:
        std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
        return 2;
    case LaunchAction::RUN:
        break;
    }
    SetLaunchOptions(options);

    // The platform passes the arguments after the program name as one line.
    std::string commandLine;
    for (size_t i = 0; i < args.size(); i++) {
        if (i > 0) {
            commandLine += ' ';
        }
        commandLine += args[i];
    }
    return WinMain(GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOWDEFAULT);
}
