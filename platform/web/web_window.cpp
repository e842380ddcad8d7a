// Windows in the page: the program's one window is the page's 800 x 600
// canvas. The window table takes the frame off the window's size as on the
// desktop, so the client area must come out as the canvas.

#include "platform/internal/backend.h"
#include "platform/web/canvas_presenter.h"
#include "platform/web/web_input.h"

namespace {

constexpr int CANVAS_WIDTH = 800;
constexpr int CANVAS_HEIGHT = 600;

CanvasPresenter& Canvas() {
    static CanvasPresenter presenter;
    return presenter;
}

} // namespace

bool OpenBackendWindow(WindowRecord& record, const WindowClassRecord&, LPCSTR, int, int) {
    if (FirstWindow() != nullptr || record.clientWidth != CANVAS_WIDTH ||
        record.clientHeight != CANVAS_HEIGHT) {
        SetWindowSystemError("the page has one 800 x 600 canvas for one window");
        return false;
    }
    record.presenter = &Canvas();
    ListenToCanvas();
    return true;
}

// The canvas is always shown.
void ShowBackendWindow(WindowRecord&) {}

void HideBackendWindow(WindowRecord&) {}

// The page shows the canvas at its own size: there is no full screen.
void ApplyBackendFullScreen(WindowRecord&) {}

void ReleaseUnusedBackend() {}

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
