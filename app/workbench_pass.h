#pragma once
// One frame of the main loop: the live search and its frame, or the
// replay's frame while a replay runs, with the panel's mode lines.

void RenderPass();

// Leaves edit mode and ends a replay, forgetting both: a new run of the
// program starts as the designed one does.
void ResetWorkbenchModes();
