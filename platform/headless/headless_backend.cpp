// The headless backend: windows that exist only in the window table, no
// display library at all. Nothing is shown (a window has no presenter, so
// Present hands the back buffer only to a fallback presenter a run sets, and
// the back buffer stays readable), and the only input is the scripted queue.
// brassel-cli and the tests run on it.

#include "platform/internal/backend.h"

bool OpenBackendWindow(WindowRecord&, const WindowClassRecord&, LPCSTR, int, int) {
    return true;
}

void ShowBackendWindow(WindowRecord&) {}

void HideBackendWindow(WindowRecord&) {}

void ApplyBackendFullScreen(WindowRecord&) {}

void ReleaseUnusedBackend() {}

void TakeBackendInput() {}

// A file written for the user is where the program wrote it.
bool HandFileToUser(const char* path) {
    return path != nullptr;
}

// There is no display: the mode the program was designed for.
void GetDesktopMode(UINT* width, UINT* height, UINT* refreshRate) {
    if (width != nullptr) {
        *width = 800;
    }
    if (height != nullptr) {
        *height = 600;
    }
    if (refreshRate != nullptr) {
        *refreshRate = 60;
    }
}
