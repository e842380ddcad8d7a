#pragma once
// The output files of commands that work for a while before they write
// (animate, compare): their folder is checked first, so a mistyped name is a
// usage error before any work, not a failure after it.

#include <string>

// Throws UsageError naming the option when path's folder does not exist or
// cannot be written, or path is a folder.
void CheckOutputFile(const std::string& path, const std::string& option);
