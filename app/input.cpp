// The window procedure: function keys switch layers and search options, the
// arrows change the map and the cell size (reloading the map at once, behind a
// notice), Home and End the heuristic weight, the mouse the goal and, with the
// right button, the start; a file dropped on the window becomes the current
// map. Everything else takes effect with the next frame.

#include <string>

#include "app/map_editor.h"
#include "app/map_file.h"
#include "app/replay.h"
#include "app/shell.h"
#include "globals/platform_objects.h"
#include "globals/settings.h"
#include "platform/gdi.h"
#include "render/info_panel.h"
#include "render/map_picture.h"
#include "render/render.h"
#include "render/text_font.h"
#include "render/workbench_search.h"

void ReloadMap(MapChange change) {
    EditorBeforeReload(change == MapChange::PREVIOUS_MAP || change == MapChange::NEXT_MAP);
    DrawCalculatingFrame();
    switch (change) {
    case MapChange::CELL_SIZE_UP:
        CellSize = CellSize + 1;
        break;
    case MapChange::CELL_SIZE_DOWN:
        CellSize = CellSize - 1;
        break;
    case MapChange::PREVIOUS_MAP:
        MapIndex = MapIndex - 1;
        break;
    case MapChange::NEXT_MAP:
        MapIndex = MapIndex + 1;
        break;
    }
    if (change == MapChange::PREVIOUS_MAP || change == MapChange::NEXT_MAP) {
        // Back to the shipped maps: a dropped map's picture is no longer needed.
        ReleaseHeldImage();
        MapFileName = MAP_FILE_PREFIX;
        MapFileName += std::to_string(MapIndex);
        MapFileName += MAP_FILE_SUFFIX;
    }
    LoadMap(MapFileName);
}

namespace {

void Toggle(Switch& value) {
    value = -value;
}

// Keys, auto-repeats included. Returns true for Esc, whose message is not
// passed on to the default handling.
bool HandleKey(HWND window, WPARAM key) {
    switch (key) {
    case VK_ESCAPE:
        PostMessageA(window, WM_CLOSE, 0, 0);
        return true;
    case VK_F1:
        Toggle(ShowImage);
        break;
    case VK_F2:
        Toggle(ShowLines);
        break;
    case VK_F3:
        Toggle(ShowWaypoints);
        break;
    case VK_F4:
        Toggle(ShowNodes);
        break;
    case VK_F5:
        Toggle(ShowVisitedNodes);
        break;
    case VK_F6:
        Toggle(UseStraightLineCheck);
        break;
    case VK_F7:
        Toggle(UseAdvancedFiltering);
        break;
    case VK_F8:
        AlgorithmIndex = (AlgorithmIndex + 1) % ALGORITHM_COUNT;
        break;
    case 'I':
        Toggle(ShowInfoPanel);
        break;
    case VK_UP:
        if (CellSize < MAX_CELL_SIZE) {
            ReloadMap(MapChange::CELL_SIZE_UP);
        }
        break;
    case VK_DOWN:
        if (CellSize > 1) {
            ReloadMap(MapChange::CELL_SIZE_DOWN);
        }
        break;
    case VK_LEFT:
        if (MapIndex > 0) {
            ReloadMap(MapChange::PREVIOUS_MAP);
        }
        break;
    case VK_RIGHT:
        if (MapIndex < MAX_MAP_INDEX) {
            ReloadMap(MapChange::NEXT_MAP);
        }
        break;
    case VK_HOME:
        if (HeuristicWeight < MAX_HEURISTIC_WEIGHT) {
            HeuristicWeight = HeuristicWeight + 1;
        }
        break;
    case VK_END:
        if (HeuristicWeight > 0) {
            HeuristicWeight = HeuristicWeight - 1;
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace

LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The keys and buttons the workbench adds (map_editor.h, replay.h); none
    // of them means anything to the designed handling below.
    if (EditorMessage(message, wParam, lParam) || ReplayMessage(message, wParam, lParam)) {
        return 0;
    }
    switch (message) {
    case WM_KEYDOWN:
        if (HandleKey(window, wParam)) {
            return 0;
        }
        break;
    case WM_MOUSEMOVE:
        MouseX = LOWORD(static_cast<uintptr_t>(lParam));
        MouseY = HIWORD(static_cast<uintptr_t>(lParam));
        break;
    case WM_RBUTTONDOWN:
        // The start is where the mouse last moved to, not where the button
        // message says it is.
        StartPointX = static_cast<float>(MouseX);
        StartPointY = static_cast<float>(MouseY);
        break;
    case WM_DROPFILES: {
        // The first file of the drop; any others are left alone.
        const auto drop = reinterpret_cast<HDROP>(wParam);
        std::string fileName(DragQueryFileA(drop, 0, nullptr, 0), '\0');
        if (!fileName.empty()) {
            DragQueryFileA(drop, 0, fileName.data(), static_cast<UINT>(fileName.size() + 1));
        }
        if (!fileName.empty()) {
            OpenMapFile(fileName);
        }
        // Finished once the file is loaded or refused: a copy the platform
        // made for the drop goes then (the map's picture is held).
        DragFinish(drop);
        return 0;
    }
    case WM_DESTROY:
        AppRunning = false;
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
