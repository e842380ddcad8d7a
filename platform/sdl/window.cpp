// Windows on the desktop: each one an SDL window with the presenter that
// shows its device's back buffer. Video starts with the first window and
// stops when the last one is gone.

#include <cstdlib>
#include <string>

#include "platform/internal/backend.h"
#include "platform/launch_options.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/x_errors.h"

namespace {

bool VideoStarted = false;

bool HasEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

bool StartVideo() {
    if (VideoStarted) {
        return true;
    }
    // Without a display SDL would fall back to drawing off screen, and the
    // user would see nothing at all; say so instead, before any driver is
    // tried (a failing driver may print to standard error on its own).
    // SDL_VIDEODRIVER still picks any driver on purpose.
    if (!HasEnvironment("DISPLAY") && !HasEnvironment("WAYLAND_DISPLAY") &&
        !HasEnvironment("SDL_VIDEODRIVER")) {
        SetWindowSystemError("no display to open a window on (neither DISPLAY nor "
                             "WAYLAND_DISPLAY is set)");
        return false;
    }
    // Without auto-capture a drag that leaves the window reports nothing from
    // outside it. Ctrl+C in the terminal ends the program as usual.
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The picture is drawn in software already; presenting it through the
    // window's own surface keeps a GPU driver (tens of megabytes) out of the
    // process. The environment can still ask for another renderer.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        SetWindowSystemError(std::string("no display to open a window on (") + SDL_GetError() +
                             ")");
        return false;
    }
    // Files dropped on a window arrive as WM_DROPFILES (message_queue.cpp),
    // the first of each drop only: its beginning and end mark the drop.
    SDL_EventState(SDL_DROPBEGIN, SDL_ENABLE);
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    SDL_EventState(SDL_DROPCOMPLETE, SDL_ENABLE);
    // A drag source that vanishes mid-drag must not end the program.
    TolerateVanishedXWindows();
    VideoStarted = true;
    return true;
}

void StopVideoWhenUnused() {
    if (!VideoStarted) {
        return;
    }
    if (FirstWindow() != nullptr) {
        return;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    VideoStarted = false;
    // Nothing else of SDL in use: let it release what video brought along.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
        SDL_Quit();
    }
}

} // namespace

SdlWindow::~SdlWindow() {
    // The renderer goes before the window it draws into.
    presenter.reset();
    if (cursor != nullptr) {
        SDL_SetCursor(SDL_GetDefaultCursor());
        SDL_FreeCursor(cursor);
    }
    if (window != nullptr) {
        SDL_DestroyWindow(window);
    }
}

SdlWindow& SdlPartOf(const WindowRecord& record) {
    return static_cast<SdlWindow&>(*record.backend);
}

WindowRecord* FindWindowBySdlId(Uint32 sdlWindowId) {
    for (const auto& [handle, record] : AllWindows()) {
        if (SDL_GetWindowID(SdlPartOf(*record).window) == sdlWindowId) {
            return record.get();
        }
    }
    return nullptr;
}

// The SDL side of a new window: the window itself (hidden until ShowWindow),
// its icon and cursor, and its presenter.
bool OpenBackendWindow(WindowRecord& record, const WindowClassRecord& windowClass, LPCSTR title,
                       int x, int y) {
    if (!StartVideo()) {
        return false;
    }
    auto sdl = std::make_unique<SdlWindow>();
    SdlWindow& part = *sdl;
    record.backend = std::move(sdl);
    int left = x == CW_USEDEFAULT ? SDL_WINDOWPOS_CENTERED : x + WINDOW_BORDER;
    int top = y == CW_USEDEFAULT ? SDL_WINDOWPOS_CENTERED : y + WINDOW_BORDER + WINDOW_TITLE_BAR;
    part.window = SDL_CreateWindow(title != nullptr ? title : "", left, top, record.clientWidth,
                                   record.clientHeight, SDL_WINDOW_HIDDEN);
    if (part.window == nullptr) {
        SetWindowSystemError(std::string("cannot open a window (") + SDL_GetError() + ")");
        return false;
    }
    if (windowClass.icon == ProgramIconHandle()) {
        if (SDL_Surface* icon = MakeProgramIcon()) {
            SDL_SetWindowIcon(part.window, icon);
            SDL_FreeSurface(icon);
        }
    }
    if (windowClass.cursor == CrossCursorHandle()) {
        part.cursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_CROSSHAIR);
        if (part.cursor != nullptr) {
            SDL_SetCursor(part.cursor);
        }
    }
    part.presenter =
        std::make_unique<SdlPresenter>(part.window, record.clientWidth, record.clientHeight);
    std::string error;
    if (!part.presenter->Start(&error)) {
        SetWindowSystemError(error);
        return false;
    }
    // Each present waits for the display's refresh, unless the command
    // line asked for frames flat out.
    part.presenter->SetVSync(!GetLaunchOptions().unpaced);
    record.presenter = part.presenter.get();
    return true;
}

void ShowBackendWindow(WindowRecord& record) {
    SdlWindow& part = SdlPartOf(record);
    if (record.visible) {
        SDL_ShowWindow(part.window);
        part.presenter->ShowBlank();
    } else {
        SDL_HideWindow(part.window);
    }
}

void HideBackendWindow(WindowRecord& record) {
    SDL_HideWindow(SdlPartOf(record).window);
}

void ReleaseUnusedBackend() {
    StopVideoWhenUnused();
}

void ApplyBackendFullScreen(WindowRecord& record) {
    SdlWindow& part = SdlPartOf(record);
    SDL_Window* sdlWindow = part.window;
    if (record.fullScreen) {
        // The window first covers its display by itself, which is all there
        // is to full screen on a desktop with no window manager; then the
        // window manager, where there is one, is asked for full screen too.
        SDL_Rect display{};
        int index = SDL_GetWindowDisplayIndex(sdlWindow);
        if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &display) == 0) {
            SDL_SetWindowBordered(sdlWindow, SDL_FALSE);
            SDL_SetWindowPosition(sdlWindow, display.x, display.y);
            SDL_SetWindowSize(sdlWindow, display.w, display.h);
        }
        SDL_SetWindowFullscreen(sdlWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(sdlWindow, 0);
        SDL_SetWindowBordered(sdlWindow, SDL_TRUE);
        SDL_SetWindowSize(sdlWindow, record.clientWidth, record.clientHeight);
        SDL_SetWindowPosition(sdlWindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    // Windowed or full screen, each present waits for the display's
    // refresh, unless the command line asked for frames flat out.
    part.presenter->SetVSync(!GetLaunchOptions().unpaced);
}

// The user finds a file the program wrote where it said it wrote it.
bool HandFileToUser(const char* path) {
    return path != nullptr;
}
