#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/map_editor.h"
#include "app/map_file.h"
#include "app/map_save.h"
#include "app/shell.h"
#include "globals/platform_objects.h"
#include "globals/settings.h"
#include "platform/gdi.h"
#include "platform/presenter.h"
#include "render/map_edit.h"
#include "render/map_picture.h"
#include "render/render.h"
#include "render/workbench_search.h"
#include "tests/app/headless_shell.h"
#include "tests/fixtures/bitmap_files.h"

namespace {

class NoPresenter : public Presenter {
  public:
    void Show(const void*, UINT, UINT, UINT) override {}
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The shell set up as start-up does it, headless, on a map made for the
// test: an open field of 800 x 600 black pixels with one grey block at its
// top-left cell (a wall the map itself has), at cell size 10.
class Editor : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartHeadlessShell(&presenter));
        Open(FieldMap());
    }
    void TearDown() override {
        StopHeadlessShell();
        ReleaseHeldImage();
    }

    std::string FieldMap() {
        const std::string path = folder.File("field.bmp");
        if (!std::filesystem::exists(path)) {
            WriteBitmap24(path, 800, 600,
                          [](int x, int y) { return x < 10 && y < 10 ? 0x808080u : 0u; });
        }
        return path;
    }

    // Opened as a dropped file is: a grid map at its own cell size.
    void Open(const std::string& path) { ASSERT_TRUE(OpenMapFile(path)); }

    // A message as the main loop takes it: through the queue, so Shift and
    // Ctrl are down or up as the messages before it left them. What waits
    // before it (the quit message of the last test's window) goes first.
    void Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        PushScriptedMessage(message, wParam, lParam);
        MSG taken{};
        while (PeekMessageA(&taken, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&taken);
        }
    }
    void Key(WPARAM key) { Send(WM_KEYDOWN, key, 1); }
    void ModifiedKey(WPARAM modifier, WPARAM key) {
        Send(WM_KEYDOWN, modifier, 1);
        Key(key);
        Send(WM_KEYUP, modifier, 0xC0000001);
    }

    // A drag of a button from one pixel to the other, through its middle.
    void Drag(WPARAM button, POINT from, POINT to) {
        const bool left = button == MK_LBUTTON;
        Send(WM_MOUSEMOVE, 0, MAKELPARAM(from.x, from.y));
        Send(left ? WM_LBUTTONDOWN : WM_MBUTTONDOWN, button, MAKELPARAM(from.x, from.y));
        Send(WM_MOUSEMOVE, button, MAKELPARAM((from.x + to.x) / 2, (from.y + to.y) / 2));
        Send(WM_MOUSEMOVE, button, MAKELPARAM(to.x, to.y));
        Send(left ? WM_LBUTTONUP : WM_MBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    }

    static std::vector<bool> Grid() {
        std::vector<bool> blocked;
        for (uint32_t x = 0; x < Search.RegionColumns(); x++) {
            for (uint32_t y = 0; y < Search.RegionRows(); y++) {
                blocked.push_back(Search.IsBlocked(x, y));
            }
        }
        return blocked;
    }
    static std::vector<COLORREF> Picture() {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 600; y++) {
            for (int x = 0; x < 800; x++) {
                pixels.push_back(GetPixel(Search.MapDC, x, y));
            }
        }
        return pixels;
    }

    NoPresenter presenter;
    TempFolder folder;
};

} // namespace

TEST_F(Editor, AWallAcrossThePathTurnsTheSearchAsAReloadedPictureWould) {
    FindPathWithSettings(10, 30, 70, 30);
    ASSERT_EQ(Search.Outcome, SearchOutcome::FOUND);
    const uint32_t straightCost = uint32_t(Search.Result.cost);

    Key('E');
    EXPECT_TRUE(Editing());
    Drag(MK_LBUTTON, {405, 55}, {405, 555});
    // Every cell of the line is a wall, in the wall colour, and nothing else.
    for (uint32_t y = 5; y <= 55; y++) {
        SCOPED_TRACE(y);
        EXPECT_TRUE(Search.IsBlocked(40, y));
        EXPECT_FALSE(Search.IsBlocked(39, y));
        EXPECT_EQ(GetPixel(Search.MapDC, 409, int(y * 10 + 9)), WALL_COLOUR);
    }
    EXPECT_FALSE(Search.IsBlocked(40, 4));
    EXPECT_FALSE(Search.IsBlocked(40, 56));

    // The search goes round an end of the wall.
    FindPathWithSettings(10, 30, 70, 30);
    ASSERT_EQ(Search.Outcome, SearchOutcome::FOUND);
    EXPECT_GT(Search.Result.cost, straightCost);
    bool roundAnEnd = false;
    for (uint32_t i = 0; !EndsList(Search.PathPoints, i); i++) {
        const PathPoint& point = Search.PathPoints[i];
        EXPECT_FALSE(point.x == 40 && point.y >= 5 && point.y <= 55);
        roundAnEnd = roundAnEnd || (point.x == 40 && (point.y < 5 || point.y > 55));
    }
    EXPECT_TRUE(roundAnEnd);

    // A reload at another cell size and back reads the edited picture.
    const std::vector<bool> edited = Grid();
    ReloadMap(MapChange::CELL_SIZE_UP);
    EXPECT_TRUE(Search.IsBlocked(407 / 11, 300 / 11));
    ReloadMap(MapChange::CELL_SIZE_DOWN);
    EXPECT_EQ(Grid(), edited);
}

TEST_F(Editor, ShiftOrTheMiddleButtonErasesAndTheMapsOwnWallsToo) {
    struct Case {
        const char* what;
        WPARAM button;
        bool shift;
    };
    const Case cases[] = {{"Shift and the left button", MK_LBUTTON, true},
                          {"the middle button", MK_MBUTTON, false}};
    Key('E');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Drag(MK_LBUTTON, {205, 105}, {505, 105});
        ASSERT_TRUE(Search.IsBlocked(30, 10));
        if (c.shift) {
            Send(WM_KEYDOWN, VK_SHIFT, 1);
        }
        Drag(c.button, {305, 105}, {405, 105});
        if (c.shift) {
            Send(WM_KEYUP, VK_SHIFT, 0xC0000001);
        }
        for (uint32_t x = 30; x <= 40; x++) {
            EXPECT_FALSE(Search.IsBlocked(x, 10)) << x;
            EXPECT_EQ(GetPixel(Search.MapDC, int(x * 10 + 3), 103), 0u) << x;
        }
        EXPECT_TRUE(Search.IsBlocked(29, 10));
        EXPECT_TRUE(Search.IsBlocked(41, 10));
    }
    // The map's own wall at the top-left cell goes the same way.
    Send(WM_KEYDOWN, VK_SHIFT, 1);
    Drag(MK_LBUTTON, {5, 5}, {5, 5});
    Send(WM_KEYUP, VK_SHIFT, 0xC0000001);
    EXPECT_FALSE(Search.IsBlocked(0, 0));
}

TEST_F(Editor, WithEditModeOffTheButtonsChangeNothing) {
    const std::vector<bool> grid = Grid();
    Drag(MK_LBUTTON, {205, 105}, {505, 305});
    Drag(MK_MBUTTON, {5, 5}, {5, 5});
    ModifiedKey(VK_CONTROL, 'S');
    EXPECT_EQ(Grid(), grid);
    EXPECT_FALSE(std::filesystem::exists(folder.File("field-edited.png")));
    // Out of edit mode again, the same.
    Key('E');
    Key('E');
    Drag(MK_LBUTTON, {205, 105}, {505, 305});
    EXPECT_EQ(Grid(), grid);
}

TEST_F(Editor, CtrlZUndoesEveryStrokeOfMoreThanAHundredInReverse) {
    const std::vector<bool> grid = Grid();
    const std::vector<COLORREF> picture = Picture();
    Key('E');
    // Strokes that cross each other: one undone out of order would leave
    // the crossing wrong.
    constexpr int STROKES = 120;
    for (int i = 0; i < STROKES; i++) {
        const int x = 15 + (i % 60) * 13;
        if (i % 2 == 0) {
            Drag(MK_LBUTTON, {x, 15}, {x, 585});
        } else {
            Drag(MK_MBUTTON, {x - 20, 300}, {x + 20, 300});
        }
    }
    EXPECT_EQ(UndoableStrokes(), size_t(STROKES));
    for (int i = 0; i < STROKES; i++) {
        ModifiedKey(VK_CONTROL, 'Z');
    }
    EXPECT_EQ(UndoableStrokes(), 0u);
    EXPECT_EQ(Grid(), grid);
    EXPECT_EQ(Picture(), picture);
    // With nothing left, one more undo changes nothing.
    ModifiedKey(VK_CONTROL, 'Z');
    EXPECT_EQ(Grid(), grid);
}

TEST_F(Editor, ASavedMapOpenedAgainGivesTheSameGridAndNothingIsOverwritten) {
    // A grid map file of 100 x 75 cells is drawn at 8 pixels a cell and
    // saved as a grid map file; a picture is saved as a PNG.
    std::string rows;
    for (int y = 0; y < 75; y++) {
        for (int x = 0; x < 100; x++) {
            rows += x == 50 && y < 40 ? 'T' : '.';
        }
        rows += '\n';
    }
    WriteBytes(folder.File("cells.map"), "type octile\nheight 75\nwidth 100\nmap\n" + rows);
    struct Case {
        std::string map;
        uint32_t cellSize;
        std::string saved;
        std::string savedAgain;
    };
    const Case cases[] = {
        {FieldMap(), 10, folder.File("field-edited.png"), folder.File("field-edited-2.png")},
        {folder.File("cells.map"), 8, folder.File("cells-edited.map"),
         folder.File("cells-edited-2.map")},
    };
    Key('E');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        CellSize = c.cellSize;
        Open(c.map);
        ASSERT_EQ(CellSize, c.cellSize);
        const std::string original = ReadFile(c.map);
        Drag(MK_LBUTTON, {100, 100}, {700, 500});
        Send(WM_KEYDOWN, VK_SHIFT, 1);
        Drag(MK_LBUTTON, {404, 100}, {404, 500});
        Send(WM_KEYUP, VK_SHIFT, 0xC0000001);
        const std::vector<bool> edited = Grid();

        ModifiedKey(VK_CONTROL, 'S');
        ASSERT_TRUE(std::filesystem::exists(c.saved));
        ModifiedKey(VK_CONTROL, 'S');
        ASSERT_TRUE(std::filesystem::exists(c.savedAgain));
        EXPECT_EQ(ReadFile(c.saved), ReadFile(c.savedAgain));
        EXPECT_EQ(ReadFile(c.map), original);

        Open(c.saved);
        EXPECT_EQ(CellSize, c.cellSize);
        EXPECT_EQ(Grid(), edited);
    }
}

TEST(EditedMapName, NumbersOnBesideTheOpenedMap) {
    struct Case {
        const char* opened;
        std::vector<std::string> taken;
        const char* expected;
    };
    const Case cases[] = {
        {"images/hittest0.bmp", {}, "images/hittest0-edited.png"},
        {"images/hittest0.bmp", {"images/hittest0-edited.png"}, "images/hittest0-edited-2.png"},
        {"/maps/a.b.png",
         {"/maps/a.b-edited.png", "/maps/a.b-edited-2.png"},
         "/maps/a.b-edited-3.png"},
        {"plain", {}, "plain-edited.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opened);
        const auto taken = [&](const std::string& name) {
            return std::find(c.taken.begin(), c.taken.end(), name) != c.taken.end();
        };
        EXPECT_EQ(EditedMapName(c.opened, ".png", taken), c.expected);
    }
}
