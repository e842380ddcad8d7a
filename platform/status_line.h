#pragma once
// One line of text about the program's state, shown beside its window where
// the backend has a place for it: the page shows it under the canvas. The
// desktop and headless backends have no such place; the line is kept all
// the same, for whoever asks (tests).

#include <string>

// Sets the line; the backend's sink hears of it only when it changed.
void SetStatusLine(const std::string& text);
const std::string& GetStatusLine();

// Where a backend shows the line: called with each new text. Null: nowhere.
using StatusLineSink = void (*)(const char* text);
void SetStatusLineSink(StatusLineSink sink);
