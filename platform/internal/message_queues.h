#pragma once
// The message queues every backend's window system shares: posted messages
// (PostMessageA, PostQuitMessage), input messages (the backend's window
// events) and scripted messages (PushScriptedMessage), each first in, first
// out. PeekMessageA, DispatchMessageA, PostMessageA, PostQuitMessage and
// TranslateMessage are here (message_queues.cpp); PeekMessageA asks the
// backend for its input first (TakeBackendInput, backend.h).

#include <deque>

#include "platform/window_system.h"

std::deque<MSG>& PostedQueue();
std::deque<MSG>& InputQueue();

// The last mouse position in client pixels, which every message carries.
extern POINT LastMouse;

// Milliseconds since the window system started.
DWORD MessageTime();
MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// True when a message passes PeekMessageA's window and range filter.
bool MessageMatches(const MSG& message, HWND window, UINT filterMin, UINT filterMax);
// Takes the first matching message of a queue, or copies it when the caller
// leaves it queued; false when none matches.
bool TakeFrom(std::deque<MSG>& queue, MSG* message, HWND window, UINT filterMin, UINT filterMax,
              bool remove);
// The buttons held down, as mouse messages carry them in wParam.
extern WPARAM HeldButtons;
// Queues the message of a left, middle or right button (mask MK_LBUTTON,
// MK_MBUTTON or MK_RBUTTON) going down or up at the client position, and keeps HeldButtons.
// A press that is the second of a quick series becomes a double click when
// the window's class asks for them (CS_DBLCLKS in classStyle).
void QueueMouseButton(HWND window, UINT classStyle, WPARAM mask, bool down, bool secondOfSeries,
                      POINT client);

// Messages still queued for a window go with it when it is destroyed.
void DropMessagesFor(HWND window);

// From the window table: the procedure of a living window, else null.
WNDPROC WindowProcedure(HWND window);
