/*
 * Each load hands the file to Search at CellSize, then rebuilds MapSurface from the bitmap that
 * load decoded, releasing the previous picture first. MapCopyRect is reset to GRID_COLUMNS by
 * GRID_ROWS on every rebuild. ReleaseMap frees both the search's bitmap and the picture.
 */
#include "render/map_picture.h"

#include "globals/platform_objects.h"
#include "globals/settings.h"
#include "render/map_surface.h"
#include "render/workbench_search.h"

IDirect3DSurface8* MapSurface = nullptr;
RECT MapCopyRect = {};

namespace {

void ReleasePicture() {
    if (MapSurface != nullptr) {
        MapSurface->Release();
        MapSurface = nullptr;
    }
}

// The picture of the bitmap the search's load just decoded, not of the file
// read again.
void MakePicture() {
    ReleasePicture();
    if (Search.MapBitmap != nullptr) {
        MapSurface =
            MakeImageSurface(D3DDevice, Search.MapDC, Search.MapBitmap, DisplayMode.Format);
    }
    // Set even when no surface was made; the frame then skips the copy anyway.
    MapCopyRect = {0, 0, static_cast<LONG>(GRID_COLUMNS), static_cast<LONG>(GRID_ROWS)};
}

} // namespace

void LoadMap(const std::string& fileName) {
    Search.LoadMap(fileName, CellSize);
    MakePicture();
}

bool LoadMapQuietly(const std::string& fileName, std::string& reason) {
    const bool loaded = Search.LoadMapQuietly(fileName, CellSize, reason);
    // The picture is remade even when the load failed, so an old picture never outlives its map.
    MakePicture();
    return loaded;
}

void ReleaseMap() {
    Search.ReleaseMap();
    ReleasePicture();
}
