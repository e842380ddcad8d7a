#pragma once
// Internal to the browser backend: the windows (web_window.cpp) and the input
// that the page's events put in the message queue (web_messages.cpp).

#include <string>

#include "platform/window_system.h"

// A window of the page: the canvas. Its procedure gets the canvas's messages.
struct WebWindow {
    HWND handle = nullptr;
    std::string className;
    UINT classStyle = 0;
    WNDPROC procedure = nullptr;
    bool destroying = false; // WM_DESTROY is being sent; the handle still works
};

// The living window of a handle, or null.
WebWindow* FindWebWindow(HWND window);
// The window the canvas's input goes to: the first living one, or null.
HWND CanvasWindow();

// Starts taking the canvas's keyboard and mouse events (once).
void ListenToCanvas();
