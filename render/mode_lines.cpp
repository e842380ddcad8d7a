/*
 * Storage for the mode lines that the panel drawing reads each frame.
 */
#include "render/mode_lines.h"

std::vector<std::string> ModeLines;
