/*
 * Keeps the three message queues and the mouse and key state that messages carry, and builds the
 * message loop functions on them. PeekMessageA first lets the backend move its events into the
 * input queue. It then searches the posted, input and scripted queues in that order, so a posted
 * message, WM_QUIT included, is taken before any input. Scripted messages are taken only when
 * neither other queue holds a match. Each queue is a function-local static made on first use.
 * MakeMessage stamps the time and LastMouse when a message is queued, not when it is taken.
 */
#include "platform/internal/message_queues.h"

#include <array>
#include <chrono>

#include "platform/internal/backend.h"

std::deque<MSG>& PostedQueue() {
    static std::deque<MSG> queue;
    return queue;
}

std::deque<MSG>& InputQueue() {
    static std::deque<MSG> queue;
    return queue;
}

namespace {

// Scripted messages carry no window, time or position; TakeScripted adds them when the message is
// taken.
struct ScriptedMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

std::deque<ScriptedMessage>& ScriptedQueue() {
    static std::deque<ScriptedMessage> queue;
    return queue;
}

// Scripted messages go to the oldest living window; they wait while there is none.
bool TakeScripted(MSG* message, HWND window, UINT filterMin, UINT filterMax, bool remove) {
    // The target is chosen at taking time, so a message queued before any window exists waits and
    // then goes to whichever window is then oldest.
    HWND target = FirstWindow();
    if (target == nullptr) {
        return false;
    }
    auto& queue = ScriptedQueue();
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        MSG candidate = MakeMessage(target, it->message, it->wParam, it->lParam);
        if (MessageMatches(candidate, window, filterMin, filterMax)) {
            *message = candidate;
            if (remove) {
                queue.erase(it);
            }
            return true;
        }
    }
    return false;
}

// Which keys are down, as of the last message taken from the queue: the
// program reads Shift and Ctrl with the message they came before, not as
// the keyboard stands when the message is finally handled.
std::array<bool, 256>& KeysDown() {
    // Indexed by virtual-key code; only NoteKeyMessage changes it.
    static std::array<bool, 256> down{};
    return down;
}

void NoteKeyMessage(const MSG& message) {
    if ((message.message == WM_KEYDOWN || message.message == WM_KEYUP) && message.wParam < 256) {
        KeysDown()[message.wParam] = message.message == WM_KEYDOWN;
    }
}

} // namespace

POINT LastMouse = {0, 0};
WPARAM HeldButtons = 0;

DWORD MessageTime() {
    using namespace std::chrono;
    // The clock starts at the first call, so the first message made is stamped near 0.
    static const steady_clock::time_point start = steady_clock::now();
    auto elapsed = duration_cast<milliseconds>(steady_clock::now() - start).count();
    // Only the low 32 bits are kept, so the time wraps to 0 after about 49.7 days.
    return static_cast<DWORD>(static_cast<uint64_t>(elapsed));
}

MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return MSG{window, message, wParam, lParam, MessageTime(), LastMouse};
}

bool MessageMatches(const MSG& message, HWND window, UINT filterMin, UINT filterMax) {
    // A null filter window matches every message, those with a null hwnd included.
    if (window != nullptr && message.hwnd != window) {
        return false;
    }
    // A 0, 0 filter matches everything; otherwise the range is inclusive, and a filterMin above
    // filterMax matches nothing.
    return (filterMin == 0 && filterMax == 0) ||
           (message.message >= filterMin && message.message <= filterMax);
}

bool TakeFrom(std::deque<MSG>& queue, MSG* message, HWND window, UINT filterMin, UINT filterMax,
              bool remove) {
    // The first match is taken and earlier non-matching messages stay in place, so filtering can
    // take messages out of order.
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (MessageMatches(*it, window, filterMin, filterMax)) {
            *message = *it;
            if (remove) {
                queue.erase(it);
            }
            return true;
        }
    }
    return false;
}

void QueueMouseButton(HWND window, UINT classStyle, WPARAM mask, bool down, bool secondOfSeries,
                      POINT client) {
    // LastMouse is set before MakeMessage, so the message's pt is the click position.
    LastMouse = client;
    UINT message = 0;
    if (down) {
        // HeldButtons changes before the message is built: after left down, a right down carries
        // MK_LBUTTON | MK_RBUTTON, and the right up then carries MK_LBUTTON.
        HeldButtons |= mask;
        const bool doubleClick = (classStyle & CS_DBLCLKS) != 0 && secondOfSeries;
        if (mask == MK_LBUTTON) {
            message = doubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
        } else if (mask == MK_MBUTTON) {
            message = doubleClick ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN;
        } else {
            message = doubleClick ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN;
        }
    } else {
        HeldButtons &= ~mask;
        message = mask == MK_LBUTTON   ? WM_LBUTTONUP
                  : mask == MK_MBUTTON ? WM_MBUTTONUP
                                       : WM_RBUTTONUP;
    }
    // The WORD casts keep the low 16 bits, so a client x of -3 is packed as 0xFFFD.
    const LPARAM position = MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y));
    InputQueue().push_back(MakeMessage(window, message, HeldButtons, position));
}

void DropMessagesFor(HWND window) {
    for (auto* queue : {&PostedQueue(), &InputQueue()}) {
        // Scripted messages have no window until taken, so they stay queued.
        std::erase_if(*queue, [window](const MSG& message) { return message.hwnd == window; });
    }
}

BOOL TranslateMessage(const MSG* message) {
    (void)message;
    return FALSE;
}

LRESULT DispatchMessageA(const MSG* message) {
    // A null message, or a handle without a living procedure (the null hwnd of WM_QUIT included),
    // returns 0 without a call.
    WNDPROC procedure = message != nullptr ? WindowProcedure(message->hwnd) : nullptr;
    if (procedure == nullptr) {
        return 0;
    }
    // The procedure may destroy its window; nothing of the window is used after the call.
    return procedure(message->hwnd, message->message, message->wParam, message->lParam);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A null window is accepted and queued with no window; a handle without a procedure is
    // refused.
    if (window != nullptr && WindowProcedure(window) == nullptr) {
        return FALSE;
    }
    PostedQueue().push_back(MakeMessage(window, message, wParam, lParam));
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    // WM_QUIT queues behind messages already posted, so those are taken first; wParam carries the
    // exit code.
    PostedQueue().push_back(MakeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0));
}

void PushScriptedMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    ScriptedQueue().push_back(ScriptedMessage{message, wParam, lParam});
}

size_t PendingScriptedMessages() {
    return ScriptedQueue().size();
}

BOOL PeekMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (message == nullptr) {
        return FALSE;
    }
    // Backend input is gathered even when the caller only peeks.
    TakeBackendInput();
    bool remove = (removeFlags & PM_REMOVE) != 0;
    bool found = TakeFrom(PostedQueue(), message, window, filterMin, filterMax, remove) ||
                 TakeFrom(InputQueue(), message, window, filterMin, filterMax, remove) ||
                 TakeScripted(message, window, filterMin, filterMax, remove);
    // Only a removing call updates KeysDown, so GetKeyState follows the messages the program has
    // taken and a peek leaves it unchanged.
    if (found && remove) {
        NoteKeyMessage(*message);
    }
    return found ? TRUE : FALSE;
}

SHORT GetKeyState(int virtualKey) {
    const bool down = virtualKey >= 0 && virtualKey < 256 && KeysDown()[size_t(virtualKey)];
    // Only the down bit 0x8000 is ever set; no toggle state is reported.
    return down ? static_cast<SHORT>(0x8000) : SHORT{0};
}
