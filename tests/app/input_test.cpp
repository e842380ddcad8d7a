/*
 * Drives the headless shell as a user would and checks the globals, the grid, the presented frames
 * and stderr afterwards. Key and mouse messages go straight to WndProc, dropped files go through
 * the scripted queue and DispatchMessageA, and the main-loop test runs WinMain itself. The Shell
 * fixture resets CellSize to 10, MapIndex to 0 and HeuristicWeight to 0 and loads the first map
 * before each test. CountingPresenter tells whether an action presented a frame, and GridChecksum
 * tells whether the grid changed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "app/shell.h"
#include "globals/platform_objects.h"
#include "globals/settings.h"
#include "platform/presenter.h"
#include "render/map_picture.h"
#include "render/render.h"
#include "render/workbench_search.h"
#include "search/grid_search.h"
#include "tests/app/headless_shell.h"
#include "tests/fixtures/bitmap_files.h"
#include "tests/fixtures/png_writer.h"
#include "tests/render/render_fixture.h"

namespace {

// Counts presented frames, so a test can tell whether a notice frame was shown.
class CountingPresenter : public Presenter {
  public:
    // Each presented frame adds one; tests zero frames, or note its value, before the action and
    // compare after it.
    void Show(const void*, UINT, UINT, UINT) override { frames++; }
    int frames = 0;
};

// The shell set up as start-up does it, headless, with the first map loaded.
class Shell : public testing::Test {
  protected:
    // ASSERT_NO_FATAL_FAILURE makes a window or device that cannot be made abort SetUp, so no test
    // body runs on a half-built shell.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartHeadlessShell(&presenter));
        LoadStartupMap();
    }
    void TearDown() override { StopHeadlessShell(); }

    // Returns WndProc's result, so a test can compare it with what DefWindowProcA gives for the
    // same message.
    LRESULT Key(WPARAM key) { return WndProc(MainWindow, WM_KEYDOWN, key, 0); }

    // A file dropped on the window, taken from the queue as the main loop takes it.
    void Drop(const std::string& fileName) {
        // The two assertions check that the scripted drop is the next message PeekMessageA
        // removes; dispatching it then reaches the window procedure by the main loop's route.
        PushScriptedMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(MakeFileDrop(fileName.c_str())),
                            0);
        MSG message{};
        ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
        ASSERT_EQ(message.message, UINT{WM_DROPFILES});
        DispatchMessageA(&message);
    }

    // A checksum of the blocked cells of the active region.
    static uint64_t GridChecksum() {
        uint64_t sum = 0;
        // Walks column by column over ActiveColumns × ActiveRows, so the result depends on where
        // each blocked cell is, not just how many there are.
        for (uint32_t x = 0; x < ActiveColumns(CellSize); x++) {
            for (uint32_t y = 0; y < ActiveRows(CellSize); y++) {
                // Only the CELL_BLOCKED bit counts, so other cell flags leave the sum unchanged.
                // Blocked bits b0 then b1 give b0 × 31 + b1, and uint64_t arithmetic wraps rather
                // than failing on large grids.
                sum = sum * 31 + (Search.Cell(x, y) & CELL_BLOCKED);
            }
        }
        return sum;
    }

    CountingPresenter presenter;
};

} // namespace

TEST_F(Shell, SettingsStopAtTheirLimitsAndOnlyArrowsShowTheNotice) {
    struct Case {
        const char* what;
        WPARAM key;
        uint32_t* setting;
        uint32_t before, after;
        bool notice;
    };
    // The shown limits are cell size 1 to 800 and map index 0 to 3. Home takes weight 9 to 10, and
    // End takes weight 1 to 0. Only arrow keys that actually change their setting present a notice
    // frame.
    const Case cases[] = {
        {"Up below the largest cell", VK_UP, &CellSize, 799, 800, true},
        {"Up at the largest cell", VK_UP, &CellSize, 800, 800, false},
        {"Down above 1", VK_DOWN, &CellSize, 2, 1, true},
        {"Down at 1", VK_DOWN, &CellSize, 1, 1, false},
        {"Left at the first map", VK_LEFT, &MapIndex, 0, 0, false},
        {"Right at the last map", VK_RIGHT, &MapIndex, 3, 3, false},
        {"Left from map 2", VK_LEFT, &MapIndex, 2, 1, true},
        {"Home below 10", VK_HOME, &HeuristicWeight, 9, 10, false},
        {"Home at 10", VK_HOME, &HeuristicWeight, 10, 10, false},
        {"End at 0", VK_END, &HeuristicWeight, 0, 0, false},
        {"End above 0", VK_END, &HeuristicWeight, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        *c.setting = c.before;
        presenter.frames = 0;
        // Every key handled here must return what DefWindowProcA returns for the same message.
        EXPECT_EQ(Key(c.key), DefWindowProcA(MainWindow, WM_KEYDOWN, c.key, 0));
        EXPECT_EQ(*c.setting, c.after);
        EXPECT_EQ(presenter.frames, c.notice ? 1 : 0);
        // Each case writes its setting through the pointer, so all three settings are put back
        // before the next case.
        CellSize = 10;
        MapIndex = 0;
        HeuristicWeight = 0;
    }
}

TEST_F(Shell, RightLoadsTheNextThreeMapsAndThenNothing) {
    uint64_t previous = GridChecksum();
    for (uint32_t map = 1; map <= 3; map++) {
        SCOPED_TRACE(map);
        presenter.frames = 0;
        Key(VK_RIGHT);
        EXPECT_EQ(MapIndex, map);
        EXPECT_EQ(MapFileName, "images/hittest" + std::to_string(map) + ".bmp");
        EXPECT_EQ(presenter.frames, 1);
        // Compared with the previous map's checksum, so each of the three loads must change the
        // blocked cells.
        EXPECT_NE(GridChecksum(), previous); // a different map is in the grid
        previous = GridChecksum();
    }
    presenter.frames = 0;
    // At map 3 a further Right changes neither the index nor the file and presents nothing.
    Key(VK_RIGHT);
    EXPECT_EQ(MapIndex, 3u);
    EXPECT_EQ(MapFileName, "images/hittest3.bmp");
    EXPECT_EQ(presenter.frames, 0);
}

TEST_F(Shell, FunctionKeysNegateTheirSwitchF8CyclesAndOtherKeysChangeNothing) {
    struct Case {
        WPARAM key;
        Switch* value;
        Switch startUp;
    };
    const Case cases[] = {
        {VK_F1, &ShowImage, SWITCH_ON},
        {VK_F2, &ShowLines, SWITCH_ON},
        {VK_F3, &ShowWaypoints, SWITCH_OFF},
        {VK_F4, &ShowNodes, SWITCH_OFF},
        {VK_F5, &ShowVisitedNodes, SWITCH_OFF},
        {VK_F6, &UseStraightLineCheck, SWITCH_OFF},
        {VK_F7, &UseAdvancedFiltering, SWITCH_OFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key);
        EXPECT_EQ(*c.value, c.startUp);
        Key(c.key);
        // Each switch's two states are negatives of each other, so one press gives -startUp and a
        // second press restores startUp.
        EXPECT_EQ(*c.value, -c.startUp);
        Key(c.key);
        EXPECT_EQ(*c.value, c.startUp);
    }
    presenter.frames = 0;
    // F8 cycles the algorithm, back to the designed search after five presses.
    for (uint32_t press = 1; press <= ALGORITHM_COUNT; press++) {
        Key(VK_F8);
        // With five algorithms, presses 1 to 4 give indices 1 to 4 and press 5 gives 0 again.
        EXPECT_EQ(AlgorithmIndex, press % ALGORITHM_COUNT);
    }
    for (WPARAM key : {VK_F9, WPARAM('A')}) {
        Key(key);
    }
    for (const Case& c : cases) {
        EXPECT_EQ(*c.value, c.startUp);
    }
    EXPECT_EQ(CellSize, 10u);
    EXPECT_EQ(MapIndex, 0u);
    // presenter.frames was zeroed after the switch loop, so F8, F9 and 'A' must present no frame.
    EXPECT_EQ(presenter.frames, 0);
}

TEST_F(Shell, TheStartIsTheLastMousePositionAndADoubleClickLeavesIt) {
    WndProc(MainWindow, WM_MOUSEMOVE, 0, MAKELPARAM(100, 120));
    EXPECT_EQ(MouseX, 100u);
    EXPECT_EQ(MouseY, 120u);
    // The button message's own position is not used.
    WndProc(MainWindow, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(StartPointX, 100.0f);
    EXPECT_EQ(StartPointY, 120.0f);

    WndProc(MainWindow, WM_MOUSEMOVE, 0, MAKELPARAM(799, 599));
    // A double-click, a release and a left press at (799, 599) update the mouse position but leave
    // the start where it was.
    WndProc(MainWindow, WM_RBUTTONDBLCLK, MK_RBUTTON, MAKELPARAM(799, 599));
    WndProc(MainWindow, WM_RBUTTONUP, 0, MAKELPARAM(799, 599));
    WndProc(MainWindow, WM_LBUTTONDOWN, 0, MAKELPARAM(799, 599));
    EXPECT_EQ(StartPointX, 100.0f);
    EXPECT_EQ(StartPointY, 120.0f);
    EXPECT_EQ(MouseX, 799u);
}

TEST_F(Shell, EscClosesTheWindowAndEndsTheLoop) {
    // Esc returns 0 and only posts WM_CLOSE, so AppRunning stays true until that message is
    // dispatched.
    EXPECT_EQ(Key(VK_ESCAPE), 0);
    EXPECT_TRUE(AppRunning);
    MSG message{};
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_CLOSE);
    DispatchMessageA(&message); // the default handling destroys the window
    // Dispatching the close ends the run, and WM_QUIT follows it in the queue.
    EXPECT_FALSE(AppRunning);
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_QUIT);
    // The window is destroyed by now, so the handle is cleared before TearDown runs
    // StopHeadlessShell.
    MainWindow = nullptr;
}

TEST_F(Shell, NoticeIsDrawnOverTheLastFrame) {
    Render();
    const std::vector<uint32_t> frame = ReadBackBuffer();
    DrawCalculatingFrame();
    const std::vector<uint32_t> notice = ReadBackBuffer();
    int changedOutsidePanel = 0;
    int litBelowNotice = 0;
    int brightInNoticeLine = 0;
    for (int y = 0; y < 600; y++) {
        for (int x = 0; x < 800; x++) {
            // Frames are read back row by row at 800 pixels a row, so (x, y) sits at y × 800 + x.
            size_t i = size_t(y) * 800 + x;
            // Outside the 130 × 155 panel the notice frame must match the last rendered frame
            // pixel for pixel.
            if (x >= 130 || y >= 155) {
                changedOutsidePanel += notice[i] != frame[i];
            } else if (y >= 16) {
                litBelowNotice += notice[i] != 0; // the opaque panel hides the option lines
            } else {
                // Counts pixels whose three channels are all at least 0x80, that is, the bright
                // text of the notice line.
                brightInNoticeLine += (notice[i] & 0x808080) == 0x808080;
            }
        }
    }
    EXPECT_EQ(changedOutsidePanel, 0);
    EXPECT_EQ(litBelowNotice, 0);
    EXPECT_GT(brightInNoticeLine, 20);
}

// Each format through the window's drop message: the notice, the file as
// MapFileName, a grid map's own cell size, the grid read from the new map;
// the map number stays, so Right goes on to the next shipped map.
TEST_F(Shell, DroppedFileOfEveryFormatBecomesTheMap) {
    TempFolder folder;
    // Free ground with one blocked 20 x 20 square at pixels (20..39, 20..39).
    const auto square = [](int x, int y) -> uint32_t {
        // Pixels coloured 0x204060 are meant to be blocked and black pixels free, as the cases
        // below check.
        return x >= 20 && x < 40 && y >= 20 && y < 40 ? 0x204060 : 0;
    };
    WriteBitmap24(folder.File("square.bmp"), 60, 60, square);
    png::Layout layout = png::Picture(60, 60, 8, png::RGBA, {});
    for (int y = 0; y < 60; y++) {
        png::Bytes row;
        for (int x = 0; x < 60; x++) {
            const uint32_t c = square(x, y);
            // R, G and B come from the colour, and alpha is the column x, so alpha varies from 0
            // to 59 across each row.
            row.insert(row.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), uint8_t(x)});
        }
        layout.rows.push_back(row);
    }
    const png::Bytes pngBytes = png::Encode(layout);
    WriteBytes(folder.File("square.png"), std::string(pngBytes.begin(), pngBytes.end()));
    // 4 x 3 cells: 200 pixels a cell, cell (1, 1) a tree.
    WriteBytes(folder.File("trees.map"), "type octile\nheight 3\nwidth 4\nmap\n....\n.T..\n....\n");

    struct Case {
        std::string file;
        uint32_t cellSize; // after the drop
        uint32_t blockedX, blockedY, freeX, freeY;
    };
    // At 10 pixels a cell, bitmap cell (2, 2) covers pixels 20 to 29 inside the square, and cell
    // (4, 2) covers x 40 to 49 outside it. For the PNG, cell (3, 3) covers 30 to 39 and cell (1,
    // 1) covers 10 to 19.
    const Case cases[] = {
        {folder.File("square.bmp"), 10, 2, 2, 4, 2},
        {folder.File("square.png"), 10, 3, 3, 1, 1},
        {folder.File("trees.map"), 200, 1, 1, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CellSize = 10;
        MapIndex = 0;
        const int framesBefore = presenter.frames;
        Drop(c.file);
        EXPECT_EQ(presenter.frames, framesBefore + 1); // the notice
        EXPECT_EQ(MapFileName, c.file);
        EXPECT_EQ(CellSize, c.cellSize);
        EXPECT_NE(Search.Cell(c.blockedX, c.blockedY) & CELL_BLOCKED, 0u);
        EXPECT_EQ(Search.Cell(c.freeX, c.freeY) & CELL_BLOCKED, 0u);
        EXPECT_NE(MapSurface, nullptr);
        // The drop leaves MapIndex at 0, so Right goes to hittest1 whatever was dropped.
        Key(VK_RIGHT);
        EXPECT_EQ(MapFileName, "images/hittest1.bmp");
    }
}

TEST_F(Shell, UnreadableDropLeavesTheMapAndSaysWhyInOneLine) {
    TempFolder folder;
    // The failing inputs are a map header without width or rows, a truncated PNG, a missing file
    // and a directory named like a bitmap.
    WriteBytes(folder.File("notes.map"), "type octile\nheight 2\n");
    WriteBytes(folder.File("photo.png"), "\x89PNG\r\n\x1a\n cut short");
    std::filesystem::create_directories(folder.File("folder.bmp"));
    // Reloading at cell size 12 means a failed drop that reset the size or reloaded at 10 would
    // change the checksum or the size.
    CellSize = 12;
    LoadMap(MapFileName);
    const uint64_t grid = GridChecksum();
    const IDirect3DSurface8* picture = MapSurface;
    for (const std::string& file : {folder.File("notes.map"), folder.File("photo.png"),
                                    folder.File("missing.bmp"), folder.File("folder.bmp")}) {
        SCOPED_TRACE(file);
        const int framesBefore = presenter.frames;
        testing::internal::CaptureStderr();
        Drop(file);
        const std::string said = testing::internal::GetCapturedStderr();
        // A failed drop presents no frame, unlike a good one.
        EXPECT_EQ(presenter.frames, framesBefore);
        EXPECT_EQ(MapFileName, "images/hittest0.bmp");
        EXPECT_EQ(CellSize, 12u);
        EXPECT_EQ(GridChecksum(), grid);
        EXPECT_EQ(MapSurface, picture);
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("cannot open map " + file + ": "), std::string::npos) << said;
        EXPECT_NE(said.find("the current map stays"), std::string::npos) << said;
    }
}

TEST_F(Shell, ADroppedMapStaysWhenItsFileGoes) {
    // 4 x 3 cells of 200 pixels, cell (1, 1) a tree; the name holds a line break.
    TempFolder folder;
    // The line break in the name shows up later as an escaped \n in the error text.
    const std::string file = folder.File("trees\nmap.map");
    WriteBytes(file, "type octile\nheight 3\nwidth 4\nmap\n....\n.T..\n....\n");
    Drop(file);
    ASSERT_EQ(MapFileName, file);
    ASSERT_EQ(CellSize, 200u);
    std::filesystem::remove(file);
    // Down resamples the dropped map at 199 pixels a cell; the file is not read again.
    testing::internal::CaptureStderr();
    Key(VK_DOWN);
    // Nothing on stderr shows the resample at a new cell size worked from the kept map, not from
    // the deleted file.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(CellSize, 199u);
    // At 199 pixels a cell, cell (2, 2) samples pixel (398, 398). In the 200-pixel map that pixel
    // lies in cell (1, 1), the tree. Cell (1, 1) samples (199, 199), which lies in the free cell
    // (0, 0).
    EXPECT_NE(Search.Cell(2, 2) & CELL_BLOCKED, 0u); // samples (398, 398), the tree
    EXPECT_EQ(Search.Cell(1, 1) & CELL_BLOCKED, 0u); // samples (199, 199)
    EXPECT_NE(MapSurface, nullptr);
    // Back on the shipped maps, the dropped one is let go.
    Key(VK_RIGHT);
    EXPECT_EQ(MapFileName, "images/hittest1.bmp");
    testing::internal::CaptureStderr();
    // Loading the removed file directly must fail with a single stderr line.
    Search.LoadMap(file, CellSize);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("trees\\nmap.map: No such file or directory"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

TEST_F(Shell, MapLargerThanTheGridIsCutWithOneLine) {
    TempFolder folder;
    std::string wide = "type octile\nheight 700\nwidth 1000\nmap\n";
    for (int y = 0; y < 700; y++) {
        // Each row's only blocked cell is at column 999, past the 800 columns that are shown.
        wide += std::string(999, '.') + "@\n";
    }
    WriteBytes(folder.File("wide.map"), wide);
    // The tall bitmap is cut to 600 rows, while an 800 × 600 bitmap fits exactly and prints
    // nothing.
    WriteBitmap24(folder.File("tall.bmp"), 30, 610, [](int, int) { return 0u; });
    WriteBitmap24(folder.File("fits.bmp"), 800, 600, [](int, int) { return 0u; });
    struct Case {
        std::string file;
        std::string said;
    };
    const Case cases[] = {
        {folder.File("wide.map"),
         "brassel: wide.map is 1000 x 700 cells; shown: the top-left 800 x 600\n"},
        {folder.File("tall.bmp"),
         "brassel: tall.bmp is 30 x 610 pixels; shown: the top-left 30 x 600\n"},
        {folder.File("fits.bmp"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        testing::internal::CaptureStderr();
        Drop(c.file);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
        EXPECT_EQ(MapFileName, c.file);
    }
    // The two bitmap drops after wide.map keep the cell size that wide.map set.
    EXPECT_EQ(CellSize, 1u); // the grid map's own
}

namespace {

// Records the goal column of every presented frame, and closes the window once
// the script has been worked off.
class RecordingPresenter : public Presenter {
  public:
    void Show(const void*, UINT, UINT, UINT) override {
        // Records the mouse column at each frame. WM_CLOSE is posted only once, after the scripted
        // queue is empty.
        mouseAtFrame.push_back(MouseX);
        if (!closing && PendingScriptedMessages() == 0) {
            closing = true;
            PostMessageA(MainWindow, WM_CLOSE, 0, 0);
        }
    }
    std::vector<uint32_t> mouseAtFrame;
    bool closing = false;
};

} // namespace

TEST(MainLoop, HandlesOneMessagePerFrameAndExitsWithZero) {
    AppRunning = true;
    RecordingPresenter presenter;
    SetFallbackPresenter(&presenter);
    for (WORD x = 10; x <= 50; x += 10) {
        // Five mouse moves at x = 10, 20, 30, 40 and 50 are queued before WinMain starts.
        PushScriptedMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, 20));
    }
    std::string commandLine;
    EXPECT_EQ(WinMain(GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOWDEFAULT), 0);
    SetFallbackPresenter(nullptr);
    // Five frames for five messages, then the frame of the pass that closed the window.
    EXPECT_EQ(presenter.mouseAtFrame, (std::vector<uint32_t>{10, 20, 30, 40, 50, 50}));
    // After WinMain returns, both the device and the overlay font have been cleared to null.
    EXPECT_EQ(D3DDevice, nullptr);
    EXPECT_EQ(OverlayFont, nullptr);
}
