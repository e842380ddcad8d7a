#pragma once
// The last search replayed in the workbench: its frame drawn with the cells
// reached by the first expansions, step by step, then the live workbench
// again. The page's "replay" control drives it between two passes of the main
// loop, while the loop waits; C names, so the page can call them.

#include <cstdint>

extern "C" {
// Reads back the last search's expansion order; returns its number of
// expansions (0: nothing to replay, e.g. before the first search).
uint32_t ReplayBegin();
// Draws and presents the frame after the first `steps` expansions (steps only
// grow during a replay).
void ReplayShow(uint32_t steps);
// Puts back what the last search left, for the loop's next frame.
void ReplayEnd();
}
