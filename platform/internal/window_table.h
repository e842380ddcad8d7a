#pragma once
// The windows every backend shares: one record per living window, kept by
// handle (window_table.cpp, which also holds the window functions of
// window_system.h). A backend keeps what only it needs in the record's
// backend part (backend.h says what it is asked to do with it).

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/internal/window_classes.h"
#include "platform/presenter.h"

// A backend's own part of a window; each backend derives its record from it.
class BackendWindow {
  public:
    virtual ~BackendWindow() = default;
};

struct WindowRecord {
    HWND handle = nullptr;
    std::string className;
    UINT classStyle = 0;
    WNDPROC procedure = nullptr;
    int clientWidth = 0;
    int clientHeight = 0;
    bool visible = false;
    bool fullScreen = false;
    bool destroying = false;        // WM_DESTROY is being sent; the handle still works
    Presenter* presenter = nullptr; // owned by the backend; null shows nothing
    std::unique_ptr<BackendWindow> backend;
};

using WindowTable = std::map<uintptr_t, std::unique_ptr<WindowRecord>>;

// Every living window, oldest first (handles only grow).
const WindowTable& AllWindows();
// The living window of a handle, or null for unknown and destroyed handles.
WindowRecord* FindWindowRecord(HWND window);
// The oldest living window, or null.
HWND FirstWindow();
