#pragma once
// Window classes, shared by every backend's window system: the registry of
// class names (window_class.cpp) and what it needs from the backend's windows.

#include <string>

#include "platform/window_system.h"

struct WindowClassRecord {
    std::string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC procedure = nullptr;
    HINSTANCE instance = nullptr;
    HCURSOR cursor = nullptr;
    HICON icon = nullptr;
};

// Classes (window_class.cpp). A name may also be an atom, as the platform allows.
const WindowClassRecord* FindWindowClass(LPCSTR name);
HCURSOR CrossCursorHandle();
HICON ProgramIconHandle();

// From the window table (window_table.cpp): the reason GetWindowSystemError
// gives next, and whether any living window is of a class (names compared
// without letter case, as FindWindowClass compares them).
void SetWindowSystemError(const std::string& reason);
bool ClassHasWindows(const std::string& className);
