#pragma once
// Lines the panel shows below its own for the modes the workbench adds (edit
// mode, the replay and its counter). Set by the shell before each frame;
// empty, the panel is exactly the designed one.

#include <string>
#include <vector>

extern std::vector<std::string> ModeLines;
