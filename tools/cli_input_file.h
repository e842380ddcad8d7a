#pragma once
// Input files named on brassel-cli's command line, opened without blocking
// and refused with the reason when they are not regular files, cannot be read
// or are larger than the command can hold.

#include <cstddef>
#include <string>

// Caps on the text inputs: far above any real file, far below a load that
// would exhaust memory.
constexpr size_t MAX_SCENARIO_BYTES = size_t{16} << 20;
constexpr size_t MAX_QUERIES_BYTES = size_t{16} << 20;

// Throws UsageError ("WHAT PATH: reason") unless PATH names a regular file
// that can be opened for reading.
void CheckInputFile(const std::string& path, const std::string& what);

// The whole content of a regular file of at most maxBytes; with allowStdin,
// "-" reads standard input (whatever it is) up to the same cap. Throws
// UsageError with the reason otherwise.
std::string ReadInputFile(const std::string& path, const std::string& what, size_t maxBytes,
                          bool allowStdin = false);
