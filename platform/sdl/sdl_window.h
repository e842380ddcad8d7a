#pragma once
// Internal to the desktop backend: the SDL side of a window, kept in the
// window table's record, shared by the windows and the input.

#include <SDL.h>

#include <memory>

#include "platform/internal/window_table.h"
#include "platform/sdl/sdl_presenter.h"

class SdlWindow : public BackendWindow {
  public:
    ~SdlWindow() override;

    SDL_Window* window = nullptr;
    SDL_Cursor* cursor = nullptr;
    std::unique_ptr<SdlPresenter> presenter;
};

// The SDL side of a window record (every record of this backend has one).
SdlWindow& SdlPartOf(const WindowRecord& record);
// The window of an SDL window id, or null.
WindowRecord* FindWindowBySdlId(Uint32 sdlWindowId);

// The program icon as a new surface for SDL_SetWindowIcon, or null.
SDL_Surface* MakeProgramIcon();
