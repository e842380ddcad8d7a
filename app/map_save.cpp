#include "app/map_save.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "globals/settings.h"
#include "platform/gdi.h"
#include "platform/grid_map.h"
#include "platform/message_text.h"
#include "platform/png_file.h"
#include "platform/window_system.h"
#include "render/notice.h"
#include "render/workbench_search.h"

namespace {

// Enough numbered names for any folder a person keeps.
constexpr int MAX_SAVE_NUMBER = 100000;

// The map's picture as a PNG file's bytes; false when it cannot be encoded.
bool EncodePicture(const BITMAP& info, std::vector<BYTE>& bytes) {
    std::vector<uint32_t> pixels(size_t(info.bmWidth) * size_t(info.bmHeight));
    for (LONG y = 0; y < info.bmHeight; y++) {
        for (LONG x = 0; x < info.bmWidth; x++) {
            // GetPixel's 0x00BBGGRR to the encoder's 0x00RRGGBB.
            const COLORREF colour = GetPixel(Search.MapDC, x, y);
            pixels[size_t(y) * size_t(info.bmWidth) + size_t(x)] =
                ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
        }
    }
    return EncodePixelsPng(pixels.data(), UINT(info.bmWidth), UINT(info.bmHeight),
                           UINT(info.bmWidth) * 4, bytes);
}

// The map's picture read as a grid map of cellSize-pixel cells, each blocked
// unless its top-left pixel is pure black: what the map loader reads at
// that cell size.
std::string FormatPictureGrid(const BITMAP& info, UINT cellSize) {
    GridMap grid;
    grid.width = uint32_t(info.bmWidth) / cellSize;
    grid.height = uint32_t(info.bmHeight) / cellSize;
    grid.blocked.resize(size_t(grid.width) * grid.height);
    for (uint32_t y = 0; y < grid.height; y++) {
        for (uint32_t x = 0; x < grid.width; x++) {
            grid.blocked[size_t(y) * grid.width + x] =
                GetPixel(Search.MapDC, int(x * cellSize), int(y * cellSize)) != 0;
        }
    }
    return FormatGridMap(grid);
}

// Writes the bytes into a new file of that name; EEXIST when it exists.
int WriteNewFile(const std::string& path, const void* bytes, size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        return errno;
    }
    const auto* data = static_cast<const char*>(bytes);
    size_t done = 0;
    int error = 0;
    while (done < size && error == 0) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
        } else {
            done += size_t(n);
        }
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(path.c_str());
    }
    return error;
}

bool Exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

} // namespace

void TellUser(const std::string& line) {
    std::fprintf(stderr, "brassel: %s\n", line.c_str());
    ShowNotice(line);
}

std::string EditedMapName(const std::string& opened, const std::string& extension,
                          const std::function<bool(const std::string&)>& taken) {
    const std::filesystem::path given(opened);
    const std::string stem = given.stem().string().empty() ? "map" : given.stem().string();
    for (int number = 1; number <= MAX_SAVE_NUMBER; number++) {
        const std::string suffix = number == 1 ? "-edited" : "-edited-" + std::to_string(number);
        const std::string name = (given.parent_path() / (stem + suffix + extension)).string();
        if (!taken(name)) {
            return name;
        }
    }
    return "";
}

bool SaveEditedMap() {
    BITMAP info{};
    if (Search.MapBitmap == nullptr || GetObjectA(Search.MapBitmap, sizeof info, &info) <= 0) {
        TellUser("cannot save the map: no map picture is loaded");
        return false;
    }
    const UINT gridCellSize = GetGridMapCellSize(Search.MapBitmap);
    std::vector<BYTE> bytes;
    if (gridCellSize > 0) {
        const std::string text = FormatPictureGrid(info, gridCellSize);
        bytes.assign(text.begin(), text.end());
    } else if (!EncodePicture(info, bytes)) {
        TellUser("cannot save the map: the picture cannot be encoded");
        return false;
    }

    // Beside the opened map; a shipped map found in the installed data
    // folder, whose folder is not here, is saved in the working directory.
    std::string opened = MapFileName;
    const std::filesystem::path folder = std::filesystem::path(opened).parent_path();
    std::error_code error;
    if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
        opened = std::filesystem::path(opened).filename().string();
    }
    const std::string extension = gridCellSize > 0 ? ".map" : ".png";
    std::string path;
    int failure = EEXIST;
    // Another program may take a name between the look and the write.
    for (int attempt = 0; attempt < 3 && failure == EEXIST; attempt++) {
        path = EditedMapName(opened, extension, Exists);
        failure = path.empty() ? EEXIST : WriteNewFile(path, bytes.data(), bytes.size());
    }
    if (failure != 0) {
        TellUser("cannot save the map as " + EscapeControlBytes(path) + ": " +
                 std::strerror(failure));
        return false;
    }
    if (!HandFileToUser(path.c_str())) {
        TellUser("cannot hand the saved map " + EscapeControlBytes(path) + " over");
        return false;
    }
    TellUser("saved the map as " + EscapeControlBytes(path));
    return true;
}
