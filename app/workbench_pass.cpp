/*
 * Rebuilds the panel's mode lines from scratch each pass, and renders the live search only when no
 * replay frame was drawn.
 */
#include "app/workbench_pass.h"

#include "app/map_editor.h"
#include "app/replay.h"
#include "render/mode_lines.h"
#include "render/render.h"

void RenderPass() {
    ModeLines.clear();
    if (Editing()) {
        ModeLines.push_back("E: Edit mode");
    }
    if (!DrawReplayFrame()) {
        Render();
    }
}

void ResetWorkbenchModes() {
    EndReplay();
    ResetEditor();
    ModeLines.clear();
}
