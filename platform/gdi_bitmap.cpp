// Bitmaps of the graphics stand-in: map files (BMP, PNG or grid map, told
// apart by their first bytes) loaded into the display's 32-bit format, DIB
// sections, and reading single pixels.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/data_path.h"
#include "platform/grid_map.h"
#include "platform/internal/bmp_decode.h"
#include "platform/internal/gdi_objects.h"
#include "platform/internal/grid_map_decode.h"
#include "platform/internal/png_decode.h"

namespace {

// The largest file worth reading: the biggest bitmap we accept, uncompressed
// at 32 bits per pixel, with room for its headers.
constexpr off_t MAX_FILE_BYTES = static_cast<off_t>(BMP_MAX_PIXELS * 4 + 4096);

thread_local std::string LastLoadError;

// Reads a regular file whole. The open does not wait on a FIFO, and what is
// not a regular file (a directory, a device, a FIFO) is refused by name.
bool ReadWholeFile(const char* name, std::vector<unsigned char>& bytes, std::string& error) {
    int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat status {};
    bool ok = false;
    if (::fstat(fd, &status) != 0) {
        error = std::strerror(errno);
    } else if (!S_ISREG(status.st_mode)) {
        error = S_ISDIR(status.st_mode) ? std::strerror(EISDIR) : "not a regular file";
    } else if (status.st_size > MAX_FILE_BYTES) {
        error = "file too large for a bitmap";
    } else {
        bytes.resize(static_cast<size_t>(status.st_size));
        size_t done = 0;
        ok = true;
        while (ok && done < bytes.size()) {
            ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                error = n < 0 ? std::strerror(errno) : "cannot read file";
                ok = false;
            } else {
                done += static_cast<size_t>(n);
            }
        }
    }
    ::close(fd);
    return ok;
}

HGDIOBJ LoadBitmapFile(const char* name, std::string& error) {
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(name, bytes, error)) {
        return nullptr;
    }
    DecodedBmp decoded;
    UINT cellSize = 0;
    bool decodedOk = false;
    if (LooksLikePng(bytes.data(), bytes.size())) {
        decodedOk = DecodePng(bytes.data(), bytes.size(), decoded, error);
    } else if (LooksLikeGridMap(bytes.data(), bytes.size())) {
        decodedOk = DecodeGridMap(bytes.data(), bytes.size(), decoded, cellSize, error);
    } else {
        decodedOk = DecodeBmp(bytes.data(), bytes.size(), decoded, error);
        if (!decodedOk && error == "not a BMP file") {
            error = "not a BMP, PNG or grid map file";
        }
    }
    if (!decodedOk) {
        return nullptr;
    }
    auto bitmap = std::make_unique<GdiBitmap>();
    bitmap->gridCellSize = cellSize;
    bitmap->width = decoded.width;
    bitmap->height = decoded.height;
    bitmap->pixels = std::move(decoded.pixels);
    return AddGdiBitmap(std::move(bitmap));
}

} // namespace

HGDIOBJ LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int width, int height, UINT flags) {
    LastLoadError.clear();
    if (instance != nullptr || name == nullptr || type != IMAGE_BITMAP || width != 0 ||
        height != 0 || flags != LR_LOADFROMFILE) {
        LastLoadError = "unsupported image request";
        return nullptr;
    }
    return LoadBitmapFile(ResolveDataPath(name).c_str(), LastLoadError);
}

const char* GetLastImageLoadError() {
    return LastLoadError.c_str();
}

UINT GetGridMapCellSize(HBITMAP bitmap) {
    const GdiBitmap* found = FindGdiBitmap(bitmap);
    return found != nullptr ? found->gridCellSize : 0;
}

COLORREF GetPixel(HDC dc, int x, int y) {
    GdiBitmap* bitmap = FindSelectedBitmap(dc);
    if (bitmap == nullptr || !bitmap->Contains(x, y)) {
        return CLR_INVALID;
    }
    DWORD pixel = bitmap->Row(y)[x];
    return ((pixel >> 16) & 0xFF) | (pixel & 0xFF00) | ((pixel & 0xFF) << 16);
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, void* section,
                         DWORD) {
    if (bits != nullptr) {
        *bits = nullptr;
    }
    if (info == nullptr || bits == nullptr || section != nullptr || usage != DIB_RGB_COLORS) {
        return nullptr;
    }
    const BITMAPINFOHEADER& header = info->bmiHeader;
    int64_t width = header.biWidth;
    int64_t rows = header.biHeight < 0 ? -static_cast<int64_t>(header.biHeight) : header.biHeight;
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biPlanes != 1 ||
        header.biBitCount != 32 || header.biCompression != BI_RGB || width < 1 || rows < 1 ||
        width > BMP_MAX_SIDE || rows > BMP_MAX_SIDE ||
        static_cast<uint64_t>(width * rows) > BMP_MAX_PIXELS) {
        return nullptr;
    }
    auto bitmap = std::make_unique<GdiBitmap>();
    bitmap->width = static_cast<LONG>(width);
    bitmap->height = static_cast<LONG>(rows);
    bitmap->bottomUp = header.biHeight > 0;
    bitmap->isSection = true;
    bitmap->pixels.assign(static_cast<size_t>(width * rows), 0);
    *bits = bitmap->pixels.data();
    return static_cast<HBITMAP>(AddGdiBitmap(std::move(bitmap)));
}
