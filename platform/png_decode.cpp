// PNG map pictures through the stb reader (compiled in platform/stb_impl.cpp).
// The chunks are walked here first: the header is checked, every chunk must
// lie inside the file, and the image data is handed to the reader as one
// chunk, so its inflate output can be held to what the header declares.

#include "platform/internal/png_decode.h"

#include <stb_image.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "platform/internal/png_growth_cap.h"
#include "platform/message_text.h"

namespace {

constexpr size_t SIGNATURE_BYTES = 8;
// Length, type and CRC around each chunk's data.
constexpr size_t CHUNK_OVERHEAD = 12;

uint32_t ReadU32(const unsigned char* at) {
    return (uint32_t(at[0]) << 24) | (uint32_t(at[1]) << 16) | (uint32_t(at[2]) << 8) | at[3];
}

void PutU32(std::vector<unsigned char>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<unsigned char>(value >> shift));
    }
}

bool IsLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

struct Chunk {
    size_t start; // offset of its length field
    uint32_t length;
    char type[5];

    bool Is(const char* name) const { return std::memcmp(type, name, 4) == 0; }
    const unsigned char* Data(const unsigned char* file) const { return file + start + 8; }
};

// The chunk at offset at, which must hold at least the 12 bytes around a
// chunk's data.
Chunk ChunkAt(const unsigned char* data, size_t at) {
    Chunk chunk{at, ReadU32(data + at), {}};
    std::memcpy(chunk.type, data + at + 4, 4);
    chunk.type[4] = '\0';
    return chunk;
}

// What the walk over the chunks learnt.
struct PngLayout {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 0;
    uint32_t channels = 0;
    uint32_t colour = 0;
    bool interlaced = false;
    size_t end = 0; // just past IEND
    uint64_t idataBytes = 0;
};

bool Refuse(std::string& error, const std::string& reason) {
    error = reason;
    return false;
}

// The IHDR fields, refused as the reader would refuse them, with our reasons.
bool ReadHeader(const unsigned char* data, const Chunk& chunk, PngLayout& layout,
                std::string& error) {
    if (!chunk.Is("IHDR")) {
        return Refuse(error, "PNG does not start with its IHDR chunk");
    }
    if (chunk.length != 13) {
        return Refuse(error,
                      "PNG header chunk of " + std::to_string(chunk.length) + " bytes, not 13");
    }
    const unsigned char* field = chunk.Data(data);
    layout.width = ReadU32(field);
    layout.height = ReadU32(field + 4);
    layout.depth = field[8];
    const uint32_t colour = layout.colour = field[9];
    const std::string size = std::to_string(layout.width) + " x " + std::to_string(layout.height);
    if (layout.width == 0 || layout.height == 0) {
        return Refuse(error, "PNG declares " + size + " pixels");
    }
    if (layout.width > uint32_t(BMP_MAX_SIDE) || layout.height > uint32_t(BMP_MAX_SIDE) ||
        uint64_t(layout.width) * layout.height > BMP_MAX_PIXELS) {
        return Refuse(error, "PNG too large (" + size + " pixels; at most " +
                                 std::to_string(BMP_MAX_PIXELS) + ")");
    }
    static const uint32_t CHANNELS[7] = {1, 0, 3, 1, 2, 0, 4};
    if (colour > 6 || CHANNELS[colour] == 0) {
        return Refuse(error, "PNG colour type " + std::to_string(colour) + " does not exist");
    }
    if ((layout.depth != 1 && layout.depth != 2 && layout.depth != 4 && layout.depth != 8 &&
         layout.depth != 16) ||
        (colour == 3 && layout.depth == 16)) {
        return Refuse(error, "PNG bit depth " + std::to_string(layout.depth) +
                                 " is not one of colour type " + std::to_string(colour));
    }
    if (field[10] != 0 || field[11] != 0 || field[12] > 1) {
        return Refuse(error, "PNG compression, filter or interlace method unknown");
    }
    layout.channels = CHANNELS[colour];
    layout.interlaced = field[12] == 1;
    return true;
}

// Walks every chunk up to IEND, each inside the file, and the header. Only
// what the walk learns is kept, not the chunks: a file may hold millions.
bool WalkChunks(const unsigned char* data, size_t size, PngLayout& layout, std::string& error) {
    bool palette = false;
    bool havePalette = false;
    bool first = true;
    for (size_t at = SIGNATURE_BYTES; layout.end == 0; first = false) {
        if (size - at < CHUNK_OVERHEAD) {
            return Refuse(error, "PNG cut short: no IEND chunk");
        }
        const Chunk chunk = ChunkAt(data, at);
        if (!std::all_of(chunk.type, chunk.type + 4,
                         [](char c) { return IsLetter(static_cast<unsigned char>(c)); })) {
            return Refuse(error, "PNG chunk type '" + EscapeControlBytes(chunk.type) +
                                     "' is not four letters");
        }
        if (chunk.length > size - at - CHUNK_OVERHEAD) {
            return Refuse(error, std::string("PNG cut short in its ") + chunk.type + " chunk");
        }
        at += CHUNK_OVERHEAD + chunk.length;
        if (first && chunk.Is("CgBI")) {
            // A variant of the format puts a chunk of its own first; the
            // reader knows it.
        } else if (layout.width == 0) {
            if (!ReadHeader(data, chunk, layout, error)) {
                return false;
            }
            palette = layout.colour == 3;
        } else if (chunk.Is("PLTE")) {
            havePalette = true;
        } else if (chunk.Is("IDAT")) {
            if (palette && !havePalette) {
                return Refuse(error, "palette PNG without its PLTE chunk");
            }
            layout.idataBytes += chunk.length;
        } else if (chunk.Is("IEND")) {
            layout.end = at;
        }
    }
    if (layout.idataBytes == 0) {
        return Refuse(error, "PNG without image data");
    }
    return true;
}

// The bytes the image data inflates to: for each pass (seven when
// interlaced), a filter byte and the packed pixels of each row.
uint64_t RawBytes(const PngLayout& layout) {
    struct Pass {
        uint32_t x0, y0, dx, dy;
    };
    static const Pass ADAM7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                  {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    static const Pass WHOLE = {0, 0, 1, 1};
    const Pass* passes = layout.interlaced ? ADAM7 : &WHOLE;
    const int count = layout.interlaced ? 7 : 1;
    uint64_t total = 0;
    for (int i = 0; i < count; i++) {
        const Pass& p = passes[i];
        const uint64_t columns = layout.width > p.x0 ? (layout.width - p.x0 + p.dx - 1) / p.dx : 0;
        const uint64_t rows = layout.height > p.y0 ? (layout.height - p.y0 + p.dy - 1) / p.dy : 0;
        if (columns > 0 && rows > 0) {
            total += rows * (1 + (columns * layout.channels * layout.depth + 7) / 8);
        }
    }
    return total;
}

// The file again with its image data in one IDAT chunk where the first one
// was (empty ones included), and nothing after IEND. The reader skips CRCs,
// so the joined chunk's is left 0. The chunks were checked by WalkChunks.
std::vector<unsigned char> JoinImageData(const unsigned char* data, const PngLayout& layout) {
    std::vector<unsigned char> out(data, data + SIGNATURE_BYTES);
    out.reserve(layout.end);
    bool joined = false;
    for (size_t at = SIGNATURE_BYTES; at < layout.end;) {
        const Chunk chunk = ChunkAt(data, at);
        at += CHUNK_OVERHEAD + chunk.length;
        if (!chunk.Is("IDAT")) {
            out.insert(out.end(), data + chunk.start, data + at);
            continue;
        }
        if (joined) {
            continue;
        }
        joined = true;
        PutU32(out, static_cast<uint32_t>(layout.idataBytes));
        out.insert(out.end(), {'I', 'D', 'A', 'T'});
        for (size_t next = chunk.start; next < layout.end;) {
            const Chunk part = ChunkAt(data, next);
            next += CHUNK_OVERHEAD + part.length;
            if (part.Is("IDAT")) {
                out.insert(out.end(), part.Data(data), part.Data(data) + part.length);
            }
        }
        PutU32(out, 0);
    }
    return out;
}

// Any non-zero 16-bit value stays non-zero: only exact black is free ground.
uint32_t Narrow(uint16_t value) {
    const uint32_t high = value >> 8;
    return high == 0 && value != 0 ? 1 : high;
}

} // namespace

bool LooksLikePng(const void* data, size_t size) {
    static const unsigned char SIGNATURE[SIGNATURE_BYTES] = {0x89, 'P',  'N',  'G',
                                                             '\r', '\n', 0x1A, '\n'};
    return size >= sizeof SIGNATURE && std::memcmp(data, SIGNATURE, sizeof SIGNATURE) == 0;
}

bool DecodePng(const void* data, size_t size, DecodedBmp& result, std::string& error) {
    result = DecodedBmp{};
    if (!LooksLikePng(data, size)) {
        return Refuse(error, "not a PNG file");
    }
    // The reader takes int sizes.
    if (size > INT_MAX) {
        return Refuse(error, "PNG file too large: at most " + std::to_string(INT_MAX) + " bytes");
    }
    PngLayout layout;
    if (!WalkChunks(static_cast<const unsigned char*>(data), size, layout, error)) {
        return false;
    }
    const std::vector<unsigned char> joined =
        JoinImageData(static_cast<const unsigned char*>(data), layout);
    const uint64_t raw = RawBytes(layout);
    // The reader's first guess at the inflated size, which it doubles while
    // the data needs more: a picture's data fits in the first doubling past
    // the larger of the two, and may grow no further.
    const uint64_t guess = uint64_t((layout.width * uint64_t(layout.depth) + 7) / 8) *
                               layout.channels * layout.height +
                           layout.height;
    PngGrowthCap cap(static_cast<size_t>(2 * std::max(raw, guess)));

    const auto* bytes = joined.data();
    const int length = static_cast<int>(joined.size());
    int w = 0;
    int h = 0;
    int channels = 0;
    void* rgb =
        layout.depth == 16
            ? static_cast<void*>(stbi_load_16_from_memory(bytes, length, &w, &h, &channels, 3))
            : static_cast<void*>(stbi_load_from_memory(bytes, length, &w, &h, &channels, 3));
    if (rgb == nullptr) {
        if (cap.Refused()) {
            return Refuse(error, "PNG image data unpacks to more than the " + std::to_string(raw) +
                                     " bytes its " + std::to_string(layout.width) + " x " +
                                     std::to_string(layout.height) + " pixels take");
        }
        // Some of the reader's failures leave no reason behind (null).
        const char* reason = stbi_failure_reason();
        return Refuse(error, "corrupt PNG (" +
                                 EscapeControlBytes(reason != nullptr ? reason : "unreadable") +
                                 ")");
    }
    if (uint32_t(w) != layout.width || uint32_t(h) != layout.height) {
        stbi_image_free(rgb);
        return Refuse(error, "corrupt PNG (its size changed while it was read)");
    }
    std::vector<DWORD> pixels(size_t(layout.width) * layout.height);
    if (layout.depth == 16) {
        const auto* in = static_cast<const stbi_us*>(rgb);
        for (DWORD& pixel : pixels) {
            pixel = (Narrow(in[0]) << 16) | (Narrow(in[1]) << 8) | Narrow(in[2]);
            in += 3;
        }
    } else {
        const auto* in = static_cast<const stbi_uc*>(rgb);
        for (DWORD& pixel : pixels) {
            pixel = (DWORD(in[0]) << 16) | (DWORD(in[1]) << 8) | in[2];
            in += 3;
        }
    }
    stbi_image_free(rgb);
    result.width = w;
    result.height = h;
    result.pixels = std::move(pixels);
    return true;
}
