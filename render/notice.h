#pragma once
// A one-line notice shown inside the window for a few seconds, at the bottom
// of every frame: what the user would otherwise only find on standard error
// (a map that cannot be opened, a map cut to the grid), or what a command
// did. A new notice replaces the one shown.

#include <string>

constexpr double NOTICE_SECONDS = 5.0;

// Shows text (one line; control bytes are shown escaped, and a line wider
// than the window is cut) on the frames of the next `seconds`.
void ShowNotice(const std::string& text, double seconds = NOTICE_SECONDS);
// The notice being shown, or "" when none is.
std::string CurrentNotice();
// Draws the notice over the frame while it lasts; nothing otherwise. Inside
// a scene, with the device's default states.
void DrawNotice();
