#pragma once
// The files brassel-cli writes (snap's frame, animate's GIF, compare's contact
// sheet), all through one writer: checked before any work, so a mistyped name
// is a usage error, not a failure after it; then written beside the old file
// and renamed over it, every write checked.

#include <cstdint>
#include <string>

// Throws UsageError naming the option when path's folder does not exist or
// cannot be written, or path is a folder.
void CheckOutputFile(const std::string& path, const std::string& option);

// Puts the bytes in the file at path. A regular file (or a new one, or a
// symbolic link, which is replaced, not followed) is written beside it under
// a private name, flushed to the disk and renamed over it, so a failed write
// leaves the old file as it was and no partial file; anything else (a
// device, a pipe) is written as it is. Throws std::runtime_error "cannot
// write PATH: reason" on any failure.
void WriteOutputFile(const std::string& path, const std::string& bytes);

// Throws std::runtime_error "cannot write PATH: reason".
[[noreturn]] void CannotWrite(const std::string& path, int error);

// Encodes height rows of width 0x00RRGGBB pixels as a PNG and writes it with
// WriteOutputFile.
void WritePngFile(const std::string& path, const uint32_t* pixels, uint32_t width, uint32_t height);
