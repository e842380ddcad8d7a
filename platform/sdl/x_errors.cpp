// Errors about windows of other clients that are gone, taken as the normal
// race they are between clients of one X server.

#include "platform/sdl/x_errors.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <cstring>

namespace {

XErrorHandler PreviousHandler = nullptr;

int OnXError(Display* display, XErrorEvent* error) {
    // Only requests naming another client's window: the drag-and-drop
    // replies SDL sends to the source, and its read of the source's types.
    const bool towardsAnotherWindow =
        error->request_code == X_SendEvent || error->request_code == X_GetProperty;
    if (error->error_code == BadWindow && towardsAnotherWindow) {
        return 0;
    }
    return PreviousHandler != nullptr ? PreviousHandler(display, error) : 0;
}

} // namespace

void TolerateVanishedXWindows() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) {
        return;
    }
    XErrorHandler previous = XSetErrorHandler(OnXError);
    if (previous != OnXError) {
        PreviousHandler = previous;
    }
}
