// The workbench telling what happened: the figures panel on I, the marks and
// the dimmed path of a failed search, the notices in the window, the status
// line, and the map and cell size given on the command line.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "app/shell.h"
#include "globals/platform_objects.h"
#include "globals/settings.h"
#include "platform/launch_options.h"
#include "platform/perf_counter.h"
#include "platform/presenter.h"
#include "platform/status_line.h"
#include "render/info_panel.h"
#include "render/map_picture.h"
#include "render/notice.h"
#include "render/render.h"
#include "render/search_figures.h"
#include "render/workbench_search.h"
#include "tests/app/headless_shell.h"
#include "tests/fixtures/bitmap_files.h"
#include "tests/render/render_fixture.h"

namespace {

constexpr uint32_t WAYPOINT = 0x00FF00;
constexpr uint32_t DIM_WAYPOINT = 0x005500;
constexpr uint32_t START_MARK = 0x00E0FF;
constexpr uint32_t GOAL_MARK = 0xFF40FF;
constexpr uint32_t NOTICE_TEXT = 0xFFD080; // also the failure's label

class NoPresenter : public Presenter {
  public:
    void Show(const void*, UINT, UINT, UINT) override {}
};

size_t Count(const std::vector<uint32_t>& pixels, uint32_t colour) {
    return static_cast<size_t>(std::count(pixels.begin(), pixels.end(), colour));
}

// Pixels of a colour away from the start (400, 300) and the goal (600, 450),
// whose marks and letters may cover a few of the path's pixels.
size_t CountAwayFromTheMarks(const std::vector<uint32_t>& pixels, uint32_t colour) {
    auto nearMark = [](int x, int y, int markX, int markY) {
        return x >= markX - 6 && x <= markX + 20 && y >= markY - 12 && y <= markY + 6;
    };
    size_t count = 0;
    for (int y = 0; y < 600; y++) {
        for (int x = 0; x < 800; x++) {
            const bool covered = nearMark(x, y, 400, 300) || nearMark(x, y, 600, 450);
            count += !covered && PixelAt(pixels, x, y) == colour;
        }
    }
    return count;
}

bool InDesignedTimeDigits(int x, int y) {
    return y < 18 && x >= 50 && x < 128;
}

// Pixels that differ inside the rectangle, the designed panel's time digits
// left out.
size_t Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int left, int top,
                 int right, int bottom) {
    size_t differing = 0;
    for (int y = top; y < bottom; y++) {
        for (int x = left; x < right; x++) {
            differing += !InDesignedTimeDigits(x, y) && PixelAt(a, x, y) != PixelAt(b, x, y);
        }
    }
    return differing;
}

// The shell set up as start-up does it, headless, on the first map, with a
// path found from (400, 300) to (600, 450) and its waypoints shown.
class FiguresShell : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartHeadlessShell(&presenter));
        LoadStartupMap();
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        CounterFrequency = frequency.QuadPart;
        Mouse(400, 300);
        WndProc(MainWindow, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(400, 300));
        Mouse(600, 450);
        Key(VK_F3);
    }
    void TearDown() override {
        ShowInfoPanel = SWITCH_OFF;
        ShowNotice("", 0);
        StopHeadlessShell();
    }

    void Key(WPARAM key) { WndProc(MainWindow, WM_KEYDOWN, key, 0); }
    void Mouse(WORD x, WORD y) { WndProc(MainWindow, WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }
    void Drop(const std::string& fileName) {
        WndProc(MainWindow, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeFileDrop(fileName.c_str())),
                0);
    }
    static std::vector<uint32_t> Frame() {
        Render();
        return ReadBackBuffer();
    }

    NoPresenter presenter;
};

} // namespace

TEST_F(FiguresShell, IShowsTheFiguresBesideTheDesignedPanelAndOffTheFrameIsAsDesigned) {
    EXPECT_EQ(ShowInfoPanel, SWITCH_OFF);
    const std::vector<uint32_t> designed = Frame();
    EXPECT_EQ(Count(designed, START_MARK) + Count(designed, GOAL_MARK), 0u);

    Key('I');
    const std::vector<uint32_t> figures = Frame();
    EXPECT_EQ(WorkbenchFigures().status, FigureStatus::FOUND);
    // The designed panel, its edges and the screen's left edge are untouched.
    EXPECT_EQ(Differing(designed, figures, 0, 0, 131, 156), 0u);
    // The figures panel at the top right, nothing of it at the bottom.
    EXPECT_GT(Differing(designed, figures, 650, 0, 800, 170), 500u);
    EXPECT_EQ(Differing(designed, figures, 650, 430, 800, 600), 0u);
    // Start and goal marked, the path still found and drawn as designed.
    EXPECT_GT(Count(figures, START_MARK), 30u);
    EXPECT_GT(Count(figures, GOAL_MARK), 30u);
    EXPECT_EQ(PixelAt(figures, 400 - 5, 300), START_MARK);
    EXPECT_EQ(PixelAt(figures, 600 + 5, 450), GOAL_MARK);
    EXPECT_EQ(CountAwayFromTheMarks(figures, WAYPOINT), CountAwayFromTheMarks(designed, WAYPOINT));

    Key('I');
    EXPECT_EQ(ShowInfoPanel, SWITCH_OFF);
    EXPECT_EQ(Differing(designed, Frame(), 0, 0, 800, 600), 0u);

    // With the goal at the top right the panel moves to the bottom right,
    // leaving only the goal's mark up there.
    Mouse(740, 80);
    const std::vector<uint32_t> designedThere = Frame();
    Key('I');
    const std::vector<uint32_t> moved = Frame();
    EXPECT_LT(Differing(designedThere, moved, 650, 0, 800, 170), 150u);
    EXPECT_GT(Differing(designedThere, moved, 650, 430, 800, 600), 500u);
    EXPECT_EQ(PixelAt(moved, 740 + 5, 80), GOAL_MARK);
}

TEST_F(FiguresShell, AFailedSearchDimsTheKeptPathAndSaysHowItEnded) {
    const std::vector<uint32_t> found = Frame();
    // The goal inside the purple circle at the top: the search is refused and
    // the last path stays, drawn in full as designed while I is off.
    Mouse(400, 115);
    const std::vector<uint32_t> designed = Frame();
    ASSERT_EQ(WorkbenchFigures().status, FigureStatus::BLOCKED);
    EXPECT_GT(Count(designed, WAYPOINT), 50u);
    EXPECT_EQ(Count(designed, WAYPOINT), Count(found, WAYPOINT));

    Key('I');
    const std::vector<uint32_t> figures = Frame();
    EXPECT_EQ(Count(figures, WAYPOINT), 0u);
    EXPECT_EQ(CountAwayFromTheMarks(figures, DIM_WAYPOINT),
              CountAwayFromTheMarks(designed, WAYPOINT));
    // "blocked" in a label beside the kept path's goal end, (600, 450).
    size_t label = 0;
    for (int y = 440; y < 490; y++) {
        for (int x = 600; x < 700; x++) {
            label += PixelAt(figures, x, y) == NOTICE_TEXT;
        }
    }
    EXPECT_GT(label, 40u);

    // Found again: the path is bright again.
    Mouse(600, 450);
    EXPECT_EQ(CountAwayFromTheMarks(Frame(), WAYPOINT), CountAwayFromTheMarks(found, WAYPOINT));
}

TEST_F(FiguresShell, NoticesShowInTheWindowForAFewSeconds) {
    TempFolder folder;
    WriteBytes(folder.File("notes.map"), "type octile\nheight 2\n");
    std::string wide = "type octile\nheight 700\nwidth 1000\nmap\n";
    for (int y = 0; y < 700; y++) {
        wide += std::string(1000, '.') + "\n";
    }
    WriteBytes(folder.File("wide.map"), wide);
    auto noticePixels = [](const std::vector<uint32_t>& pixels) {
        size_t count = 0;
        for (int y = 560; y < 600; y++) {
            for (int x = 0; x < 800; x++) {
                count += PixelAt(pixels, x, y) == NOTICE_TEXT;
            }
        }
        return count;
    };
    EXPECT_EQ(noticePixels(Frame()), 0u);

    testing::internal::CaptureStderr();
    Drop(folder.File("notes.map"));
    Drop(folder.File("wide.map"));
    Drop(folder.File("notes.map"));
    testing::internal::GetCapturedStderr();
    // The window names the file without its folder; the newest notice shows.
    EXPECT_EQ(CurrentNotice().rfind("cannot open map notes.map: ", 0), 0u) << CurrentNotice();
    EXPECT_GT(noticePixels(Frame()), 100u);
    Drop(folder.File("wide.map"));
    EXPECT_EQ(CurrentNotice(), "wide.map is 1000 x 700 cells; shown: the top-left 800 x 600");

    // Gone once its time is up.
    ShowNotice("a short one", 0.05);
    EXPECT_EQ(CurrentNotice(), "a short one");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(CurrentNotice(), "");
    EXPECT_EQ(noticePixels(Frame()), 0u);
}

namespace {

// Closes the window once the first frame is presented.
class ClosingPresenter : public Presenter {
  public:
    void Show(const void*, UINT, UINT, UINT) override {
        if (!closing) {
            closing = true;
            PostMessageA(MainWindow, WM_CLOSE, 0, 0);
        }
    }
    bool closing = false;
};

} // namespace

TEST(CommandLine, OpensItsMapAtItsCellSizeAndFallsBackOnAMapThatCannotBeOpened) {
    TempFolder folder;
    // 4 x 3 cells of 200 pixels.
    const std::string grid = folder.File("rooms.map");
    WriteBytes(grid, "type octile\nheight 3\nwidth 4\nmap\n....\n.T..\n....\n");
    const std::string broken = folder.File("broken.map");
    WriteBytes(broken, "type octile\n");
    struct Case {
        LaunchOptions options;
        std::string map;
        uint32_t cellSize;
        BOOL windowed;
        std::string notice;
    };
    const Case cases[] = {
        {{}, "images/hittest0.bmp", 10, TRUE, ""},
        {{grid, 0, false, false}, grid, 200, TRUE, ""},
        {{grid, 25, false, false}, grid, 25, TRUE, ""},
        {{"", 20, false, false}, "images/hittest0.bmp", 20, TRUE, ""},
        {{"", 0, true, false}, "images/hittest0.bmp", 10, FALSE, ""},
        {{broken, 0, false, false},
         "images/hittest0.bmp",
         10,
         TRUE,
         "cannot open map broken.map: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.mapFile + " cell " + std::to_string(c.options.cellSize));
        // As a new process starts: the settings and the first map as built.
        AppRunning = true;
        CellSize = 10;
        SetFirstMapFile("");
        ShowNotice("", 0);
        SetLaunchOptions(c.options);
        ClosingPresenter presenter;
        SetFallbackPresenter(&presenter);
        std::string commandLine;
        testing::internal::CaptureStderr();
        EXPECT_EQ(WinMain(GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOWDEFAULT),
                  0);
        const std::string said = testing::internal::GetCapturedStderr();
        SetFallbackPresenter(nullptr);
        EXPECT_EQ(MapFileName, c.map);
        EXPECT_EQ(CellSize, c.cellSize);
        EXPECT_EQ(PresentParams.Windowed, c.windowed);
        EXPECT_EQ(CurrentNotice().rfind(c.notice, 0), 0u) << CurrentNotice();
        EXPECT_EQ(said.empty(), c.notice.empty()) << said;
        // The frame's figures went to the status line.
        const std::string name = std::filesystem::path(c.map).filename().string();
        EXPECT_EQ(GetStatusLine().rfind(
                      "Map: " + name + " | Cell: " + std::to_string(c.cellSize) + " px | ", 0),
                  0u)
            << GetStatusLine();
    }
    SetLaunchOptions({});
    CellSize = 10;
    ShowNotice("", 0);
}
