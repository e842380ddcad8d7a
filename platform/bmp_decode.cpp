// BMP decoding, all of it here: palettes of 1, 4 and 8 bits, 16-bit 555 and
// bit-field 565, 24 and 32 bits with or without masks, RLE4 and RLE8,
// bottom-up and top-down rows, and the 12-byte core header with 3-byte
// palette entries. The file is untrusted: every read is checked against its
// size, sizes are worked out in 64 bits, and files that would take absurd
// memory are refused before any pixel memory is taken.
//
// Choices where files are odd:
// - Pixel data starting inside the headers is refused.
// - The palette holds the entries the header asks for (all 2^bits when it says
//   0), cut to those that lie before the pixel data and inside the file; a
//   pixel whose index is past the palette refuses the whole file.
// - Bit-field masks are read right after the 40-byte header fields, whatever
//   the header's size; a mask of 0 gives a channel of 0, and three zero masks
//   mean the depth's usual layout. A channel of n bits is widened to 0..255 as
//   value * 255 / (2^n - 1), rounded down. Alpha is ignored.
// - Run-length pixels the stream skips (by a delta, an early end of line or
//   the end of the bitmap) are palette entry 0. Pixels a run or delta puts
//   past the end of a row or above the top row are dropped; the next row
//   starts at its own beginning all the same. An index past the palette
//   refuses the file even in a dropped pixel. A stream that ends without the
//   end-of-bitmap code is refused.

#include "platform/internal/bmp_decode.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace {

constexpr uint32_t COMPRESSION_RGB = 0;
constexpr uint32_t COMPRESSION_RLE8 = 1;
constexpr uint32_t COMPRESSION_RLE4 = 2;
constexpr uint32_t COMPRESSION_BITFIELDS = 3;

constexpr uint64_t FILE_HEADER_SIZE = 14;
constexpr uint32_t CORE_HEADER_SIZE = 12;
constexpr uint32_t INFO_HEADER_SIZE = 40;
// The OS/2 2.x header: compression 3 means something else there.
constexpr uint32_t OS2_HEADER_SIZE = 64;
constexpr uint32_t LARGEST_HEADER_SIZE = 124;
constexpr uint64_t MASKS_OFFSET = FILE_HEADER_SIZE + INFO_HEADER_SIZE;
constexpr uint64_t MASKS_SIZE = 12;

// The file's bytes; every read names an offset and is checked against the size.
struct Bytes {
    const uint8_t* data = nullptr;
    uint64_t size = 0;

    bool Has(uint64_t offset, uint64_t count) const {
        return offset <= size && count <= size - offset;
    }
    uint16_t U16(uint64_t at) const {
        return static_cast<uint16_t>(data[at] | (data[at + 1] << 8));
    }
    uint32_t U32(uint64_t at) const {
        return static_cast<uint32_t>(data[at]) | (static_cast<uint32_t>(data[at + 1]) << 8) |
               (static_cast<uint32_t>(data[at + 2]) << 16) |
               (static_cast<uint32_t>(data[at + 3]) << 24);
    }
};

// What the header says about the file, read without trusting it.
struct BmpHeader {
    int64_t width = 0;
    int64_t height = 0; // negative: rows top-down
    uint32_t bitCount = 0;
    uint32_t compression = COMPRESSION_RGB;
    uint32_t colorsUsed = 0;
    uint64_t pixelOffset = 0;
    uint32_t headerSize = 0;
    uint32_t masks[3] = {0, 0, 0}; // red, green, blue
    uint64_t headersEnd = 0;       // first byte after the headers and separate masks

    bool Core() const { return headerSize == CORE_HEADER_SIZE; }
    int64_t Rows() const { return height < 0 ? -height : height; }
};

bool ReadHeader(const Bytes& file, BmpHeader& header, std::string& error) {
    if (!file.Has(0, FILE_HEADER_SIZE + 4) || file.data[0] != 'B' || file.data[1] != 'M') {
        error = "not a BMP file";
        return false;
    }
    header.pixelOffset = file.U32(10);
    header.headerSize = file.U32(14);
    if (!header.Core() &&
        (header.headerSize < INFO_HEADER_SIZE || header.headerSize > LARGEST_HEADER_SIZE)) {
        error = "unknown BMP header";
        return false;
    }
    header.headersEnd = FILE_HEADER_SIZE + header.headerSize;
    if (!file.Has(0, header.headersEnd)) {
        error = "truncated BMP header";
        return false;
    }
    const uint64_t info = FILE_HEADER_SIZE;
    if (header.Core()) {
        header.width = file.U16(info + 4);
        header.height = file.U16(info + 6);
        header.bitCount = file.U16(info + 10);
        return true;
    }
    header.width = static_cast<int32_t>(file.U32(info + 4));
    header.height = static_cast<int32_t>(file.U32(info + 8));
    header.bitCount = file.U16(info + 14);
    header.compression = file.U32(info + 16);
    header.colorsUsed = file.U32(info + 32);
    if (header.compression == COMPRESSION_BITFIELDS && header.headerSize != OS2_HEADER_SIZE) {
        // Inside larger headers; just after a 40-byte one.
        header.headersEnd = std::max(header.headersEnd, MASKS_OFFSET + MASKS_SIZE);
        if (!file.Has(0, header.headersEnd)) {
            error = "truncated BMP header";
            return false;
        }
        for (int i = 0; i < 3; i++) {
            header.masks[i] = file.U32(MASKS_OFFSET + 4 * static_cast<uint64_t>(i));
        }
    }
    return true;
}

uint64_t RowBytes(const BmpHeader& header) {
    return (static_cast<uint64_t>(header.width) * header.bitCount + 31) / 32 * 4;
}

// The bytes of row fileRow of uncompressed pixel data, as stored in the file.
const uint8_t* FileRow(const BmpHeader& header, const Bytes& file, int64_t fileRow,
                       uint64_t rowBytes) {
    return file.data + header.pixelOffset + static_cast<uint64_t>(fileRow) * rowBytes;
}

// The decoded row that row fileRow of the file fills: files store their rows
// bottom-up unless the height is negative.
DWORD* PictureRow(const BmpHeader& header, DecodedBmp& result, int64_t fileRow) {
    const int64_t y = header.height < 0 ? fileRow : header.Rows() - 1 - fileRow;
    return result.pixels.data() + static_cast<size_t>(y * header.width);
}

bool CheckHeader(const BmpHeader& header, const Bytes& file, std::string& error) {
    int64_t rows = header.Rows();
    if (header.width < 1 || rows < 1) {
        error = "BMP has no pixels";
        return false;
    }
    if (header.width > BMP_MAX_SIDE || rows > BMP_MAX_SIDE ||
        static_cast<uint64_t>(header.width * rows) > BMP_MAX_PIXELS) {
        error = "BMP too large";
        return false;
    }
    uint32_t bits = header.bitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        error = "unsupported BMP bit depth";
        return false;
    }
    bool valid = false;
    switch (header.compression) {
    case COMPRESSION_RGB:
        valid = true;
        break;
    case COMPRESSION_RLE8:
        valid = bits == 8 && header.height > 0;
        break;
    case COMPRESSION_RLE4:
        valid = bits == 4 && header.height > 0;
        break;
    case COMPRESSION_BITFIELDS:
        valid = (bits == 16 || bits == 32) && header.headerSize != OS2_HEADER_SIZE;
        break;
    default:
        break;
    }
    if (!valid) {
        error = "unsupported BMP compression";
        return false;
    }
    if (bits <= 8 && header.colorsUsed > (uint32_t{1} << bits)) {
        error = "BMP palette too large";
        return false;
    }
    if (header.pixelOffset < header.headersEnd) {
        error = "BMP pixel data overlaps its header";
        return false;
    }
    // Uncompressed rows must all be present.
    if (header.compression == COMPRESSION_RGB || header.compression == COMPRESSION_BITFIELDS) {
        if (!file.Has(header.pixelOffset, RowBytes(header) * static_cast<uint64_t>(rows))) {
            error = "truncated BMP pixel data";
            return false;
        }
    } else if (!file.Has(header.pixelOffset, 1)) {
        error = "truncated BMP pixel data";
        return false;
    }
    return true;
}

// The palette as 0x00RRGGBB: the entries asked for that lie between the
// headers and the pixel data.
std::vector<DWORD> ReadPalette(const BmpHeader& header, const Bytes& file) {
    uint64_t wanted = header.colorsUsed != 0 ? header.colorsUsed : uint64_t{1} << header.bitCount;
    uint64_t entrySize = header.Core() ? 3 : 4;
    uint64_t start = FILE_HEADER_SIZE + header.headerSize;
    uint64_t end = std::min(header.pixelOffset, file.size);
    uint64_t available = end > start ? (end - start) / entrySize : 0;
    std::vector<DWORD> palette(static_cast<size_t>(std::min(wanted, available)));
    for (size_t i = 0; i < palette.size(); i++) {
        const uint8_t* entry = file.data + start + i * entrySize;
        palette[i] =
            (static_cast<DWORD>(entry[2]) << 16) | (static_cast<DWORD>(entry[1]) << 8) | entry[0];
    }
    return palette;
}

// One colour channel under a mask, widened to 0..255.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint64_t top = 0; // the channel's largest value

    explicit Channel(uint32_t channelMask) : mask(channelMask) {
        if (mask != 0) {
            shift = std::countr_zero(mask);
            top = mask >> shift;
        }
    }
    DWORD Read(uint32_t value) const {
        if (top == 0) {
            return 0;
        }
        uint64_t raw = (value & mask) >> shift;
        return static_cast<DWORD>(top == 255 ? raw : raw * 255 / top);
    }
};

bool DecodePalettised(const BmpHeader& header, const Bytes& file, const std::vector<DWORD>& palette,
                      DecodedBmp& result, std::string& error) {
    const uint32_t bits = header.bitCount;
    const uint32_t perByte = 8 / bits;
    const uint32_t valueMask = (1u << bits) - 1;
    const int64_t rows = header.Rows();
    const uint64_t rowBytes = RowBytes(header);
    for (int64_t fileRow = 0; fileRow < rows; fileRow++) {
        const uint8_t* in = FileRow(header, file, fileRow, rowBytes);
        DWORD* out = PictureRow(header, result, fileRow);
        for (int64_t x = 0; x < header.width; x++) {
            uint32_t slot = static_cast<uint32_t>(x) % perByte;
            uint32_t index = (in[x / perByte] >> (8 - bits * (slot + 1))) & valueMask;
            if (index >= palette.size()) {
                error = "BMP pixel outside its palette";
                return false;
            }
            out[x] = palette[index];
        }
    }
    return true;
}

void DecodeDirect(const BmpHeader& header, const Bytes& file, DecodedBmp& result) {
    uint32_t masks[3] = {header.masks[0], header.masks[1], header.masks[2]};
    if (header.compression != COMPRESSION_BITFIELDS || (masks[0] | masks[1] | masks[2]) == 0) {
        if (header.bitCount == 16) {
            masks[0] = 0x7C00;
            masks[1] = 0x03E0;
            masks[2] = 0x001F;
        } else {
            masks[0] = 0x00FF0000;
            masks[1] = 0x0000FF00;
            masks[2] = 0x000000FF;
        }
    }
    const Channel red(masks[0]);
    const Channel green(masks[1]);
    const Channel blue(masks[2]);
    const uint32_t bytesPerPixel = header.bitCount / 8;
    const int64_t rows = header.Rows();
    const uint64_t rowBytes = RowBytes(header);
    for (int64_t fileRow = 0; fileRow < rows; fileRow++) {
        const uint8_t* in = FileRow(header, file, fileRow, rowBytes);
        DWORD* out = PictureRow(header, result, fileRow);
        for (int64_t x = 0; x < header.width; x++, in += bytesPerPixel) {
            uint32_t value = 0;
            for (uint32_t byte = 0; byte < bytesPerPixel; byte++) {
                value |= static_cast<uint32_t>(in[byte]) << (8 * byte);
            }
            out[x] = (red.Read(value) << 16) | (green.Read(value) << 8) | blue.Read(value);
        }
    }
}

// Runs of palette indices, rows bottom-up. Pixels the stream never reaches
// keep palette entry 0, already in place.
class RunDecoder {
  public:
    RunDecoder(const BmpHeader& header, const Bytes& file, const std::vector<DWORD>& palette,
               DecodedBmp& result)
        : file_(file), palette_(palette), result_(result), width_(header.width),
          rows_(header.Rows()), at_(header.pixelOffset), rle8_(header.bitCount == 8) {}

    bool Decode(std::string& error) {
        for (;;) {
            uint8_t count = 0;
            uint8_t code = 0;
            if (!Next(count) || !Next(code)) {
                error = "truncated BMP run-length data";
                return false;
            }
            if (count != 0) {
                Run(count, code);
            } else if (code == 0) { // end of line
                x_ = 0;
                row_++;
            } else if (code == 1) { // end of bitmap
                return true;
            } else if (code == 2) { // delta: right, then up
                uint8_t right = 0;
                uint8_t up = 0;
                if (!Next(right) || !Next(up)) {
                    error = "truncated BMP run-length data";
                    return false;
                }
                x_ += right;
                row_ += up;
            } else if (!Absolute(code)) {
                error = "truncated BMP run-length data";
                return false;
            }
            if (badIndex_) {
                error = "BMP pixel outside its palette";
                return false;
            }
        }
    }

  private:
    bool Next(uint8_t& byte) {
        if (at_ >= file_.size) {
            return false;
        }
        byte = file_.data[at_++];
        return true;
    }

    void Put(uint32_t index) {
        if (index >= palette_.size()) {
            badIndex_ = true;
            return;
        }
        if (x_ < static_cast<uint64_t>(width_) && row_ < static_cast<uint64_t>(rows_)) {
            size_t y = static_cast<size_t>(rows_ - 1 - static_cast<int64_t>(row_));
            result_.pixels[y * static_cast<size_t>(width_) + static_cast<size_t>(x_)] =
                palette_[index];
        }
        x_++;
    }

    // count pixels of one index (RLE8), or of two alternating ones (RLE4).
    void Run(uint32_t count, uint8_t value) {
        for (uint32_t i = 0; i < count; i++) {
            Put(rle8_ ? value : (i % 2 == 0 ? value >> 4 : value & 0x0F));
        }
    }

    // count indices stored as they are, padded to a whole number of 16-bit words.
    bool Absolute(uint32_t count) {
        uint32_t bytes = rle8_ ? count : (count + 1) / 2;
        for (uint32_t i = 0; i < count; i++) {
            uint8_t byte = 0;
            if (rle8_ || i % 2 == 0) {
                if (!Next(byte)) {
                    return false;
                }
                held_ = byte;
            }
            Put(rle8_ ? held_ : (i % 2 == 0 ? held_ >> 4 : held_ & 0x0F));
        }
        uint8_t pad = 0;
        return bytes % 2 == 0 || Next(pad);
    }

    const Bytes& file_;
    const std::vector<DWORD>& palette_;
    DecodedBmp& result_;
    int64_t width_;
    int64_t rows_;
    uint64_t at_;
    bool rle8_;
    uint64_t x_ = 0;
    uint64_t row_ = 0; // counted from the bottom
    uint8_t held_ = 0;
    bool badIndex_ = false;
};

bool DecodePixels(const BmpHeader& header, const Bytes& file, DecodedBmp& result,
                  std::string& error) {
    result.width = static_cast<LONG>(header.width);
    result.height = static_cast<LONG>(header.Rows());
    size_t count = static_cast<size_t>(header.width) * static_cast<size_t>(header.Rows());
    if (header.bitCount > 8) {
        result.pixels.resize(count);
        DecodeDirect(header, file, result);
        return true;
    }
    std::vector<DWORD> palette = ReadPalette(header, file);
    if (header.compression == COMPRESSION_RLE4 || header.compression == COMPRESSION_RLE8) {
        if (palette.empty()) { // even the pixels the stream skips have no colour
            error = "BMP pixel outside its palette";
            return false;
        }
        result.pixels.assign(count, palette[0]);
        return RunDecoder(header, file, palette, result).Decode(error);
    }
    result.pixels.resize(count);
    return DecodePalettised(header, file, palette, result, error);
}

} // namespace

bool DecodeBmp(const void* data, size_t size, DecodedBmp& result, std::string& error) {
    result = DecodedBmp{};
    if (data == nullptr) {
        error = "not a BMP file";
        return false;
    }
    Bytes file{static_cast<const uint8_t*>(data), size};
    BmpHeader header;
    if (!ReadHeader(file, header, error) || !CheckHeader(header, file, error) ||
        !DecodePixels(header, file, result, error)) {
        result = DecodedBmp{};
        return false;
    }
    return true;
}
