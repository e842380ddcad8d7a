#pragma once
// The figures panel the I key toggles: the last search's figures in a second
// panel at the top right, clear of the designed one (at the bottom right
// while the marks would lie under it there); the start and goal cells
// marked; and after a failed search the path kept from before drawn dimmed,
// with how the search ended beside it. Off, the frame is exactly the
// designed one.

#include "globals/settings.h"

// I: off at start-up.
extern Switch ShowInfoPanel;

// The marks over the grid layers and the path, before the designed panel is
// drawn (which stays on top of them). Nothing while the panel is off.
void DrawInfoMarks();
// The figures panel, after the designed panel and its text. Nothing while
// the panel is off.
void DrawInfoPanel();
