#pragma once
// The workbench's map: a bitmap loaded into the search's grid at the current
// cell size, and the map picture the frame copies to the back buffer, made
// from the same decode.

#include <string>

#include "platform/direct3d.h"

// Null when the last map could not be read: the frame then skips the copy.
extern IDirect3DSurface8* MapSurface;
extern RECT MapCopyRect;

// Loads the file into Search at CellSize and makes the map picture. A file
// that cannot be read blocks every cell, leaves no picture, and says why on
// standard error.
void LoadMap(const std::string& fileName);
// LoadMap without the message: false, with the reason, when the file gave no
// bitmap.
bool LoadMapQuietly(const std::string& fileName, std::string& reason);
// Releases the map's bitmap and picture.
void ReleaseMap();
