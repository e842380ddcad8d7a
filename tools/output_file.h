#pragma once
// The files brassel-cli writes (snap's frame, animate's GIF, compare's contact
// sheet): checked before any work, so a mistyped name is a usage error, not a
// failure after it; then written through the tools' one writer
// (tools/file_writer.h).

#include <cstdint>
#include <string>

#include "tools/file_writer.h"

// Throws UsageError naming the option when path's folder does not exist or
// cannot be written, or path is a folder.
void CheckOutputFile(const std::string& path, const std::string& option);

// Encodes height rows of width 0x00RRGGBB pixels as a PNG and writes it with
// WriteOutputFile.
void WritePngFile(const std::string& path, const uint32_t* pixels, uint32_t width, uint32_t height);
