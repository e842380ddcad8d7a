// The desktop's mode, as the Direct3D object reports it for the default adapter.

#include <SDL.h>

#include "platform/presenter.h"

// Starts from 800 x 600 at 60 Hz and keeps those when video is not initialised or display 0 cannot
// be queried; a reported refresh rate of 0 keeps 60.
void GetDesktopMode(UINT* width, UINT* height, UINT* refreshRate) {
    UINT w = 800;
    UINT h = 600;
    UINT rate = 60;
    SDL_DisplayMode mode{};
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        w = static_cast<UINT>(mode.w);
        h = static_cast<UINT>(mode.h);
        if (mode.refresh_rate > 0) {
            rate = static_cast<UINT>(mode.refresh_rate);
        }
    }
    // Any output pointer may be null and is then skipped.
    if (width != nullptr) {
        *width = w;
    }
    if (height != nullptr) {
        *height = h;
    }
    if (refreshRate != nullptr) {
        *refreshRate = rate;
    }
}
