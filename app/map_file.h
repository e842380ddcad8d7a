#pragma once
// A map file the user names (dropped on the workbench, or given to
// brassel-cli): checked before anything changes, loaded like an arrow key's
// reload, and a note when only part of it fits the 800 x 600 grid.

#include <string>

#include "platform/win_types.h"

// What a map file holds, learnt by decoding it on its own.
struct MapFileFacts {
    LONG width = 0; // the picture's pixels
    LONG height = 0;
    UINT gridCellSize = 0; // pixels per map cell for a grid map file, 0 for a picture
};

// Decodes the file without touching the current map, and holds its picture
// for the loads of that name that follow (HoldImageFile): the file is read
// once, and a reload does not read it again. False with the reason when it
// gives no map.
bool InspectMapFile(const std::string& fileName, MapFileFacts& facts, std::string& reason);

// "NAME is W x H cells; shown: the top-left 800 x 600" ("pixels" for a
// picture) when the map is larger than the grid, "" when it fits.
std::string CutNotice(const std::string& fileName, const MapFileFacts& facts);

// Makes the file the current map, as a drop on the window does: a file that
// gives no map changes nothing and is reported in one line on standard error
// and in a notice in the window; otherwise the "Calculating..." notice is
// drawn over the last frame, MapFileName becomes the file, the cell size
// becomes the map's own for a grid map file (when useGridCellSize), the map is
// loaded, and a map larger than the grid is reported in one line and a
// notice. False when the file gave no map.
bool OpenMapFile(const std::string& fileName, bool useGridCellSize = true);
