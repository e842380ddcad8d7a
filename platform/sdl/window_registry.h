#pragma once
// Internal to the window system: the records behind class names and window
// handles, shared by the class registry, the windows, the message queue and
// headless mode. Nothing outside platform/ includes this header.

#include <SDL.h>

#include <deque>
#include <memory>
#include <string>

#include "platform/internal/window_classes.h"
#include "platform/window_system.h"

class SdlPresenter;

struct WindowRecord {
    HWND handle = nullptr;
    std::string className;
    UINT classStyle = 0;
    WNDPROC procedure = nullptr;
    int clientWidth = 0;
    int clientHeight = 0;
    bool visible = false;
    bool fullScreen = false;
    bool destroying = false;         // WM_DESTROY is being sent; the handle still works
    SDL_Window* sdlWindow = nullptr; // null for virtual (headless) windows
    SDL_Cursor* cursor = nullptr;
    std::unique_ptr<SdlPresenter> presenter;

    WindowRecord();
    ~WindowRecord();
};

// The program icon as a new surface for SDL_SetWindowIcon, or null.
SDL_Surface* MakeProgramIcon();

// Windows (window.cpp). Lookups give null for unknown and destroyed handles.
WindowRecord* FindWindowRecord(HWND window);
WindowRecord* FindWindowBySdlId(Uint32 sdlWindowId);
HWND FirstWindow();

// Headless mode and the scripted queue (headless.cpp).
bool IsHeadless();
struct ScriptedMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
std::deque<ScriptedMessage>& ScriptedQueue();
