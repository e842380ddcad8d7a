/*
 * Runs a table of argument lists through ParseLaunchOptions and checks the action it returns, the
 * parsed options when that action is RUN, and, for usage errors, a one-line message holding a
 * given fragment. A second test checks that LaunchHelp starts with the usage line and names every
 * option and key, and that LaunchVersion starts with the program name and a space.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/launch_options.h"

TEST(LaunchOptions, CommandLinesAndWhatTheyAskFor) {
    // The option fields are compared only for RUN; for HELP and VERSION only the action and an
    // empty error are checked, so their option values stand as zeros.
    struct Case {
        std::vector<std::string> args;
        LaunchAction action;
        std::string map;
        uint32_t cell;
        bool fullScreen;
        bool unpaced;
        std::string error; // a part of the message, for usage errors
    };
    // The cell limits are 1 and 800 inclusive: 800 passes as "--cell=800" and 1 passes, while 0,
    // 801, a suffix, a sign, an empty value and a number too long for any integer are refused.
    const Case cases[] = {
        {{}, LaunchAction::RUN, "", 0, false, false, ""},
        {{"den011d.map"}, LaunchAction::RUN, "den011d.map", 0, false, false, ""},
        {{"--fullscreen", "--cell", "12", "maps/a b.png"},
         LaunchAction::RUN,
         "maps/a b.png",
         12,
         true,
         false,
         ""},
        {{"--cell=800", "--unpaced"}, LaunchAction::RUN, "", 800, false, true, ""},
        {{"--cell", "1", "x.bmp"}, LaunchAction::RUN, "x.bmp", 1, false, false, ""},
        // After "--" every argument is a file, one starting with "-" too; a
        // lone "-" is a file name as well.
        {{"--", "--help"}, LaunchAction::RUN, "--help", 0, false, false, ""},
        {{"-"}, LaunchAction::RUN, "-", 0, false, false, ""},
        // Help and version win wherever they stand, before any window.
        {{"map.map", "--help"}, LaunchAction::HELP, "", 0, false, false, ""},
        {{"-h"}, LaunchAction::HELP, "", 0, false, false, ""},
        {{"--version", "--bogus"}, LaunchAction::VERSION, "", 0, false, false, ""},
        {{"--bogus"}, LaunchAction::USAGE_ERROR, "", 0, false, false, "unknown option '--bogus'"},
        {{"-x"}, LaunchAction::USAGE_ERROR, "", 0, false, false, "unknown option '-x'"},
        {{"--cell"}, LaunchAction::USAGE_ERROR, "", 0, false, false, "--cell needs"},
        {{"--cell", "0"}, LaunchAction::USAGE_ERROR, "", 0, false, false, "not '0'"},
        {{"--cell", "801"}, LaunchAction::USAGE_ERROR, "", 0, false, false, "not '801'"},
        {{"--cell", "12px"}, LaunchAction::USAGE_ERROR, "", 0, false, false, "not '12px'"},
        {{"--cell", "-3"}, LaunchAction::USAGE_ERROR, "", 0, false, false, "not '-3'"},
        {{"--cell="}, LaunchAction::USAGE_ERROR, "", 0, false, false, "not ''"},
        {{"--cell", "99999999999999999999"},
         LaunchAction::USAGE_ERROR,
         "",
         0,
         false,
         false,
         "from 1 to 800"},
        {{"a.map", "b.map"}, LaunchAction::USAGE_ERROR, "", 0, false, false, "one map at most"},
        {{""}, LaunchAction::USAGE_ERROR, "", 0, false, false, "empty"},
        // A control byte in a bad option is shown escaped: the message stays one line.
        {{"--a\nb"}, LaunchAction::USAGE_ERROR, "", 0, false, false, "'--a\\nb'"},
    };
    // Brackets around each argument keep an empty argument or one with spaces visible in the
    // trace, so {""} shows as "[]".
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& arg : c.args) {
            joined += "[" + arg + "]";
        }
        SCOPED_TRACE(joined);
        LaunchOptions options;
        std::string error;
        EXPECT_EQ(ParseLaunchOptions(c.args, options, error), c.action);
        if (c.action == LaunchAction::USAGE_ERROR) {
            // A substring match, so each expected fragment only needs to be part of the message.
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            // Usage errors must fit on one line, even when an argument held a newline.
            EXPECT_EQ(error.find('\n'), std::string::npos) << error;
            continue;
        }
        // Only usage errors may leave anything in the error string.
        EXPECT_EQ(error, "");
        if (c.action == LaunchAction::RUN) {
            EXPECT_EQ(options.mapFile, c.map);
            EXPECT_EQ(options.cellSize, c.cell);
            EXPECT_EQ(options.fullScreen, c.fullScreen);
            EXPECT_EQ(options.unpaced, c.unpaced);
        }
    }
}

TEST(LaunchOptions, HelpNamesEveryOptionAndTheNewKey) {
    // rfind with position 0 is a starts-with test: it yields 0 only when the usage line opens the
    // help text.
    const std::string help = LaunchHelp("brassel-windowed");
    EXPECT_EQ(
        help.rfind("usage: brassel-windowed [--fullscreen] [--cell N] [--unpaced] [MAP]\n", 0), 0u)
        << help;
    for (const char* word : {"--fullscreen", "--cell N", "--unpaced", "--help", "--version",
                             "I the figures panel", "F8 the algorithm"}) {
        EXPECT_NE(help.find(word), std::string::npos) << word;
    }
    EXPECT_EQ(LaunchVersion("brassel").rfind("brassel ", 0), 0u);
}
