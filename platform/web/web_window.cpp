// Windows in the page: the program's one window is the page's 800 x 600
// canvas. The frame the desktop adds around a client area is taken off again
// as there, so the client area is the canvas.

#include <map>
#include <memory>

#include "platform/internal/message_queues.h"
#include "platform/internal/window_classes.h"
#include "platform/presenter.h"
#include "platform/web/canvas_presenter.h"
#include "platform/web/web_window.h"

namespace {

constexpr int CANVAS_WIDTH = 800;
constexpr int CANVAS_HEIGHT = 600;
constexpr uintptr_t FIRST_WINDOW_HANDLE = 0x10000;

std::map<uintptr_t, std::unique_ptr<WebWindow>>& Windows() {
    static std::map<uintptr_t, std::unique_ptr<WebWindow>> windows;
    return windows;
}

std::string& LastError() {
    static std::string error;
    return error;
}

CanvasPresenter& Canvas() {
    static CanvasPresenter presenter;
    return presenter;
}

} // namespace

void SetWindowSystemError(const std::string& reason) {
    LastError() = reason;
}

const char* GetWindowSystemError() {
    return LastError().c_str();
}

WebWindow* FindWebWindow(HWND window) {
    auto found = Windows().find(reinterpret_cast<uintptr_t>(window));
    return found == Windows().end() ? nullptr : found->second.get();
}

HWND CanvasWindow() {
    return Windows().empty() ? nullptr : Windows().begin()->second->handle;
}

bool ClassHasWindows(const std::string& className) {
    for (const auto& [handle, window] : Windows()) {
        if (window->className == className) {
            return true;
        }
    }
    return false;
}

HWND CreateWindowExA(DWORD, LPCSTR className, LPCSTR, DWORD, int, int, int width, int height, HWND,
                     HMENU menu, HINSTANCE, LPVOID) {
    const WindowClassRecord* windowClass = FindWindowClass(className);
    if (windowClass == nullptr) {
        SetWindowSystemError("cannot open a window: its class is not registered");
        return nullptr;
    }
    // The page has one canvas: one window, whose client area is the canvas.
    const int64_t clientWidth = int64_t{width} - 2 * WINDOW_BORDER;
    const int64_t clientHeight = int64_t{height} - 2 * WINDOW_BORDER - WINDOW_TITLE_BAR -
                                 (menu != nullptr ? WINDOW_MENU_BAR : 0);
    if (!Windows().empty() || clientWidth != CANVAS_WIDTH || clientHeight != CANVAS_HEIGHT) {
        SetWindowSystemError("the page has one 800 x 600 canvas for one window");
        return nullptr;
    }
    static uintptr_t nextHandle = FIRST_WINDOW_HANDLE;
    auto window = std::make_unique<WebWindow>();
    window->handle = reinterpret_cast<HWND>(nextHandle++);
    window->className = windowClass->name;
    window->classStyle = windowClass->style;
    window->procedure = windowClass->procedure;
    HWND handle = window->handle;
    Windows()[reinterpret_cast<uintptr_t>(handle)] = std::move(window);
    SetWindowPresenter(handle, &Canvas());
    ListenToCanvas();
    return handle;
}

BOOL ShowWindow(HWND window, int) {
    // The canvas is always shown; the window was not visible before the first call.
    static bool shown = false;
    if (FindWebWindow(window) == nullptr) {
        return FALSE;
    }
    BOOL wasVisible = shown ? TRUE : FALSE;
    shown = true;
    return wasVisible;
}

BOOL GetClientRect(HWND window, RECT* rect) {
    if (FindWebWindow(window) == nullptr || rect == nullptr) {
        return FALSE;
    }
    *rect = RECT{0, 0, CANVAS_WIDTH, CANVAS_HEIGHT};
    return TRUE;
}

BOOL DestroyWindow(HWND window) {
    WebWindow* record = FindWebWindow(window);
    if (record == nullptr || record->destroying) {
        return FALSE;
    }
    // The procedure hears WM_DESTROY while its handle still works.
    record->destroying = true;
    record->procedure(window, WM_DESTROY, 0, 0);
    SetWindowPresenter(window, nullptr);
    DropMessagesFor(window);
    Windows().erase(reinterpret_cast<uintptr_t>(window));
    return TRUE;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM, LPARAM) {
    if (message == WM_CLOSE) {
        DestroyWindow(window);
    }
    return 0;
}

// The page shows the canvas at its own size: there is no full screen.
void SetFullScreenPresentation(HWND, bool) {}

void GetDesktopMode(UINT* width, UINT* height, UINT* refreshRate) {
    if (width != nullptr) {
        *width = CANVAS_WIDTH;
    }
    if (height != nullptr) {
        *height = CANVAS_HEIGHT;
    }
    if (refreshRate != nullptr) {
        *refreshRate = 60;
    }
}
