// The desktop's input: SDL's events turned into window messages in the input
// queue, which PeekMessageA hands out with the posted and scripted messages
// one at a time (the queues themselves: platform/message_queues.cpp).

#include "platform/internal/backend.h"
#include "platform/internal/message_queues.h"
#include "platform/sdl/sdl_window.h"

namespace {

// The platform's key code of a keypad key: with NumLock off the keypad's
// arrows, Home, End and the rest give the same codes as the main ones; with it
// on, the digits give the keypad's own digit codes. 0 for other keys.
WPARAM KeypadKeyOf(SDL_Scancode key, bool numLock) {
    constexpr WPARAM VK_NUMPAD0 = 0x60; // the digits follow in order
    constexpr WPARAM VK_DECIMAL = 0x6E;
    // Navigation codes without a name here: 0x21 Page Up, 0x22 Page Down,
    // 0x2D Insert, 0x2E Delete, 0x0C the keypad's centre key.
    struct KeypadKey {
        SDL_Scancode scancode;
        WPARAM navigation;
        int digit;
    };
    constexpr KeypadKey KEYPAD[] = {
        {SDL_SCANCODE_KP_0, 0x2D, 0},    {SDL_SCANCODE_KP_1, VK_END, 1},
        {SDL_SCANCODE_KP_2, VK_DOWN, 2}, {SDL_SCANCODE_KP_3, 0x22, 3},
        {SDL_SCANCODE_KP_4, VK_LEFT, 4}, {SDL_SCANCODE_KP_6, VK_RIGHT, 6},
        {SDL_SCANCODE_KP_7, VK_HOME, 7}, {SDL_SCANCODE_KP_8, VK_UP, 8},
        {SDL_SCANCODE_KP_9, 0x21, 9},    {SDL_SCANCODE_KP_PERIOD, 0x2E, -1},
        {SDL_SCANCODE_KP_5, 0x0C, 5},
    };
    for (const KeypadKey& keypad : KEYPAD) {
        if (keypad.scancode == key) {
            if (numLock) {
                return keypad.digit >= 0 ? VK_NUMPAD0 + WPARAM(keypad.digit) : VK_DECIMAL;
            }
            return keypad.navigation;
        }
    }
    return 0;
}

// The platform's key code of a key, or 0 for keys the program has no code for.
WPARAM VirtualKeyOf(SDL_Scancode key, bool numLock) {
    if (WPARAM keypad = KeypadKeyOf(key, numLock)) {
        return keypad;
    }
    if (key >= SDL_SCANCODE_A && key <= SDL_SCANCODE_Z) {
        return 'A' + (key - SDL_SCANCODE_A);
    }
    if (key >= SDL_SCANCODE_1 && key <= SDL_SCANCODE_9) {
        return '1' + (key - SDL_SCANCODE_1);
    }
    if (key >= SDL_SCANCODE_F1 && key <= SDL_SCANCODE_F12) {
        return VK_F1 + (key - SDL_SCANCODE_F1);
    }
    switch (key) {
    case SDL_SCANCODE_0:
        return '0';
    case SDL_SCANCODE_ESCAPE:
        return VK_ESCAPE;
    case SDL_SCANCODE_BACKSPACE:
        return 0x08;
    case SDL_SCANCODE_TAB:
        return 0x09;
    case SDL_SCANCODE_RETURN:
        return 0x0D;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
        return VK_SHIFT;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
        return VK_CONTROL;
    case SDL_SCANCODE_SPACE:
        return VK_SPACE;
    case SDL_SCANCODE_COMMA:
        return VK_OEM_COMMA;
    case SDL_SCANCODE_PERIOD:
        return VK_OEM_PERIOD;
    case SDL_SCANCODE_EQUALS:
        return VK_OEM_PLUS;
    case SDL_SCANCODE_MINUS:
        return VK_OEM_MINUS;
    case SDL_SCANCODE_KP_PLUS:
        return VK_ADD;
    case SDL_SCANCODE_KP_MINUS:
        return VK_SUBTRACT;
    case SDL_SCANCODE_PAGEUP:
        return 0x21;
    case SDL_SCANCODE_PAGEDOWN:
        return 0x22;
    case SDL_SCANCODE_END:
        return VK_END;
    case SDL_SCANCODE_HOME:
        return VK_HOME;
    case SDL_SCANCODE_LEFT:
        return VK_LEFT;
    case SDL_SCANCODE_UP:
        return VK_UP;
    case SDL_SCANCODE_RIGHT:
        return VK_RIGHT;
    case SDL_SCANCODE_DOWN:
        return VK_DOWN;
    case SDL_SCANCODE_INSERT:
        return 0x2D;
    case SDL_SCANCODE_DELETE:
        return 0x2E;
    default:
        return 0;
    }
}

WPARAM ButtonMask(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return MK_LBUTTON;
    case SDL_BUTTON_MIDDLE:
        return MK_MBUTTON;
    case SDL_BUTTON_RIGHT:
        return MK_RBUTTON;
    default:
        return 0;
    }
}

// The buttons held, as mouse messages carry them in wParam.
WPARAM MouseKeys(Uint32 sdlButtons) {
    return ((sdlButtons & SDL_BUTTON_LMASK) != 0 ? MK_LBUTTON : 0) |
           ((sdlButtons & SDL_BUTTON_MMASK) != 0 ? MK_MBUTTON : 0) |
           ((sdlButtons & SDL_BUTTON_RMASK) != 0 ? MK_RBUTTON : 0);
}

// The client position of a mouse event, in the pixels of the presented
// picture; false when it lies outside the client area or on a full-screen bar.
bool ClientPosition(const WindowRecord& record, int x, int y, POINT* client) {
    return SdlPartOf(record).presenter->MapMouse(x, y, client);
}

void QueueMouseMove(HWND window, WPARAM buttons, POINT client) {
    LastMouse = client;
    LPARAM position = MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y));
    // The desktop reports the newest position, not every step on the way, so
    // moving the mouse never builds a backlog of frames to work off.
    auto& queue = InputQueue();
    if (!queue.empty() && queue.back().message == WM_MOUSEMOVE && queue.back().hwnd == window &&
        queue.back().wParam == buttons) {
        queue.back() = MakeMessage(window, WM_MOUSEMOVE, buttons, position);
        return;
    }
    queue.push_back(MakeMessage(window, WM_MOUSEMOVE, buttons, position));
}

// The latest motion waits until the next event is seen: when the pointer
// leaves the window, SDL reports the place where it left clamped onto the
// window's edge, just before the leave event. That place was never under the
// pointer, so it is dropped and the last position inside stays the last one.
struct HeldMotionEvent {
    bool held = false;
    Uint32 sdlWindowId = 0;
    int x = 0;
    int y = 0;
    Uint32 buttons = 0;
};
HeldMotionEvent HeldMotionSlot;

void FlushHeldMotion() {
    if (!HeldMotionSlot.held) {
        return;
    }
    HeldMotionSlot.held = false;
    WindowRecord* record = FindWindowBySdlId(HeldMotionSlot.sdlWindowId);
    POINT client{};
    if (record != nullptr && ClientPosition(*record, HeldMotionSlot.x, HeldMotionSlot.y, &client)) {
        QueueMouseMove(record->handle, MouseKeys(HeldMotionSlot.buttons), client);
    }
}

void HoldMotion(const SDL_MouseMotionEvent& motion) {
    FlushHeldMotion();
    HeldMotionSlot = HeldMotionEvent{true, motion.windowID, motion.x, motion.y, motion.state};
}

void DropLeavingMotion(const WindowRecord& record) {
    SDL_Window* window = SdlPartOf(record).window;
    if (!HeldMotionSlot.held || SDL_GetWindowID(window) != HeldMotionSlot.sdlWindowId) {
        return;
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    if (HeldMotionSlot.x <= 0 || HeldMotionSlot.y <= 0 || HeldMotionSlot.x >= width - 1 ||
        HeldMotionSlot.y >= height - 1) {
        HeldMotionSlot.held = false;
    }
}

void QueueMouseButton(const WindowRecord& record, const SDL_MouseButtonEvent& event) {
    WPARAM mask = ButtonMask(event.button);
    POINT client{};
    if (mask == 0 || !ClientPosition(record, event.x, event.y, &client)) {
        return;
    }
    // Every second click of a quick series counts as a double click, as when
    // the desktop itself counts clicks.
    QueueMouseButton(record.handle, record.classStyle, mask, event.type == SDL_MOUSEBUTTONDOWN,
                     event.clicks % 2 == 0, client);
}

// The drop whose files SDL is reporting, one event each, between its
// beginning and its end.
struct {
    bool begun = false;
    bool fileTaken = false;
} DropUnderWay;

void TranslateDesktopEvent(const SDL_Event& event) {
    if (event.type != SDL_MOUSEMOTION && event.type != SDL_WINDOWEVENT) {
        FlushHeldMotion();
    }
    switch (event.type) {
    case SDL_WINDOWEVENT: {
        WindowRecord* record = FindWindowBySdlId(event.window.windowID);
        if (record == nullptr) {
            break;
        }
        if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
            DropLeavingMotion(*record);
        }
        FlushHeldMotion();
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            InputQueue().push_back(MakeMessage(record->handle, WM_CLOSE, 0, 0));
        } else if (event.window.event == SDL_WINDOWEVENT_ENTER) {
            SDL_Cursor* cursor = SdlPartOf(*record).cursor;
            SDL_SetCursor(cursor != nullptr ? cursor : SDL_GetDefaultCursor());
        }
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        WindowRecord* record = FindWindowBySdlId(event.key.windowID);
        WPARAM key =
            VirtualKeyOf(event.key.keysym.scancode, (event.key.keysym.mod & KMOD_NUM) != 0);
        if (record != nullptr && key != 0) {
            const bool down = event.type == SDL_KEYDOWN;
            InputQueue().push_back(
                MakeMessage(record->handle, down ? WM_KEYDOWN : WM_KEYUP, key,
                            down ? KeyDownParam(event.key.repeat != 0) : KEY_UP_PARAM));
        }
        break;
    }
    case SDL_MOUSEMOTION:
        HoldMotion(event.motion);
        break;
    case SDL_DROPBEGIN:
        DropUnderWay = {true, false};
        break;
    case SDL_DROPFILE: {
        // Only the first file of a drop is opened; the others are left alone.
        // A drop the desktop names no window for goes to the oldest one.
        WindowRecord* record = FindWindowBySdlId(event.drop.windowID);
        HWND window = record != nullptr ? record->handle : FirstWindow();
        if (window != nullptr && event.drop.file != nullptr && !DropUnderWay.fileTaken) {
            InputQueue().push_back(MakeMessage(
                window, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeFileDrop(event.drop.file)), 0));
            // A file without the drop's beginning (an older SDL) is a drop of its own.
            DropUnderWay.fileTaken = DropUnderWay.begun;
        }
        SDL_free(event.drop.file);
        break;
    }
    case SDL_DROPCOMPLETE:
        DropUnderWay = {false, false};
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        WindowRecord* record = FindWindowBySdlId(event.button.windowID);
        if (record != nullptr) {
            QueueMouseButton(*record, event.button);
        }
        break;
    }
    default:
        break;
    }
}

} // namespace

void TakeBackendInput() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        TranslateDesktopEvent(event);
    }
    FlushHeldMotion();
}
