#pragma once
// The workbench run headless, as brassel-cli snap and the tests run it: the
// real WinMain and main loop, fed a script of window messages, one per frame
// as the loop takes them, with every presented frame kept.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window_system.h"

struct ScriptedEvent {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// The last frame presented: height rows of width pixels, 0x00RRGGBB.
struct PresentedFrame {
    std::vector<uint32_t> pixels;
    UINT width = 0;
    UINT height = 0;
};

// Runs the workbench in the current directory, its first map firstMap (the
// usual one when empty; another is opened as a dropped file is, at
// firstCellSize when not 0), until the script is worked off, then closes its
// window as a user would. Returns WinMain's exit code; frame
// holds the last presented frame (empty when none was presented). The
// replay plays by the frames drawn (UseFrameClock), so a script gives the
// same frames every time. The
// program linked with the headless backend opens no real window; linked with
// another, the workbench shows on it as it runs.
int RunWorkbenchHeadless(const std::vector<ScriptedEvent>& events, PresentedFrame& frame,
                         const std::string& firstMap = "", uint32_t firstCellSize = 0);
