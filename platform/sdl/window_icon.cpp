// The program icon for the window: the portable drawing on an SDL surface.

#include <cstring>

#include "platform/icon_pixels.h"
#include "platform/sdl/sdl_window.h"

SDL_Surface* MakeProgramIcon() {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, PROGRAM_ICON_SIZE, PROGRAM_ICON_SIZE, 32,
                                                       SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) {
        return nullptr;
    }
    if (icon->pitch != PROGRAM_ICON_SIZE * 4) {
        SDL_FreeSurface(icon);
        return nullptr;
    }
    const std::vector<uint32_t> pixels = DrawProgramIcon();
    std::memcpy(icon->pixels, pixels.data(), pixels.size() * sizeof(uint32_t));
    return icon;
}
