#pragma once
// Where a font's file comes from: each backend finds the file for a face name
// (the desktop through fontconfig, the browser from the file embedded in the
// page); the portable font code (gdi_font.cpp) reads and rasterises it.

#include <string>

struct FontFile {
    std::string path;
    int index = 0; // the face's number in a collection file
};

// The file for a family name, weight (0 for the default, else 1 to 1000) and
// slant: the face of that name, or the backend's best match when no face of
// that name is installed. False when no file can be found at all.
bool FindFontFile(const char* family, int weight, bool italic, FontFile& found);
