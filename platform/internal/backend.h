#pragma once
// What every backend provides: the whole list. The portable platform code
// (the window table, the message queues, the device, the fonts) calls these
// and nothing else of a backend; a backend is one folder under platform/
// whose sources define exactly these functions, and an executable links one
// backend. The backends: headless/ (no display library: brassel-cli and the
// tests), sdl/ (the desktop), web/ (the page).
//
// What the portable code already does for every backend, so a backend does
// not: the window table and its rules (platform/window_table.cpp: handles,
// sizes, error text, the DestroyWindow sequence, class names compared without
// letter case), the message queues and PeekMessageA's order (posted, then
// input, then scripted), the key-message fields (KeyDownParam below), and
// the clock (QueryPerformanceCounter is the C library's monotonic clock in
// nanoseconds, which every backend's C library has: the page's is the
// browser's high-resolution clock).

#include "platform/internal/font_lookup.h"
#include "platform/internal/window_table.h"

// Windows. Called by CreateWindowExA once the class and the client size have
// passed the table's rules and the record is filled in (not yet in the
// table): opens what shows the window, keeps its own part in record.backend
// and the presenter that shows the window's device in record.presenter (null:
// Present shows nothing). False, with SetWindowSystemError's reason, when it
// cannot; the record is then dropped and ReleaseUnusedBackend called.
bool OpenBackendWindow(WindowRecord& record, const WindowClassRecord& windowClass, LPCSTR title,
                       int x, int y);
// After ShowWindow changed record.visible.
void ShowBackendWindow(WindowRecord& record);
// DestroyWindow's first step, before the procedure hears WM_DESTROY.
void HideBackendWindow(WindowRecord& record);
// After SetFullScreenPresentation changed record.fullScreen.
void ApplyBackendFullScreen(WindowRecord& record);
// After a record was dropped from the table: whatever no window needs any
// more (the desktop's video) may go.
void ReleaseUnusedBackend();

// Message queue. Called by PeekMessageA before it takes a message: moves what
// the user did since the last call into InputQueue() (message_queues.h) as
// window messages. The page also gives the browser its thread back here.
void TakeBackendInput();

// Files: HandFileToUser (window_system.h), a file the program wrote for the
// user: kept where it is on the desktop, a download in the page.

// Presenter: record.presenter above; the table registers it for the window's
// handle (presenter.h) and removes it before the record goes.

// Font lookup: FindFontFile (font_lookup.h), the file for a face name.

// Desktop mode: GetDesktopMode (presenter.h), the display's size and refresh
// rate, or 800 x 600 at 60 Hz where there is no display.

// The lParam of WM_KEYDOWN, the same from every backend: a repeat count of 1,
// and bit 30 set when the key was already down (an auto-repeat).
constexpr LPARAM KEY_WAS_DOWN = LPARAM{1} << 30;
constexpr LPARAM KeyDownParam(bool autoRepeat) {
    return 1 | (autoRepeat ? KEY_WAS_DOWN : 0);
}
// The lParam of WM_KEYUP: a repeat count of 1, the key was down (bit 30) and
// is being let go (bit 31).
constexpr LPARAM KEY_UP_PARAM = 1 | KEY_WAS_DOWN | (LPARAM{1} << 31);
