// The window table every backend shares: handles, client sizes, the error
// text, the DestroyWindow sequence and the class of each window. What shows a
// window is the backend's (backend.h); the rules here are the same everywhere.

#include <strings.h>

#include "platform/internal/backend.h"
#include "platform/internal/message_queues.h"

namespace {

// Client sizes outside this range are refused instead of handed to a backend.
constexpr int MAX_CLIENT_SIDE = 16384;
// The client area a window gets when its size is left to the system.
constexpr int DEFAULT_CLIENT_WIDTH = 800;
constexpr int DEFAULT_CLIENT_HEIGHT = 600;

// Handles are numbers that are never reused, so a stale handle finds nothing
// instead of a newer window.
constexpr uintptr_t FIRST_WINDOW_HANDLE = 0x10010;
constexpr uintptr_t WINDOW_HANDLE_STEP = 0x10;

WindowTable& Windows() {
    static WindowTable windows;
    return windows;
}

std::string& LastError() {
    static std::string error;
    return error;
}

} // namespace

const WindowTable& AllWindows() {
    return Windows();
}

WindowRecord* FindWindowRecord(HWND window) {
    auto found = Windows().find(reinterpret_cast<uintptr_t>(window));
    return found == Windows().end() ? nullptr : found->second.get();
}

HWND FirstWindow() {
    return Windows().empty() ? nullptr : Windows().begin()->second->handle;
}

void SetWindowSystemError(const std::string& reason) {
    LastError() = reason;
}

const char* GetWindowSystemError() {
    return LastError().c_str();
}

// Class names are compared without letter case, as when classes are looked up.
bool ClassHasWindows(const std::string& className) {
    for (const auto& [handle, record] : Windows()) {
        if (strcasecmp(record->className.c_str(), className.c_str()) == 0) {
            return true;
        }
    }
    return false;
}

WNDPROC WindowProcedure(HWND window) {
    WindowRecord* record = FindWindowRecord(window);
    return record != nullptr ? record->procedure : nullptr;
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
    (void)exStyle;
    (void)style;
    (void)parent;
    (void)instance;
    (void)param;
    const WindowClassRecord* windowClass = FindWindowClass(className);
    if (windowClass == nullptr) {
        SetWindowSystemError("cannot open a window: its class is not registered");
        return nullptr;
    }

    // The client area is what is left inside the frame AdjustWindowRect added.
    int64_t clientWidth = DEFAULT_CLIENT_WIDTH;
    int64_t clientHeight = DEFAULT_CLIENT_HEIGHT;
    if (width != CW_USEDEFAULT) {
        clientWidth = int64_t{width} - 2 * WINDOW_BORDER;
        clientHeight = int64_t{height} - 2 * WINDOW_BORDER - WINDOW_TITLE_BAR -
                       (menu != nullptr ? WINDOW_MENU_BAR : 0);
    }
    if (clientWidth < 1 || clientHeight < 1 || clientWidth > MAX_CLIENT_SIDE ||
        clientHeight > MAX_CLIENT_SIDE) {
        SetWindowSystemError("cannot open a window of " + std::to_string(clientWidth) + " x " +
                             std::to_string(clientHeight) + " client pixels");
        return nullptr;
    }

    static uintptr_t nextHandle = FIRST_WINDOW_HANDLE;
    auto record = std::make_unique<WindowRecord>();
    record->handle = reinterpret_cast<HWND>(nextHandle);
    record->className = windowClass->name;
    record->classStyle = windowClass->style;
    record->procedure = windowClass->procedure;
    record->clientWidth = static_cast<int>(clientWidth);
    record->clientHeight = static_cast<int>(clientHeight);
    if (!OpenBackendWindow(*record, *windowClass, windowName, x, y)) {
        record.reset();
        ReleaseUnusedBackend();
        return nullptr;
    }
    nextHandle += WINDOW_HANDLE_STEP;
    HWND handle = record->handle;
    if (record->presenter != nullptr) {
        SetWindowPresenter(handle, record->presenter);
    }
    Windows()[reinterpret_cast<uintptr_t>(handle)] = std::move(record);
    return handle;
}

BOOL ShowWindow(HWND window, int showCommand) {
    WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr) {
        return FALSE;
    }
    BOOL wasVisible = record->visible ? TRUE : FALSE;
    record->visible = showCommand != SW_HIDE;
    ShowBackendWindow(*record);
    return wasVisible;
}

BOOL GetClientRect(HWND window, RECT* rect) {
    WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr || rect == nullptr) {
        return FALSE;
    }
    *rect = RECT{0, 0, record->clientWidth, record->clientHeight};
    return TRUE;
}

BOOL DestroyWindow(HWND window) {
    WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr || record->destroying) {
        return FALSE;
    }
    // The procedure hears WM_DESTROY while its handle still works; a second
    // DestroyWindow from inside it finds the window already going.
    record->destroying = true;
    HideBackendWindow(*record);
    record->procedure(window, WM_DESTROY, 0, 0);

    SetWindowPresenter(window, nullptr);
    DropMessagesFor(window);
    Windows().erase(reinterpret_cast<uintptr_t>(window));
    ReleaseUnusedBackend();
    return TRUE;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)wParam;
    (void)lParam;
    if (message == WM_CLOSE) {
        DestroyWindow(window);
    }
    return 0;
}

void SetFullScreenPresentation(HWND window, bool fullScreen) {
    WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr) {
        return;
    }
    record->fullScreen = fullScreen;
    ApplyBackendFullScreen(*record);
}
