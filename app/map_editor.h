#pragma once
// Edit mode: E switches it on and off. In it, a left-button drag paints
// walls on the cells it crosses at the current cell size, and Shift with
// the left button, or the middle button, erases them; the search keeps
// running every frame. Ctrl+Z undoes the last stroke (the last
// UNDO_STROKES of them), Ctrl+S saves the map (map_save.h).
//
// An edit lives in the map's picture, so it stays through a change of the
// cell size; another map (the arrow keys' next one, a dropped file) drops
// the edits and their history.

#include <cstddef>

#include "platform/window_system.h"

constexpr size_t UNDO_STROKES = 256;

// The editor's part of the window procedure, called before the designed
// handling. True when the message was the editor's key; mouse messages are
// watched and left to the designed handling (false).
bool EditorMessage(UINT message, WPARAM wParam, LPARAM lParam);

bool Editing();
// Strokes that can be undone.
size_t UndoableStrokes();

// The map is about to be loaded again (an arrow key): a stroke under way
// ends, so the reload reads it; for another map, the history goes too.
void EditorBeforeReload(bool anotherMap);
// The map is about to be replaced by a file: its edits' history goes.
void ForgetMapEdits();
// Out of edit mode, no history: as at start-up.
void ResetEditor();
