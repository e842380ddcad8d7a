#pragma once
// The replay of the last search, in the program's own loop and driven by its
// messages: R starts it (and ends it, back to the live search), Space pauses
// and resumes, comma and period step one expansion back and forward (with
// Shift: to the first and the last), + and - change the speed. While it
// runs no search is made: each frame shows the cells the first k expansions
// reached, with the visited layer on, and the panel says "expansion k of n".

#include <string>
#include <vector>

#include "platform/window_system.h"

// The replay's keys. True when the message was one of them (the replay took
// it). A key or a drop that changes the map ends the replay first and is
// left to the window procedure (false).
bool ReplayMessage(UINT message, WPARAM wParam, LPARAM lParam);

bool Replaying();
// Back to the live search: the last search's own state is put back.
void EndReplay();

// Draws the replay's frame for this pass, its lines added to the panel's
// mode lines: false, with nothing drawn, when no replay runs.
bool DrawReplayFrame();

// The panel's lines for the replay: the speed or "paused", then the counter.
std::vector<std::string> ReplayModeLines();

// The clock the replay plays by: the performance counter, or, for headless
// runs (brassel-cli snap, the tests), one sixtieth of a second for every
// frame drawn, so a scripted run shows the same frames every time.
void UseFrameClock(bool frameClock);
