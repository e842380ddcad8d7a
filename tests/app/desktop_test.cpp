// The workbench on a real desktop: started as a user starts it, driven with
// the mouse and keys through the X server, looked at, and closed.

#include <array>
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "app/headless_run.h"
#include "platform/png_file.h"
#include "tests/fixtures/desktop_test_base.h"

namespace {

using namespace std::chrono_literals;

// One run of brassel-windowed from the repository root.
class Workbench {
  public:
    // noBusInEnvironment: as on a desktop whose environment names no D-Bus
    // session, which the library then tries to start and cannot. args: the
    // command line after the program's name.
    explicit Workbench(const std::string& errorFile, bool noBusInEnvironment = false,
                       const std::vector<std::string>& args = {}) {
        pid = fork();
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (noBusInEnvironment) {
                unsetenv("DBUS_SESSION_BUS_ADDRESS");
                unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
            }
            if (chdir(BRASSEL_SOURCE_DIR) != 0) {
                _exit(126);
            }
            int err = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(err, 2);
            std::vector<char*> argv = {const_cast<char*>(BRASSEL_WORKBENCH)};
            for (const std::string& arg : args) {
                argv.push_back(const_cast<char*>(arg.c_str()));
            }
            argv.push_back(nullptr);
            execv(BRASSEL_WORKBENCH, argv.data());
            _exit(127);
        }
    }
    ~Workbench() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    // The id of the window titled "Wayfinch", or "" when none shows up in time.
    std::string FindWindow() const {
        for (int attempt = 0; attempt < 100; attempt++) {
            std::string id = RunCommand("xdotool search --name '^Wayfinch$'");
            if (!id.empty()) {
                return id.substr(0, id.find('\n'));
            }
            std::this_thread::sleep_for(100ms);
        }
        return "";
    }

    // The processor time the program has used so far, in seconds.
    double CpuSeconds() const {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The fields after the command's name in parentheses: state is the
        // third field, user and system time the 14th and 15th.
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        double ticks = 0;
        for (int i = 3; i <= 15 && fields >> field; i++) {
            if (i >= 14) {
                ticks += std::stod(field);
            }
        }
        return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
    }

    bool Running() {
        int status = 0;
        return pid > 0 && waitpid(pid, &status, WNOHANG) == 0;
    }

    // The exit code, or -1 when the program has not ended within the time.
    int WaitForExit(std::chrono::milliseconds limit = 10000ms) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(50ms);
        }
        return -1;
    }

    pid_t pid = -1;
};

struct Picture {
    std::vector<uint32_t> pixels;
    UINT width = 0;
    UINT height = 0;
    size_t Count(uint32_t colour) const {
        return static_cast<size_t>(std::count(pixels.begin(), pixels.end(), colour));
    }
    uint32_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

Picture Read(const std::string& path) {
    Picture picture;
    EXPECT_TRUE(ReadPngPixels(path.c_str(), picture.pixels, picture.width, picture.height)) << path;
    return picture;
}

// Lets the program take its messages: it handles one per frame.
void Settle() {
    std::this_thread::sleep_for(400ms);
}

void Do(const std::string& window, const std::string& xdotoolArguments) {
    RunCommand("xdotool " + xdotoolArguments);
    Settle();
    (void)window;
}

// Sends the message a window manager sends when the window's close box is clicked.
void ClickCloseBox(const std::string& window) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = std::stoul(window);
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XCloseDisplay(display);
}

// One drag-and-drop client message from the source window to the target:
// the source in the first field, then the four given.
void SendDragMessage(Display* display, Window source, Window target, Atom type,
                     const std::array<long, 4>& fields) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(source);
    for (size_t i = 0; i < fields.size(); i++) {
        event.xclient.data.l[i + 1] = fields[i];
    }
    XSendEvent(display, target, False, NoEventMask, &event);
    XFlush(display);
}

// Drags files onto the window's middle as a file manager does, through the
// desktop's drag-and-drop protocol (XDND version 5): enter, position, drop,
// then the files' URIs handed over when the window asks for the selection.
// False when the window does not take part in time.
bool DropFilesOnWindow(const std::string& window, const std::vector<std::string>& paths) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    auto atom = [display](const char* name) { return XInternAtom(display, name, False); };
    const Window target = std::stoul(window);
    const Window root = DefaultRootWindow(display);
    const Window source = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    const Atom selection = atom("XdndSelection");
    const Atom uriList = atom("text/uri-list");
    XSetSelectionOwner(display, selection, source, CurrentTime);
    auto send = [&](const char* type, long l1, long l2, long l3, long l4) {
        SendDragMessage(display, source, target, atom(type), {l1, l2, l3, l4});
    };
    // Waits for the window's status, its request for the file names, and its
    // finish, answering the request.
    std::string uri;
    for (const std::string& path : paths) {
        uri += "file://" + path + "\r\n";
    }
    auto waitFor = [&](const char* type) {
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < end) {
            while (XPending(display) > 0) {
                XEvent event{};
                XNextEvent(display, &event);
                if (event.type == SelectionRequest) {
                    const XSelectionRequestEvent& request = event.xselectionrequest;
                    XChangeProperty(display, request.requestor, request.property, request.target, 8,
                                    PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(uri.data()),
                                    static_cast<int>(uri.size()));
                    XEvent notify{};
                    notify.xselection.type = SelectionNotify;
                    notify.xselection.requestor = request.requestor;
                    notify.xselection.selection = request.selection;
                    notify.xselection.target = request.target;
                    notify.xselection.property = request.property;
                    notify.xselection.time = request.time;
                    XSendEvent(display, request.requestor, False, NoEventMask, &notify);
                    XFlush(display);
                } else if (event.type == ClientMessage &&
                           event.xclient.message_type == atom(type)) {
                    return true;
                }
            }
            std::this_thread::sleep_for(20ms);
        }
        return false;
    };
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display, target, root, 400, 300, &x, &y, &child);
    send("XdndEnter", 5L << 24, static_cast<long>(uriList), None, None);
    send("XdndPosition", 0, (long{x} << 16) | y, CurrentTime,
         static_cast<long>(atom("XdndActionCopy")));
    bool done = waitFor("XdndStatus");
    if (done) {
        send("XdndDrop", 0, CurrentTime, 0, 0);
        done = waitFor("XdndFinished");
    }
    XDestroyWindow(display, source);
    XCloseDisplay(display);
    return done;
}

bool DropFileOnWindow(const std::string& window, const std::string& path) {
    return DropFilesOnWindow(window, {path});
}

// Starts a drag over the window as a client would that then goes away: enter
// and position, and the source window destroyed before the window can answer.
void VanishMidDrag(const std::string& window) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    auto atom = [display](const char* name) { return XInternAtom(display, name, False); };
    const Window target = std::stoul(window);
    const Window root = DefaultRootWindow(display);
    const Window source = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display, target, root, 400, 300, &x, &y, &child);
    auto send = [&](const char* type, long l1, long l2, long l3, long l4) {
        SendDragMessage(display, source, target, atom(type), {l1, l2, l3, l4});
    };
    // Four types, so the window also reads the source's type list.
    send("XdndEnter", (5L << 24) | 1, static_cast<long>(atom("text/uri-list")), None, None);
    send("XdndPosition", 0, (long{x} << 16) | y, CurrentTime,
         static_cast<long>(atom("XdndActionCopy")));
    XDestroyWindow(display, source);
    XSync(display, False);
    XCloseDisplay(display);
}

class WorkbenchDesktop : public DesktopTest {
  protected:
    std::string TempFile(const char* name) {
        return testing::TempDir() + "brassel_desktop_" + name;
    }
};

} // namespace

TEST_F(WorkbenchDesktop, ShowsTheSearchTheInputAsksForAndQuitsOnEsc) {
    Workbench workbench(TempFile("stderr.txt"));
    const std::string window = workbench.FindWindow();
    ASSERT_FALSE(window.empty()) << "no window titled Wayfinch";
    std::string info = RunCommand("xwininfo -id " + window);
    EXPECT_NE(info.find("Width: 800"), std::string::npos) << info;
    EXPECT_NE(info.find("Height: 600"), std::string::npos) << info;

    // Start at (400, 300), goal at (600, 450), visited cells and waypoints on.
    Do(window, "mousemove --window " + window + " 400 300");
    Do(window, "click --window " + window + " 3");
    Do(window, "mousemove --window " + window + " 600 450");
    Do(window, "key --window " + window + " F5");
    Do(window, "key --window " + window + " F3");
    const std::string shot = TempFile("window.png");
    RunCommand("import -window " + window + " " + shot);
    Picture seen = Read(shot);
    ASSERT_EQ(seen.width, 800u);
    ASSERT_EQ(seen.height, 600u);
    EXPECT_GT(seen.Count(0xFF6428), 100u);   // visited cells: centre points
    EXPECT_GT(seen.Count(0x8C1400), 400u);   // ... and their arms
    EXPECT_GT(seen.Count(0x00FF00), 50u);    // the path's green marks
    EXPECT_EQ(seen.At(128, 60), 0xFFFFFFu);  // the panel's right edge
    EXPECT_EQ(seen.At(60, 153), 0xFFFFFFu);  // ... and its bottom edge
    EXPECT_EQ(seen.At(129, 60), 0u);         // the opaque panel
    EXPECT_EQ(seen.At(799, 300), 0xFFFFFFu); // the window border

    // The same input through the headless workbench (what brassel-cli snap
    // runs) gives the same picture, apart from the digits of the search time.
    const LPARAM start = MAKELPARAM(400, 300);
    const LPARAM goal = MAKELPARAM(600, 450);
    PresentedFrame headless;
    ASSERT_EQ(RunWorkbenchHeadless({{WM_MOUSEMOVE, 0, start},
                                    {WM_RBUTTONDOWN, MK_RBUTTON, start},
                                    {WM_MOUSEMOVE, 0, goal},
                                    {WM_KEYDOWN, VK_F5, 0},
                                    {WM_KEYDOWN, VK_F3, 0}},
                                   headless),
              0);
    Picture expected{headless.pixels, headless.width, headless.height};
    ASSERT_EQ(expected.pixels.size(), seen.pixels.size());
    size_t differing = 0;
    for (int y = 0; y < 600; y++) {
        for (int x = 0; x < 800; x++) {
            bool timeDigits = y < 18 && x >= 50 && x < 128;
            differing += !timeDigits && seen.At(x, y) != expected.At(x, y);
        }
    }
    EXPECT_EQ(differing, 0u);

    RunCommand("xdotool key --window " + window + " Escape");
    EXPECT_EQ(workbench.WaitForExit(), 0) << RunCommand("cat " + TempFile("stderr.txt"));
}

// Edit mode and the replay through the desktop's own keys and buttons: a
// wall painted with a left-button drag, the search replayed, paused, taken
// back to its start and stepped three expansions on, as the headless
// workbench shows the same input; then R and Ctrl+Z give the live search on
// the map as it was.
TEST_F(WorkbenchDesktop, PaintsWallsAndStepsThroughAReplayAsHeadless) {
    Workbench workbench(TempFile("stderr.txt"));
    const std::string window = workbench.FindWindow();
    ASSERT_FALSE(window.empty()) << "no window titled Wayfinch";
    const std::string on = " --window " + window + " ";
    Do(window, "mousemove" + on + "160 220");
    Do(window, "click" + on + "3");
    Do(window, "key" + on + "e");
    Do(window, "mousemove" + on + "430 150");
    Do(window, "mousedown" + on + "1");
    Do(window, "mousemove" + on + "430 350");
    Do(window, "mousemove" + on + "430 590");
    Do(window, "mouseup" + on + "1");
    Do(window, "mousemove" + on + "620 440");
    for (const char* key : {"r", "space", "shift+comma", "period", "period", "period"}) {
        Do(window, "key" + on + key);
    }
    auto differing = [&](const std::vector<ScriptedEvent>& events) {
        const std::string shot = TempFile("window.png");
        RunCommand("import -window " + window + " " + shot);
        Picture seen = Read(shot);
        PresentedFrame headless;
        EXPECT_EQ(RunWorkbenchHeadless(events, headless), 0);
        Picture expected{headless.pixels, headless.width, headless.height};
        EXPECT_EQ(expected.pixels.size(), seen.pixels.size());
        size_t count = 0;
        for (int y = 0; y < 600 && expected.pixels.size() == seen.pixels.size(); y++) {
            for (int x = 0; x < 800; x++) {
                bool timeDigits = y < 18 && x >= 50 && x < 128;
                count += !timeDigits && seen.At(x, y) != expected.At(x, y);
            }
        }
        return count;
    };
    const LPARAM start = MAKELPARAM(160, 220);
    const LPARAM goal = MAKELPARAM(620, 440);
    auto key = [](WPARAM code) { return ScriptedEvent{WM_KEYDOWN, code, 1}; };
    std::vector<ScriptedEvent> events = {{WM_MOUSEMOVE, 0, start},
                                         {WM_RBUTTONDOWN, MK_RBUTTON, start},
                                         key('E'),
                                         {WM_MOUSEMOVE, 0, MAKELPARAM(430, 150)},
                                         {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(430, 150)},
                                         {WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(430, 590)},
                                         {WM_LBUTTONUP, 0, MAKELPARAM(430, 590)},
                                         {WM_MOUSEMOVE, 0, goal},
                                         key('R'),
                                         key(VK_SPACE),
                                         key(VK_SHIFT),
                                         key(VK_OEM_COMMA),
                                         {WM_KEYUP, VK_SHIFT, 0},
                                         key(VK_OEM_PERIOD),
                                         key(VK_OEM_PERIOD),
                                         key(VK_OEM_PERIOD)};
    EXPECT_EQ(differing(events), 0u);

    Do(window, "key" + on + "r");
    Do(window, "key" + on + "ctrl+z");
    events.push_back(key('R'));
    events.push_back(key(VK_CONTROL));
    events.push_back(key('Z'));
    events.push_back({WM_KEYUP, VK_CONTROL, 0});
    EXPECT_EQ(differing(events), 0u);

    RunCommand("xdotool key --window " + window + " Escape");
    EXPECT_EQ(workbench.WaitForExit(), 0) << RunCommand("cat " + TempFile("stderr.txt"));
}

TEST_F(WorkbenchDesktop, TheCloseBoxEndsTheProgramLikeEsc) {
    Workbench workbench(TempFile("stderr.txt"));
    const std::string window = workbench.FindWindow();
    ASSERT_FALSE(window.empty());
    Settle();
    ClickCloseBox(window);
    EXPECT_EQ(workbench.WaitForExit(), 0) << RunCommand("cat " + TempFile("stderr.txt"));
}

TEST_F(WorkbenchDesktop, HoldingUpReloadsOnEveryRepeat) {
    Workbench workbench(TempFile("stderr.txt"));
    const std::string window = workbench.FindWindow();
    ASSERT_FALSE(window.empty());
    Settle();
    // Held down, the key repeats; every repeat grows the cell by one.
    RunCommand("xset r on; xset r rate 200 20");
    RunCommand("xdotool keydown --window " + window + " Up");
    std::this_thread::sleep_for(1000ms);
    RunCommand("xdotool keyup --window " + window + " Up");
    Settle();
    Do(window, "key --window " + window + " F4");
    const std::string shot = TempFile("held.png");
    RunCommand("import -window " + window + " " + shot);
    Picture seen = Read(shot);
    ASSERT_EQ(seen.width, 800u);

    // The walkable layer draws one grey point per free cell, a cell apart.
    int cellSize = 0;
    for (int y = 160; y < 600 && cellSize == 0; y++) {
        int previous = -1;
        for (int x = 0; x < 800; x++) {
            if (seen.At(x, y) != 0x646464) {
                continue;
            }
            if (previous >= 0 && (cellSize == 0 || x - previous < cellSize)) {
                cellSize = x - previous;
            }
            previous = x;
        }
    }
    EXPECT_GE(cellSize, 12) << "fewer than two repeats were taken";
    EXPECT_LE(cellSize, 40);

    RunCommand("xdotool key --window " + window + " Escape");
    EXPECT_EQ(workbench.WaitForExit(), 0) << RunCommand("cat " + TempFile("stderr.txt"));
}

TEST_F(WorkbenchDesktop, FileDraggedOntoTheWindowBecomesTheMap) {
    // 8 x 6 cells, 100 pixels each: trees in column 2, water in row 4.
    const std::string map = TempFile("dropped.map");
    std::ofstream(map) << "type octile\nheight 6\nwidth 8\nmap\n"
                          "..T.....\n..T.....\n..T.....\n........\n.WWWWWW.\n........\n";
    Workbench workbench(TempFile("stderr.txt"));
    const std::string window = workbench.FindWindow();
    ASSERT_FALSE(window.empty());
    Settle();
    ASSERT_TRUE(DropFileOnWindow(window, map)) << "the window took no part in the drag";
    Settle();
    Do(window, "mousemove --window " + window + " 750 550");
    const std::string shot = TempFile("dropped.png");
    RunCommand("import -window " + window + " " + shot);
    Picture seen = Read(shot);
    ASSERT_EQ(seen.width, 800u);
    EXPECT_EQ(seen.At(250, 250), 0x2E7D32u); // a tree cell
    EXPECT_EQ(seen.At(350, 450), 0x2850BEu); // a water cell
    EXPECT_EQ(seen.At(650, 250), 0u);        // free ground
    EXPECT_EQ(RunCommand("cat " + TempFile("stderr.txt")), "");

    // Down resamples the picture at the new cell size (99): the map stays.
    Do(window, "key --window " + window + " Down");
    RunCommand("import -window " + window + " " + shot);
    seen = Read(shot);
    EXPECT_EQ(seen.At(250, 250), 0x2E7D32u);

    RunCommand("xdotool key --window " + window + " Escape");
    EXPECT_EQ(workbench.WaitForExit(), 0) << RunCommand("cat " + TempFile("stderr.txt"));
}

TEST_F(WorkbenchDesktop, OnlyTheFirstFileOfADropIsOpened) {
    // The first: 8 x 6 cells, a tree at column 2; the second cannot be read.
    const std::string map = TempFile("first.map");
    std::ofstream(map) << "type octile\nheight 6\nwidth 8\nmap\n"
                          "..T.....\n........\n........\n........\n........\n........\n";
    const std::string broken = TempFile("second.map");
    std::ofstream(broken) << "type octile\n";
    Workbench workbench(TempFile("stderr.txt"));
    const std::string window = workbench.FindWindow();
    ASSERT_FALSE(window.empty());
    Settle();
    ASSERT_TRUE(DropFilesOnWindow(window, {map, broken, broken}));
    Settle();
    const std::string shot = TempFile("first.png");
    RunCommand("import -window " + window + " " + shot);
    EXPECT_EQ(Read(shot).At(250, 50), 0x2E7D32u); // the first file's tree
    EXPECT_EQ(RunCommand("cat " + TempFile("stderr.txt")), "");
    RunCommand("xdotool key --window " + window + " Escape");
    EXPECT_EQ(workbench.WaitForExit(), 0) << RunCommand("cat " + TempFile("stderr.txt"));
}

TEST_F(WorkbenchDesktop, ADragSourceThatVanishesMidDragChangesNothing) {
    const std::string map = TempFile("after.map");
    std::ofstream(map) << "type octile\nheight 6\nwidth 8\nmap\n"
                          "..T.....\n........\n........\n........\n........\n........\n";
    Workbench workbench(TempFile("stderr.txt"));
    const std::string window = workbench.FindWindow();
    ASSERT_FALSE(window.empty());
    Settle();
    VanishMidDrag(window);
    Settle();
    ASSERT_TRUE(workbench.Running()) << RunCommand("cat " + TempFile("stderr.txt"));
    // The next drag works as ever, and Esc ends the program at once.
    EXPECT_TRUE(DropFileOnWindow(window, map));
    Settle();
    const std::string shot = TempFile("after.png");
    RunCommand("import -window " + window + " " + shot);
    EXPECT_EQ(Read(shot).At(250, 50), 0x2E7D32u);
    RunCommand("xdotool key --window " + window + " Escape");
    EXPECT_EQ(workbench.WaitForExit(), 0) << RunCommand("cat " + TempFile("stderr.txt"));
}

TEST_F(WorkbenchDesktop, EscEndsWithZeroWhenTheEnvironmentNamesNoSessionBus) {
    Workbench workbench(TempFile("stderr.txt"), true);
    const std::string window = workbench.FindWindow();
    ASSERT_FALSE(window.empty());
    Settle();
    RunCommand("xdotool key --window " + window + " Escape");
    EXPECT_EQ(workbench.WaitForExit(), 0) << RunCommand("cat " + TempFile("stderr.txt"));
}

TEST_F(WorkbenchDesktop, OpensTheMapOnItsCommandLineAndRestsWhileIdle) {
    // 8 x 6 cells, 100 pixels each: trees in column 2, water in row 4.
    const std::string map = TempFile("command line.map");
    std::ofstream(map) << "type octile\nheight 6\nwidth 8\nmap\n"
                          "..T.....\n..T.....\n..T.....\n........\n.WWWWWW.\n........\n";
    Workbench workbench(TempFile("stderr.txt"), false, {map});
    const std::string window = workbench.FindWindow();
    ASSERT_FALSE(window.empty());
    Settle();
    const std::string shot = TempFile("command_line.png");
    RunCommand("import -window " + window + " " + shot);
    Picture seen = Read(shot);
    ASSERT_EQ(seen.width, 800u);
    EXPECT_EQ(seen.At(250, 250), 0x2E7D32u); // a tree cell
    EXPECT_EQ(seen.At(350, 450), 0x2850BEu); // a water cell

    // Nothing changes for five seconds: the loop still searches and draws
    // every frame, but each present waits for the display's refresh.
    const double before = workbench.CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(5s);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cores = (workbench.CpuSeconds() - before) / seconds;
    RecordProperty("idle_cores", std::to_string(cores));
    std::printf("idle window: %.3f of a core\n", cores);
    // Generous, for a shared machine and a sanitizer build; unpaced it is
    // several times this.
    EXPECT_LT(cores, 0.25);

    RunCommand("xdotool key --window " + window + " Escape");
    EXPECT_EQ(workbench.WaitForExit(), 0) << RunCommand("cat " + TempFile("stderr.txt"));
}

TEST(WorkbenchCommandLine, HelpVersionAndUsageErrorsNeedNoDisplay) {
    struct Case {
        const char* args;
        int exitCode;
        const char* out; // the start of standard output
        const char* err; // a part of standard error's one line
    };
    const Case cases[] = {
        {"--help", 0, "usage: brassel-windowed [--fullscreen] [--cell N] [--unpaced] [MAP]\n", ""},
        {"--version", 0, "brassel-windowed ", ""},
        {"--bogus", 2, "", "brassel-windowed: unknown option '--bogus'"},
        {"--cell 0 map.map", 2, "", "brassel-windowed: --cell takes a whole number from 1 to 800"},
        {"a.map b.map", 2, "", "one map at most"},
    };
    const std::string out = testing::TempDir() + "brassel_command_line_out.txt";
    const std::string err = testing::TempDir() + "brassel_command_line_err.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u "
                                                "SDL_VIDEODRIVER ") +
                                    BRASSEL_WORKBENCH + " " + c.args + " >" + out + " 2>" + err;
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
        const std::string said = RunCommand("cat " + out);
        const std::string complained = RunCommand("cat " + err);
        EXPECT_EQ(said.rfind(c.out, 0), 0u) << said;
        if (c.exitCode == 0) {
            EXPECT_EQ(complained, "");
        } else {
            EXPECT_NE(complained.find(c.err), std::string::npos) << complained;
            EXPECT_EQ(std::count(complained.begin(), complained.end(), '\n'), 1) << complained;
        }
    }
}

TEST(WorkbenchWithoutDisplay, SaysSoInOneLineAndExitsNonZero) {
    std::string command = std::string("cd " BRASSEL_SOURCE_DIR " && env -u DISPLAY -u "
                                      "WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") +
                          BRASSEL_WORKBENCH + " 2>&1; echo \"exit=$?\"";
    std::string said = RunCommand(command);
    EXPECT_NE(said.find("no display"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said; // the line and the exit code
    EXPECT_EQ(said.find("exit=0"), std::string::npos) << said;
}
