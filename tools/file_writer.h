#pragma once
// The one writer of every file the tools make (brassel-cli's snap, animate and
// compare outputs, and the shipped maps brassel-make-maps draws): the file is
// written beside the old one and renamed over it, every write checked.

#include <string>

// Puts the bytes in the file at path. A regular file (or a new one, or a
// symbolic link, which is replaced, not followed) is written beside it under
// a private name, flushed to the disk and renamed over it, so a failed write
// leaves the old file as it was and no partial file; anything else (a
// device, a pipe) is written as it is. Throws std::runtime_error "cannot
// write PATH: reason" on any failure.
void WriteOutputFile(const std::string& path, const std::string& bytes);

// Throws std::runtime_error "cannot write PATH: reason".
[[noreturn]] void CannotWrite(const std::string& path, int error);
