#pragma once
// Ctrl+S in edit mode: the map as it stands written beside the opened map
// under a new name, never over an existing file: NAME-edited.EXT, else
// NAME-edited-2.EXT, -3 and so on. A grid map file is saved as a grid map
// file (.map, '.' free and '@' blocked, at its own cells); any other map as
// a PNG of its picture. Said in one line; in the page the file is offered
// as a download.

#include <functional>
#include <string>

// The first name for a save of the map `opened` with the extension (".png"
// or ".map"), in the same folder, that taken(name) says is not in use.
std::string EditedMapName(const std::string& opened, const std::string& extension,
                          const std::function<bool(const std::string&)>& taken);

// Saves the current map; false (said why) when it cannot be written.
bool SaveEditedMap();

// Where the editor's one-line reports go: standard error (the page shows it
// beside the canvas) and a notice in the window.
void TellUser(const std::string& line);
