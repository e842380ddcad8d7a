#pragma once
// The JSON line brassel-cli search prints for one search, for the commands
// that print it after a search of their own (trace).

#include <cstdint>

// Prints the line for the search the program's search object ran last, from
// (sx, sy) to (gx, gy).
void PrintSearchLine(uint32_t sx, uint32_t sy, uint32_t gx, uint32_t gy);
