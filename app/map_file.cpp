#include "app/map_file.h"
#include "app/map_editor.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "globals/settings.h"
#include "platform/gdi.h"
#include "platform/message_text.h"
#include "render/map_picture.h"
#include "render/notice.h"
#include "render/render.h"
#include "render/workbench_search.h"

bool InspectMapFile(const std::string& fileName, MapFileFacts& facts, std::string& reason) {
    facts = MapFileFacts{};
    reason.clear();
    // Held from now on: the load that follows, and every reload of this
    // name, takes the picture decoded here.
    BITMAP info{};
    UINT gridCellSize = 0;
    if (!HoldImageFile(fileName.c_str(), &info, &gridCellSize)) {
        reason = GetLastImageLoadError();
        if (reason.empty()) {
            reason = "not a readable map";
        }
        return false;
    }
    facts.width = info.bmWidth;
    facts.height = info.bmHeight;
    facts.gridCellSize = gridCellSize;
    return true;
}

std::string CutNotice(const std::string& fileName, const MapFileFacts& facts) {
    const LONG columns = static_cast<LONG>(GRID_COLUMNS);
    const LONG rows = static_cast<LONG>(GRID_ROWS);
    if (facts.width <= columns && facts.height <= rows) {
        return "";
    }
    // A grid map larger than the grid is drawn at one pixel per cell.
    const LONG k = facts.gridCellSize > 0 ? static_cast<LONG>(facts.gridCellSize) : 1;
    const LONG shownColumns = std::min(facts.width, columns) / k;
    const LONG shownRows = std::min(facts.height, rows) / k;
    return EscapeControlBytes(std::filesystem::path(fileName).filename().string()) + " is " +
           std::to_string(facts.width / k) + " x " + std::to_string(facts.height / k) +
           (facts.gridCellSize > 0 ? " cells" : " pixels") + "; shown: the top-left " +
           std::to_string(shownColumns) + " x " + std::to_string(shownRows);
}

bool OpenMapFile(const std::string& fileName, bool useGridCellSize) {
    MapFileFacts facts;
    std::string reason;
    if (!InspectMapFile(fileName, facts, reason)) {
        std::fprintf(stderr, "brassel: cannot open map %s: %s; the current map stays\n",
                     EscapeControlBytes(fileName).c_str(), reason.c_str());
        // The window names the file without its folders (a dropped file
        // may lie in a folder the user never named).
        ShowNotice("cannot open map " + std::filesystem::path(fileName).filename().string() + ": " +
                   reason);
        return false;
    }
    ForgetMapEdits();
    DrawCalculatingFrame();
    MapFileName = fileName;
    if (useGridCellSize && facts.gridCellSize > 0) {
        CellSize = facts.gridCellSize;
    }
    LoadMap(MapFileName);
    const std::string cut = CutNotice(fileName, facts);
    if (!cut.empty()) {
        std::fprintf(stderr, "brassel: %s\n", cut.c_str());
        ShowNotice(cut);
    }
    return true;
}
