// brassel-cli snap: the real program run headless, fed scripted input, one
// message per frame as the main loop takes them; the last presented frame is
// written as a PNG.

#include <filesystem>
#include <map>
#include <vector>

#include "app/headless_run.h"
#include "platform/png_file.h"
#include "platform/window_system.h"
#include "tools/cli_commands.h"
#include "tools/cli_options.h"

namespace {

const std::map<std::string, WPARAM> KEY_NAMES = {
    {"F1", VK_F1},       {"F2", VK_F2},     {"F3", VK_F3},     {"F4", VK_F4},
    {"F5", VK_F5},       {"F6", VK_F6},     {"F7", VK_F7},     {"F8", VK_F8},
    {"F9", VK_F9},       {"Up", VK_UP},     {"Down", VK_DOWN}, {"Left", VK_LEFT},
    {"Right", VK_RIGHT}, {"Home", VK_HOME}, {"End", VK_END},   {"Esc", VK_ESCAPE},
};

} // namespace

const char* const SNAP_HELP =
    "usage: brassel-cli snap --out FILE.png [--dir DIR] [EVENT ...]\n"
    "\n"
    "Starts the workbench headless in DIR (default: the current directory; its images/ maps,\n"
    "else the installed ones), feeds the events as window messages, one per frame, renders\n"
    "until they are worked off, and writes the last presented frame as a PNG. Events, in order:\n"
    "  --mouse X,Y    move the mouse to client pixel (X, Y), 0..799, 0..599\n"
    "  --rclick       press the right button at the last mouse position\n"
    "  --key NAME     press a key: F1..F9, Up, Down, Left, Right, Home, End, Esc\n";

int RunSnap(const std::vector<std::string>& args) {
    Options options(args, {{"--out", true},
                           {"--dir", true},
                           {"--mouse", true, true},
                           {"--rclick", false, true},
                           {"--key", true, true}});
    const std::string out = std::filesystem::absolute(options.Value("--out")).string();

    // Check the whole script before anything runs.
    std::vector<ScriptedEvent> events;
    LPARAM lastMouse = 0;
    for (const auto& [name, value] : options.InOrder()) {
        if (name == "--mouse") {
            auto [x, y] = ParsePair(value, "--mouse", 799, 599);
            lastMouse = MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
            events.push_back({WM_MOUSEMOVE, 0, lastMouse});
        } else if (name == "--rclick") {
            events.push_back({WM_RBUTTONDOWN, MK_RBUTTON, lastMouse});
        } else if (name == "--key") {
            auto key = KEY_NAMES.find(value);
            if (key == KEY_NAMES.end()) {
                throw UsageError("unknown key '" + value + "'");
            }
            events.push_back({WM_KEYDOWN, key->second, 0});
        }
    }
    if (options.Has("--dir")) {
        std::error_code error;
        std::filesystem::current_path(options.Value("--dir"), error);
        if (error) {
            throw UsageError("cannot enter " + options.Value("--dir") + ": " + error.message());
        }
    }

    PresentedFrame frame;
    int exitCode = RunWorkbenchHeadless(events, frame);
    if (exitCode != 0) {
        throw std::runtime_error("the workbench did not start");
    }
    if (frame.pixels.empty()) {
        throw std::runtime_error("no frame was presented");
    }
    if (!WritePixelsPng(frame.pixels.data(), frame.width, frame.height,
                        frame.width * sizeof(uint32_t), out.c_str())) {
        throw std::runtime_error("cannot write " + out);
    }
    return 0;
}
