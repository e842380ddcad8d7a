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

// Ties the header's limit to the decoder's: the largest accepted picture at 4 bytes per pixel,
// plus 4096 bytes for headers.
static_assert(MAX_MAP_FILE_BYTES == BMP_MAX_PIXELS * 4 + 4096);
// Held as off_t so it compares directly with a stat size.
constexpr off_t MAX_FILE_BYTES = static_cast<off_t>(MAX_MAP_FILE_BYTES);

// Per thread, so GetLastImageLoadError reports only this thread's last LoadImageA or
// HoldImageFile; the pointer it returns stays valid until the next such call here.
thread_local std::string LastLoadError;

// Which file a descriptor reads: the same name with another identity is
// another file, or the same file changed.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    // Device and inode name the file, and size, modification and change times tell whether it
    // changed. A rewrite that keeps the size still moves the times.
    static FileIdentity Of(const struct stat& status) {
        return {status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
    }
    // All five fields must match, with times compared to the nanosecond.
    bool operator==(const FileIdentity& other) const {
        auto same = [](const timespec& a, const timespec& b) {
            return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
        };
        return device == other.device && inode == other.inode && size == other.size &&
               same(modified, other.modified) && same(changed, other.changed);
    }
};

// The picture of the map file the user named last (see HoldImageFile), and
// the last such file that gave none, with its reason.
struct HeldImage {
    std::string name;
    FileIdentity identity;
    GdiBitmap bitmap;
    bool held = false;
};
// Only one picture is held at a time; a successful HoldImageFile or HoldEditedImage of any name
// replaces it.
HeldImage Held;
// Only the most recent refusal is remembered, so alternating between two bad files decodes each
// every time.
struct {
    std::string name;
    FileIdentity identity;
    std::string reason;
} LastRefused;

// Reads a regular file whole. The open does not wait on a FIFO, and what is
// not a regular file (a directory, a device, a FIFO) is refused by name.
bool ReadWholeFile(const char* name, std::vector<unsigned char>& bytes, FileIdentity& identity,
                   std::string& error) {
    // O_NONBLOCK lets the open of a FIFO with no writer return at once, and the fstat below then
    // refuses it.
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
        // The identity comes from the open descriptor, so it describes the very file whose bytes
        // are read, even if the name is replaced meanwhile.
        identity = FileIdentity::Of(status);
        bytes.resize(static_cast<size_t>(status.st_size));
        size_t done = 0;
        ok = true;
        // Short reads continue from where they stopped and EINTR retries. A 0 before all bytes
        // arrive means the file shrank after fstat.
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

// Reads and decodes a map file into bitmap; false with the reason.
bool DecodeMapFile(const char* name, GdiBitmap& bitmap, FileIdentity& identity,
                   std::string& error) {
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(name, bytes, identity, error)) {
        return false;
    }
    DecodedBmp decoded;
    UINT cellSize = 0;
    bool decodedOk = false;
    // PNG is told by its signature and grid maps by their text. Anything else goes to the BMP
    // decoder, so its "not a BMP file" is widened to name all three kinds.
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
        return false;
    }
    // Starts from a fresh bitmap so no field of a previous use survives. gridCellSize stays 0 for
    // PNG and BMP.
    bitmap = GdiBitmap{};
    bitmap.gridCellSize = cellSize;
    bitmap.width = decoded.width;
    bitmap.height = decoded.height;
    bitmap.pixels = std::move(decoded.pixels);
    return true;
}

// Fills the record as GetObjectA would for a loaded bitmap: 4 bytes per pixel row and no bits
// pointer.
void Describe(const GdiBitmap& bitmap, BITMAP* info, UINT* gridCellSize) {
    if (info != nullptr) {
        *info = BITMAP{0, bitmap.width, bitmap.height, bitmap.width * 4, 1, 32, nullptr};
    }
    if (gridCellSize != nullptr) {
        *gridCellSize = bitmap.gridCellSize;
    }
}

} // namespace

HGDIOBJ LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int width, int height, UINT flags) {
    // Cleared first, so a success leaves "".
    LastLoadError.clear();
    if (instance != nullptr || name == nullptr || type != IMAGE_BITMAP || width != 0 ||
        height != 0 || flags != LR_LOADFROMFILE) {
        LastLoadError = "unsupported image request";
        return nullptr;
    }
    // A held name never touches the file: each call gets its own copy of the held picture, which
    // may be an edited one. Other names are read and decoded on every call.
    if (Held.held && Held.name == name) {
        return AddGdiBitmap(std::make_unique<GdiBitmap>(Held.bitmap));
    }
    auto bitmap = std::make_unique<GdiBitmap>();
    FileIdentity identity;
    if (!DecodeMapFile(DataFilePath(name).c_str(), *bitmap, identity, LastLoadError)) {
        return nullptr;
    }
    return AddGdiBitmap(std::move(bitmap));
}

BOOL HoldImageFile(LPCSTR name, BITMAP* info, UINT* gridCellSize) {
    LastLoadError.clear();
    if (name == nullptr) {
        LastLoadError = "no file name";
        return FALSE;
    }
    const std::string path = DataFilePath(name);
    struct stat status {};
    // stat follows the name as it is now, to compare against what was held or refused.
    const bool found = ::stat(path.c_str(), &status) == 0;
    const FileIdentity now = found ? FileIdentity::Of(status) : FileIdentity{};
    // The same file, unchanged: its picture, or its reason, is known already.
    if (found && Held.held && Held.name == name && Held.identity == now) {
        Describe(Held.bitmap, info, gridCellSize);
        return TRUE;
    }
    // A refused file that has not changed is not decoded again; once it changes, it is retried.
    if (found && LastRefused.name == name && LastRefused.identity == now) {
        LastLoadError = LastRefused.reason;
        return FALSE;
    }
    GdiBitmap bitmap;
    FileIdentity identity;
    if (!DecodeMapFile(path.c_str(), bitmap, identity, LastLoadError)) {
        // A missing file is not recorded as refused, so the next call looks for it again.
        if (found) {
            LastRefused = {name, now, LastLoadError};
        }
        return FALSE;
    }
    // Held changes only on success, so a failed attempt keeps the earlier picture for LoadImageA.
    Held.name = name;
    Held.identity = identity;
    Held.bitmap = std::move(bitmap);
    Held.held = true;
    Describe(Held.bitmap, info, gridCellSize);
    return TRUE;
}

void ReleaseHeldImage() {
    // Also clears held, so LoadImageA of the old name reads its file again.
    Held = HeldImage{};
}

BOOL HoldEditedImage(LPCSTR name, HBITMAP bitmap) {
    const GdiBitmap* found = FindGdiBitmap(bitmap);
    if (name == nullptr || found == nullptr) {
        return FALSE;
    }
    Held.name = name;
    // No file has this picture: the file's identity stays unknown, so a
    // HoldImageFile of the name reads the file again.
    Held.identity = FileIdentity{};
    // Copies the pixels and layout. isSection is cleared so copies LoadImageA hands out are plain
    // bitmaps.
    Held.bitmap = *found;
    Held.bitmap.isSection = false;
    Held.held = true;
    return TRUE;
}

const char* GetLastImageLoadError() {
    return LastLoadError.c_str();
}

// 0 also for an unknown or stale handle.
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
    // Stored pixels are 0x00RRGGBB and COLORREF is 0x00BBGGRR, so red and blue swap. For example,
    // stored 0x00112233 reads as 0x00332211.
    return ((pixel >> 16) & 0xFF) | (pixel & 0xFF00) | ((pixel & 0xFF) << 16);
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) {
    GdiBitmap* bitmap = FindSelectedBitmap(dc);
    if (bitmap == nullptr || !bitmap->Contains(x, y)) {
        return CLR_INVALID;
    }
    // The top byte is dropped before storing, and the masked colour is returned. For example,
    // 0xFF0000FF stores 0x00FF0000 and returns 0x000000FF.
    colour &= 0x00FFFFFF;
    bitmap->Row(y)[x] = ((colour >> 16) & 0xFF) | (colour & 0xFF00) | ((colour & 0xFF) << 16);
    return colour;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, void* section,
                         DWORD) {
    // Nulled first, so every refused request leaves *bits null.
    if (bits != nullptr) {
        *bits = nullptr;
    }
    if (info == nullptr || bits == nullptr || section != nullptr || usage != DIB_RGB_COLORS) {
        return nullptr;
    }
    const BITMAPINFOHEADER& header = info->bmiHeader;
    int64_t width = header.biWidth;
    // A negative height means top-down rows. Its magnitude is taken in 64 bits, and each side is
    // bounded before the pixel count is checked.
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
    // Zero pixels start out black.
    bitmap->pixels.assign(static_cast<size_t>(width * rows), 0);
    *bits = bitmap->pixels.data();
    return static_cast<HBITMAP>(AddGdiBitmap(std::move(bitmap)));
}
