// Windows in the page: the program's one window is the page's 800 x 600
// canvas. The window table takes the frame off the window's size as on the
// desktop, so the client area must come out as the canvas.

#include <emscripten.h>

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

// Offers the file in the page's file system as a download of its own name,
// then removes the page's copy; 0 when it cannot be read.
// The body is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(int, OfferDownload, (const char* path), {
    var name = UTF8ToString(path);
    try {
        var bytes = FS.readFile(name);
        var blob = new Blob([bytes], { type: 'application/octet-stream' });
        var link = document.createElement('a');
        link.href = URL.createObjectURL(blob);
        link.download = name.split('/').pop();
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
        FS.unlink(name);
        if (Module['onFileOffered']) {
            Module['onFileOffered'](link.download, bytes);
        }
        return 1;
    } catch (error) {
        err('brassel: cannot offer ' + name + ': ' + error);
        return 0;
    }
});
// clang-format on

} // namespace

bool HandFileToUser(const char* path) {
    return path != nullptr && OfferDownload(path) != 0;
}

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
