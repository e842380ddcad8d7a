#include "app/map_editor.h"

#include <cstdlib>
#include <deque>
#include <vector>

#include "app/map_save.h"
#include "app/replay.h"
#include "globals/settings.h"
#include "platform/gdi.h"
#include "render/map_edit.h"
#include "render/workbench_search.h"

namespace {

// One drag of a button: the edits it made, in order.
struct Stroke {
    std::vector<PixelPatch> edits;
};

struct Editor {
    bool on = false;
    // The stroke under way, and what it does.
    bool stroking = false;
    bool erasing = false;
    WPARAM button = 0;
    int lastX = 0;
    int lastY = 0;
    Stroke stroke;
    std::deque<Stroke> history;
    // An edited picture is held under the map's name.
    bool pictureHeld = false;
};
Editor Edit;

bool IsAutoRepeat(LPARAM lParam) {
    return (lParam & (LPARAM{1} << 30)) != 0;
}

// The cell under a client position at the current cell size.
void CellAt(LPARAM lParam, int& x, int& y) {
    x = int(LOWORD(static_cast<uintptr_t>(lParam)) / CellSize);
    y = int(HIWORD(static_cast<uintptr_t>(lParam)) / CellSize);
}

void EditCell(int x, int y) {
    PixelPatch patch;
    if (x >= 0 && y >= 0 && EditMapCell(uint32_t(x), uint32_t(y), !Edit.erasing, patch)) {
        Edit.stroke.edits.push_back(std::move(patch));
    }
}

// Every cell on the straight line between two cells, so a quick drag, whose
// moves arrive far apart, leaves no gaps.
void EditLine(int x0, int y0, int x1, int y1) {
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        EditCell(x0, y0);
        if (x0 == x1 && y0 == y1) {
            break;
        }
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

// A reload of the map's name (a new cell size) gives the edited picture.
void KeepEditedPicture() {
    if (Search.MapBitmap != nullptr) {
        Edit.pictureHeld = HoldEditedImage(MapFileName.c_str(), Search.MapBitmap) != FALSE;
    }
}

void EndStroke() {
    if (!Edit.stroking) {
        return;
    }
    Edit.stroking = false;
    if (Edit.stroke.edits.empty()) {
        return;
    }
    Edit.history.push_back(std::move(Edit.stroke));
    if (Edit.history.size() > UNDO_STROKES) {
        Edit.history.pop_front();
    }
    KeepEditedPicture();
}

void BeginStroke(WPARAM button, bool erasing, LPARAM lParam) {
    // Painting changes the grid the replay shows: back to the live search.
    EndReplay();
    // A second button while the first is held starts a stroke of its own.
    EndStroke();
    Edit.stroking = true;
    Edit.erasing = erasing;
    Edit.button = button;
    Edit.stroke = Stroke{};
    CellAt(lParam, Edit.lastX, Edit.lastY);
    EditCell(Edit.lastX, Edit.lastY);
}

void Undo() {
    EndStroke();
    if (Edit.history.empty()) {
        return;
    }
    EndReplay();
    // Later edits of a stroke may have covered earlier ones: back in reverse.
    const Stroke& last = Edit.history.back();
    for (auto edit = last.edits.rbegin(); edit != last.edits.rend(); ++edit) {
        RestorePixels(*edit);
    }
    Edit.history.pop_back();
    KeepEditedPicture();
}

bool EditorKey(WPARAM key, LPARAM lParam) {
    const bool control = GetKeyState(int(VK_CONTROL)) < 0;
    if (key == 'E' && !control) {
        if (!IsAutoRepeat(lParam)) {
            EndStroke();
            Edit.on = !Edit.on;
        }
        return true;
    }
    if (!Edit.on || !control) {
        return false;
    }
    if (key == 'Z') {
        Undo();
        return true;
    }
    if (key == 'S') {
        EndStroke();
        if (!IsAutoRepeat(lParam)) {
            SaveEditedMap();
        }
        return true;
    }
    return false;
}

} // namespace

bool EditorMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
        return EditorKey(wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (Edit.on) {
            BeginStroke(MK_LBUTTON, GetKeyState(int(VK_SHIFT)) < 0, lParam);
        }
        return false;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        if (Edit.on) {
            BeginStroke(MK_MBUTTON, true, lParam);
        }
        return false;
    case WM_MOUSEMOVE:
        if (Edit.stroking) {
            // A release the window never heard (outside it) ends the stroke.
            if ((wParam & Edit.button) == 0) {
                EndStroke();
                return false;
            }
            int x = 0;
            int y = 0;
            CellAt(lParam, x, y);
            EditLine(Edit.lastX, Edit.lastY, x, y);
            Edit.lastX = x;
            Edit.lastY = y;
        }
        return false;
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
        if (Edit.stroking && Edit.button == (message == WM_LBUTTONUP ? MK_LBUTTON : MK_MBUTTON)) {
            EndStroke();
        }
        return false;
    default:
        return false;
    }
}

bool Editing() {
    return Edit.on;
}

size_t UndoableStrokes() {
    return Edit.history.size();
}

void EditorBeforeReload(bool anotherMap) {
    // A stroke under way is kept in the picture the reload reads.
    EndStroke();
    if (anotherMap) {
        ForgetMapEdits();
    }
}

void ForgetMapEdits() {
    Edit.stroking = false;
    Edit.stroke = Stroke{};
    Edit.history.clear();
}

void ResetEditor() {
    ForgetMapEdits();
    // The next run reads the map's file again.
    if (Edit.pictureHeld) {
        ReleaseHeldImage();
    }
    Edit = Editor{};
}
