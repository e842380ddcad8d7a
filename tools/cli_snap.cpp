// brassel-cli snap: the real program run headless, fed scripted input, one
// message per frame as the main loop takes them; the last presented frame is
// written as a PNG.

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "app/headless_run.h"
#include "platform/data_path.h"
#include "platform/png_file.h"
#include "platform/window_system.h"
#include "tools/cli_commands.h"
#include "tools/cli_input_file.h"
#include "tools/cli_options.h"
#include "tools/cli_session.h"
#include "tools/output_file.h"

namespace {

const std::map<std::string, WPARAM> KEY_NAMES = {
    {"F1", VK_F1},
    {"F2", VK_F2},
    {"F3", VK_F3},
    {"F4", VK_F4},
    {"F5", VK_F5},
    {"F6", VK_F6},
    {"F7", VK_F7},
    {"F8", VK_F8},
    {"F9", VK_F9},
    {"Up", VK_UP},
    {"Down", VK_DOWN},
    {"Left", VK_LEFT},
    {"Right", VK_RIGHT},
    {"Home", VK_HOME},
    {"End", VK_END},
    {"Esc", VK_ESCAPE},
    {"Space", VK_SPACE},
    {"Comma", VK_OEM_COMMA},
    {"Period", VK_OEM_PERIOD},
    {"Plus", VK_OEM_PLUS},
    {"Minus", VK_OEM_MINUS},
    {"Shift", VK_SHIFT},
    {"Ctrl", VK_CONTROL},
};

// The key code of a key name: one of KEY_NAMES, or a letter or digit (its
// upper-case character's code).
WPARAM KeyCode(const std::string& name) {
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= 'a' && c <= 'z') {
            return WPARAM(c - 'a' + 'A');
        }
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            return WPARAM(c);
        }
    }
    auto key = KEY_NAMES.find(name);
    if (key == KEY_NAMES.end()) {
        throw UsageError("unknown key '" + name + "'");
    }
    return key->second;
}

// WM_KEYUP's lParam from every backend: the key was down and is let go.
constexpr LPARAM KEY_UP = 1 | (LPARAM{1} << 30) | (LPARAM{1} << 31);

// A press of a key, with Shift+ and Ctrl+ in front holding those down
// around it, as the keyboard sends them.
void PushKeyPress(const std::string& value, std::vector<ScriptedEvent>& events) {
    std::vector<WPARAM> modifiers;
    std::string rest = value;
    for (;;) {
        if (rest.rfind("Shift+", 0) == 0) {
            modifiers.push_back(VK_SHIFT);
            rest = rest.substr(6);
        } else if (rest.rfind("Ctrl+", 0) == 0) {
            modifiers.push_back(VK_CONTROL);
            rest = rest.substr(5);
        } else {
            break;
        }
    }
    const WPARAM key = KeyCode(rest);
    for (WPARAM modifier : modifiers) {
        events.push_back({WM_KEYDOWN, modifier, 1});
    }
    events.push_back({WM_KEYDOWN, key, 1});
    // A modifier pressed on its own is let go too.
    if (!modifiers.empty() || key == VK_SHIFT || key == VK_CONTROL) {
        events.push_back({WM_KEYUP, key, KEY_UP});
    }
    for (auto modifier = modifiers.rbegin(); modifier != modifiers.rend(); ++modifier) {
        events.push_back({WM_KEYUP, *modifier, KEY_UP});
    }
}

// The map the workbench loads first, relative to the folder it runs in.
constexpr const char* STARTUP_MAP = "images/hittest0.bmp";

// True when the name ends in ".png" in any case, or has no extension at all
// (a device such as /dev/stdout): the names snap can write its PNG to.
bool IsPngName(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    for (char& c : extension) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return extension.empty() || extension == ".png";
}

} // namespace

const char* const SNAP_HELP =
    "usage: brassel-cli snap --out FILE.png [--dir DIR] [--map MAP [--cell N]] [EVENT ...]\n"
    "\n"
    "Starts the workbench headless in DIR (default: the current directory; its images/ maps,\n"
    "else the installed ones), feeds the events as window messages, one per frame, renders\n"
    "until they are worked off, and writes the last presented frame as a PNG (the only format;\n"
    "FILE must end in .png or have no extension). --map starts on MAP (a BMP or PNG picture\n"
    "or a grid map file) instead of images/hittest0.bmp, opened as a file dropped on the\n"
    "window is: a grid map at its own cell size, unless --cell N (1 to 800) is given.\n"
    "Events, in order:\n"
    "  --mouse X,Y    move the mouse to client pixel (X, Y), 0..799, 0..599 (with a\n"
    "                 button held: a drag)\n"
    "  --rclick       press the right button at the last mouse position\n"
    "  --lpress       press the left button at the last mouse position, --lrelease\n"
    "  --lrelease     let it go; --mpress and --mrelease the same for the middle button\n"
    "  --key NAME     press a key: F1..F8, Up, Down, Left, Right, Home, End, Esc, a letter\n"
    "                 or digit, Space, Comma, Period, Plus, Minus; Shift+NAME and\n"
    "                 Ctrl+NAME hold Shift or Ctrl around it (Ctrl+Z, Shift+Period)\n"
    "  --keydown NAME hold a key down (Shift, say, for a drag that erases) until\n"
    "  --keyup NAME   it is let go\n"
    "A replay (R) plays by the frames drawn: each frame is 1/60 s of its clock, so the\n"
    "same events always give the same frame. A save (Ctrl+S in edit mode) writes the\n"
    "map beside the opened one, in DIR for the shipped maps.\n";

int RunSnap(const std::vector<std::string>& args) {
    Options options(args, {{"--out", true},
                           {"--dir", true},
                           {"--map", true},
                           {"--cell", true},
                           {"--mouse", true, true},
                           {"--rclick", false, true},
                           {"--lpress", false, true},
                           {"--lrelease", false, true},
                           {"--mpress", false, true},
                           {"--mrelease", false, true},
                           {"--key", true, true},
                           {"--keydown", true, true},
                           {"--keyup", true, true}});
    const std::string& outOption = options.Value("--out");
    if (outOption.empty()) {
        throw UsageError("--out needs a file name");
    }
    if (!IsPngName(outOption)) {
        throw UsageError("--out " + outOption +
                         ": snap writes PNG only; the name must end in .png");
    }
    const std::string out = std::filesystem::absolute(outOption).string();
    // Named from where brassel-cli was started, like --out.
    std::string mapOption;
    if (options.Has("--map")) {
        if (options.Value("--map").empty()) {
            throw UsageError("--map needs a file name");
        }
        mapOption = std::filesystem::absolute(options.Value("--map")).string();
    }

    // Check the whole script before anything runs.
    std::vector<ScriptedEvent> events;
    LPARAM lastMouse = 0;
    // The buttons held, which mouse messages carry.
    WPARAM held = 0;
    for (const auto& [name, value] : options.InOrder()) {
        if (name == "--mouse") {
            auto [x, y] = ParsePair(value, "--mouse", 799, 599);
            lastMouse = MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
            events.push_back({WM_MOUSEMOVE, held, lastMouse});
        } else if (name == "--rclick") {
            events.push_back({WM_RBUTTONDOWN, held | MK_RBUTTON, lastMouse});
        } else if (name == "--lpress" || name == "--mpress") {
            const WPARAM button = name == "--lpress" ? MK_LBUTTON : MK_MBUTTON;
            held |= button;
            events.push_back(
                {name == "--lpress" ? WM_LBUTTONDOWN : WM_MBUTTONDOWN, held, lastMouse});
        } else if (name == "--lrelease" || name == "--mrelease") {
            held &= ~(name == "--lrelease" ? MK_LBUTTON : MK_MBUTTON);
            events.push_back({name == "--lrelease" ? WM_LBUTTONUP : WM_MBUTTONUP, held, lastMouse});
        } else if (name == "--key") {
            PushKeyPress(value, events);
        } else if (name == "--keydown") {
            events.push_back({WM_KEYDOWN, KeyCode(value), 1});
        } else if (name == "--keyup") {
            events.push_back({WM_KEYUP, KeyCode(value), KEY_UP});
        }
    }
    if (options.Has("--dir")) {
        std::error_code error;
        std::filesystem::current_path(options.Value("--dir"), error);
        if (error) {
            throw UsageError("cannot enter " + options.Value("--dir") + ": " + error.message());
        }
    }

    // Without its first map the workbench would only show a black frame.
    uint32_t firstCellSize = 0;
    if (options.Has("--cell")) {
        if (!options.Has("--map")) {
            throw UsageError("--cell goes with --map");
        }
        firstCellSize = ParseNumber(options.Value("--cell"), "--cell", 1, 800);
    }
    if (options.Has("--map")) {
        InspectMapFileOrThrow(mapOption);
    } else {
        try {
            CheckInputFile(ResolveDataPath(STARTUP_MAP), "start-up map");
        } catch (const UsageError& error) {
            throw std::runtime_error(std::string(error.what()) +
                                     " (run in a folder holding images/, or give --dir or --map)");
        }
    }

    PresentedFrame frame;
    int exitCode = RunWorkbenchHeadless(events, frame, mapOption, firstCellSize);
    if (exitCode != 0) {
        throw std::runtime_error("the workbench did not start");
    }
    if (frame.pixels.empty()) {
        throw std::runtime_error("no frame was presented");
    }
    WritePngFile(out, frame.pixels.data(), frame.width, frame.height);
    return 0;
}
