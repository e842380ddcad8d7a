// The page's input: the canvas's keyboard and mouse events turned into the
// same window messages the desktop makes, and files dropped on the page or
// chosen with its file picker as WM_DROPFILES, in the input queue, which
// PeekMessageA hands out with the posted and scripted messages one at a time
// (the queues themselves: platform/message_queues.cpp).
//
// The program's loop never waits, but a page must give the browser back its
// thread to show a frame and to hear input. PeekMessageA does so: every call
// first waits for the browser's next animation frame, so each pass of the
// loop (at most one message, one frame) runs once per displayed frame. The
// page's own controls send their keys through Module.sentKeys, so a button
// is the same message as its key.

#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/gdi.h"
#include "platform/internal/backend.h"
#include "platform/internal/message_queues.h"
#include "platform/web/web_input.h"

namespace {

constexpr const char* CANVAS = "#canvas";
// Two presses of a button within this time and distance are a quick series.
constexpr double DOUBLE_CLICK_MS = 500.0;
constexpr long DOUBLE_CLICK_PIXELS = 4;

// Waits for the next animation frame.
// The body is JavaScript, which the C++ formatter would break.
// clang-format off
EM_ASYNC_JS(void, WaitForAnimationFrame, (), {
    await new Promise(function(resolve) { requestAnimationFrame(resolve); });
});
// clang-format on

// The page keeps the files dropped on it, or chosen with its picker, in
// Module.droppedFiles until the program takes them here: each is written into
// the page's file system as /dropped/NAME (a name without slashes or control
// characters), its path copied into buffer, and the path's length returned;
// 0 when none is waiting or it does not fit. The page refuses a file above
// the map size cap before reading it; one that got here all the same is
// refused before it is copied. The copy is removed once the drop is finished
// (DragFinish), loaded or refused.
// clang-format off
EM_JS(int, TakeDroppedFile, (char* buffer, int size, double maxBytes), {
    var waiting = Module['droppedFiles'];
    if (!waiting || waiting.length === 0) {
        return 0;
    }
    var file = waiting.shift();
    var given = String(file.name);
    var name = '';
    for (var i = 0; i < given.length; i++) {
        var code = given.charCodeAt(i);
        name += code < 32 || (code >= 127 && code <= 159) || given[i] === '/' ? '_' : given[i];
    }
    if (file.bytes.length > maxBytes) {
        err('brassel: cannot open map ' + name + ': larger than 32 MiB; the current map stays');
        return 0;
    }
    if (name === '' || name === '.' || name === '..') {
        name = 'map';
    }
    var path = '/dropped/' + name;
    try {
        if (!FS.analyzePath('/dropped').exists) {
            FS.mkdir('/dropped');
        }
        FS.writeFile(path, file.bytes);
    } catch (error) {
        err('brassel: cannot open map ' + name + ': ' + error + '; the current map stays');
        return 0;
    }
    if (lengthBytesUTF8(path) + 1 > size) {
        err('brassel: cannot open map ' + name + ': the name is too long; the current map stays');
        return 0;
    }
    stringToUTF8(path, buffer, size);
    return lengthBytesUTF8(path);
});
// clang-format on

// The key codes the page's controls send (Module.sentKeys), oldest first; 0
// when none waits.
// clang-format off
EM_JS(int, TakeSentKey, (), {
    var waiting = Module['sentKeys'];
    return waiting && waiting.length > 0 ? (waiting.shift() | 0) : 0;
});
// clang-format on

// A control's key is a press of that key, as from the keyboard.
void TakeSentKeys() {
    HWND window = FirstWindow();
    for (int key = 0; window != nullptr && (key = TakeSentKey()) != 0;) {
        InputQueue().push_back(MakeMessage(window, WM_KEYDOWN, WPARAM(key), KeyDownParam(false)));
    }
}

// Dropped files become WM_DROPFILES for the canvas's window, as input.
void TakeDroppedFiles() {
    HWND window = FirstWindow();
    char path[1024];
    while (window != nullptr &&
           TakeDroppedFile(path, sizeof path, double(MAX_MAP_FILE_BYTES)) > 0) {
        InputQueue().push_back(MakeMessage(window, WM_DROPFILES,
                                           reinterpret_cast<WPARAM>(MakeFileDrop(path, true)), 0));
    }
}

// A canvas position in client pixels, inside the 800 x 600 client area.
POINT ClientPosition(const EmscriptenMouseEvent& event) {
    auto clamp = [](long v, long high) { return v < 0 ? 0 : v > high ? high : v; };
    return POINT{clamp(event.targetX, 799), clamp(event.targetY, 599)};
}

LPARAM PositionParameter(POINT client) {
    return MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y));
}

// The platform's key code of a key (the browser's key codes are the same
// numbers for every key the program knows, but for the two that one browser
// numbers its own way), or 0 for keys it has no code for.
WPARAM VirtualKeyOf(unsigned long keyCode) {
    constexpr unsigned long OTHER_EQUALS = 61;
    constexpr unsigned long OTHER_MINUS = 173;
    if (keyCode == OTHER_EQUALS) {
        return VK_OEM_PLUS;
    }
    if (keyCode == OTHER_MINUS) {
        return VK_OEM_MINUS;
    }
    const bool punctuation = keyCode == VK_OEM_PLUS || keyCode == VK_OEM_COMMA ||
                             keyCode == VK_OEM_MINUS || keyCode == VK_OEM_PERIOD ||
                             keyCode == VK_ADD || keyCode == VK_SUBTRACT;
    const bool letterOrDigit =
        (keyCode >= 'A' && keyCode <= 'Z') || (keyCode >= '0' && keyCode <= '9');
    const bool function = keyCode >= VK_F1 && keyCode < VK_F1 + 12;
    const bool navigation = keyCode >= 0x20 && keyCode <= VK_DOWN; // space, page, end, home, arrows
    const bool other = keyCode == VK_ESCAPE || keyCode == 0x08 || keyCode == 0x09 ||
                       keyCode == 0x0D || keyCode == 0x10 || keyCode == 0x11 || keyCode == 0x2D ||
                       keyCode == 0x2E;
    return letterOrDigit || function || navigation || other || punctuation ? keyCode : 0;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void*) {
    HWND window = FirstWindow();
    const WPARAM key = VirtualKeyOf(event->keyCode);
    if (window == nullptr || key == 0) {
        return EM_FALSE;
    }
    // Auto-repeats are key presses too, with the same fields as on the desktop.
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    InputQueue().push_back(MakeMessage(window, down ? WM_KEYDOWN : WM_KEYUP, key,
                                       down ? KeyDownParam(event->repeat != 0) : KEY_UP_PARAM));
    // The canvas keeps the keys it uses from the page (F5 would reload, F3
    // search, arrows scroll, Space scroll); Tab still moves the focus on, and
    // shortcuts with a modifier stay the browser's, but for the editor's
    // undo and save.
    const bool modified = event->ctrlKey || event->altKey || event->metaKey;
    const bool editorShortcut =
        event->ctrlKey && !event->altKey && !event->metaKey && (key == 'Z' || key == 'S');
    return key != 0x09 && (!modified || editorShortcut) ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnMouseMove(int, const EmscriptenMouseEvent* event, void*) {
    HWND window = FirstWindow();
    if (window == nullptr) {
        return EM_FALSE;
    }
    LastMouse = ClientPosition(*event);
    // Consecutive movements merge into one message with the latest position.
    const MSG move = MakeMessage(window, WM_MOUSEMOVE, HeldButtons, PositionParameter(LastMouse));
    auto& queue = InputQueue();
    if (!queue.empty() && queue.back().message == WM_MOUSEMOVE && queue.back().hwnd == window) {
        queue.back() = move;
    } else {
        queue.push_back(move);
    }
    return EM_TRUE;
}

WPARAM ButtonMask(unsigned short button) {
    return button == 0 ? MK_LBUTTON : button == 1 ? MK_MBUTTON : button == 2 ? MK_RBUTTON : 0;
}

EM_BOOL OnMouseButton(int type, const EmscriptenMouseEvent* event, void*) {
    HWND window = FirstWindow();
    const WPARAM mask = ButtonMask(event->button);
    const WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr || mask == 0) {
        return EM_FALSE;
    }
    const POINT client = ClientPosition(*event);
    const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    // Every second press of a quick series counts as a double click.
    static WPARAM lastMask = 0;
    static double lastTime = -1e9;
    static POINT lastPlace = {0, 0};
    static unsigned clicks = 0;
    if (down) {
        const double now = emscripten_get_now();
        const bool quick = mask == lastMask && now - lastTime <= DOUBLE_CLICK_MS &&
                           std::labs(client.x - lastPlace.x) <= DOUBLE_CLICK_PIXELS &&
                           std::labs(client.y - lastPlace.y) <= DOUBLE_CLICK_PIXELS;
        clicks = quick ? clicks + 1 : 1;
        lastMask = mask;
        lastTime = now;
        lastPlace = client;
    }
    QueueMouseButton(window, record->classStyle, mask, down, clicks % 2 == 0, client);
    return EM_TRUE;
}

} // namespace

void ListenToCanvas() {
    static bool listening = false;
    if (listening) {
        return;
    }
    listening = true;
    emscripten_set_keydown_callback(CANVAS, nullptr, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(CANVAS, nullptr, EM_TRUE, OnKey);
    emscripten_set_mousemove_callback(CANVAS, nullptr, EM_TRUE, OnMouseMove);
    emscripten_set_mousedown_callback(CANVAS, nullptr, EM_TRUE, OnMouseButton);
    emscripten_set_mouseup_callback(CANVAS, nullptr, EM_TRUE, OnMouseButton);
}

void TakeBackendInput() {
    WaitForAnimationFrame();
    TakeSentKeys();
    TakeDroppedFiles();
}
