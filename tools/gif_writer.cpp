/*
 * Turns rendered frames into an animated GIF held in memory. CountColours gathers colour counts
 * over any number of frames, ChoosePalette turns them into at most 255 colours, and an AnimatedGif
 * made with that palette takes the frames in order through AddFrame; Finish then returns the
 * file's bytes. Each frame is held back until the next one arrives: an unchanged next frame only
 * lengthens its delay. A changed one is written as the rectangle of changed pixels, with unchanged
 * pixels inside it transparent over the frame before.
 */
#include "tools/gif_writer.h"

#include <gif_lib.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

// Index 255 stays reserved for transparency, which is why the palette holds at most 255 colours,
// at indices 0 to 254.
constexpr uint8_t TRANSPARENT_INDEX = 255;
constexpr size_t PALETTE_LIMIT = 255;
// Colours kept exactly when a frame has more than the table holds.
constexpr size_t EXACT_KEPT = 64;

GifFileType* Gif(void* file) {
    return static_cast<GifFileType*>(file);
}

// giflib's output function: the bytes go to the writer's buffer.
int AppendToBuffer(GifFileType* gif, const GifByteType* bytes, int count) {
    static_cast<std::string*>(gif->UserData)
        ->append(reinterpret_cast<const char*>(bytes), size_t(count));
    return count;
}

// Squared distance in RGB; at most 3 * 255^2 = 195075, so it fits easily.
uint32_t Distance(uint32_t a, uint32_t b) {
    const int dr = int((a >> 16) & 0xFF) - int((b >> 16) & 0xFF);
    const int dg = int((a >> 8) & 0xFF) - int((b >> 8) & 0xFF);
    const int db = int(a & 0xFF) - int(b & 0xFF);
    return uint32_t(dr * dr + dg * dg + db * db);
}

} // namespace

// Counts are added to, not reset, so several frames can be counted into one table for a shared
// palette; the top byte is masked off.
void CountColours(const std::vector<uint32_t>& pixels, ColourCounts& counts) {
    // Runs of one colour are common; counting them as runs keeps this cheap.
    for (size_t i = 0; i < pixels.size();) {
        size_t end = i + 1;
        while (end < pixels.size() && pixels[end] == pixels[i]) {
            end++;
        }
        counts[pixels[i] & 0x00FFFFFF] += end - i;
        i = end;
    }
}

namespace {

struct CountedColour {
    uint32_t colour;
    uint64_t count;
};

// Channel 0 is red (bits 16 to 23), 1 green, 2 blue.
int Channel(uint32_t colour, int channel) {
    return int((colour >> (16 - 8 * channel)) & 0xFF);
}

// Median cut: splits the colours into `boxes` groups, each time halving (by
// pixel count) the group with the widest channel range along that channel,
// and gives each group its pixel-weighted mean colour.
std::vector<uint32_t> MedianCut(std::vector<CountedColour> colours, size_t boxes) {
    struct Box {
        size_t begin, end;
        int range = 0; // of the widest channel
        int channel = 0;
    };
    // A box of one colour skips the loop and keeps range 0, so it is never picked for a split.
    auto measure = [&](Box box) {
        box.range = 0;
        for (int c = 0; box.end - box.begin > 1 && c < 3; c++) {
            int low = 255, high = 0;
            for (size_t i = box.begin; i < box.end; i++) {
                low = std::min(low, Channel(colours[i].colour, c));
                high = std::max(high, Channel(colours[i].colour, c));
            }
            if (high - low > box.range) {
                box.range = high - low;
                box.channel = c;
            }
        }
        return box;
    };
    std::vector<Box> open{measure({0, colours.size()})};
    while (open.size() < boxes) {
        auto pick = std::max_element(open.begin(), open.end(),
                                     [](const Box& a, const Box& b) { return a.range < b.range; });
        // The widest remaining range is 0 only when no box can be split further, so fewer than
        // `boxes` means may come back.
        if (pick->range == 0) {
            break; // every group is a single colour
        }
        const Box box = *pick;
        std::sort(colours.begin() + long(box.begin), colours.begin() + long(box.end),
                  [&](const CountedColour& a, const CountedColour& b) {
                      return Channel(a.colour, box.channel) < Channel(b.colour, box.channel);
                  });
        uint64_t total = 0;
        for (size_t i = box.begin; i < box.end; i++) {
            total += colours[i].count;
        }
        // The split moves on until the lower part holds half the pixels, but stays within begin+1
        // and end-1 so both halves keep a colour. With counts 5,1,1,1 (total 8) the first colour
        // already holds half, so the halves are {5} and {1,1,1}.
        size_t split = box.begin + 1;
        for (uint64_t seen = colours[box.begin].count; split < box.end - 1 && seen * 2 < total;
             split++) {
            seen += colours[split].count;
        }
        *pick = measure({box.begin, split});
        open.push_back(measure({split, box.end}));
    }
    std::vector<uint32_t> means;
    for (const Box& box : open) {
        uint64_t sum[3] = {}, total = 0;
        for (size_t i = box.begin; i < box.end; i++) {
            for (int c = 0; c < 3; c++) {
                sum[c] += uint64_t(Channel(colours[i].colour, c)) * colours[i].count;
            }
            total += colours[i].count;
        }
        uint32_t mean = 0;
        for (int c = 0; c < 3; c++) {
            // Each channel's weighted mean is rounded to nearest and packed as 0x00RRGGBB.
            mean = mean << 8 | uint32_t((sum[c] + total / 2) / total);
        }
        means.push_back(mean);
    }
    return means;
}

} // namespace

GifPalette ChoosePalette(const ColourCounts& counts) {
    std::vector<CountedColour> byCount;
    for (const auto& [colour, count] : counts) {
        byCount.push_back({colour, count});
    }
    // Most frequent first; equal counts by colour, so the table does not
    // depend on the hash map's order.
    std::sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) {
        return a.count != b.count ? a.count > b.count : a.colour < b.colour;
    });
    GifPalette palette;
    // Up to 255 distinct colours fit the table as they are, and every pixel then maps to its exact
    // colour.
    palette.exact = byCount.size() <= PALETTE_LIMIT;
    if (palette.exact) {
        for (const CountedColour& c : byCount) {
            palette.colours.push_back(c.colour);
        }
    } else {
        // The most frequent colours are kept as they are: the background,
        // the overlay's few colours and the map's main ones; the rest share
        // the remaining entries by median cut.
        for (size_t i = 0; i < EXACT_KEPT; i++) {
            palette.colours.push_back(byCount[i].colour);
        }
        const std::vector<uint32_t> cut =
            MedianCut({byCount.begin() + EXACT_KEPT, byCount.end()}, PALETTE_LIMIT - EXACT_KEPT);
        palette.colours.insert(palette.colours.end(), cut.begin(), cut.end());
    }
    // No counted colours gives a single black entry, since the constructor refuses an empty
    // palette.
    if (palette.colours.empty()) {
        palette.colours.push_back(0);
    }
    return palette;
}

AnimatedGif::AnimatedGif(uint32_t width, uint32_t height, const GifPalette& palette)
    : width_(width), height_(height), palette_(palette) {
    // A GIF's width and height are 16-bit fields, hence the 65535 limit.
    if (width == 0 || height == 0 || width > 65535 || height > 65535 || palette.colours.empty() ||
        palette.colours.size() > PALETTE_LIMIT) {
        throw std::runtime_error("cannot make a GIF of that size or palette");
    }
    // Made in memory: the caller writes the file whole, through the writer
    // every output of brassel-cli goes through.
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes_, AppendToBuffer, &error);
    if (gif == nullptr) {
        throw std::runtime_error(std::string("cannot make a GIF: ") + GifErrorString(error));
    }
    file_ = gif;
    // Version 89a is needed for the graphics control and application extensions written below.
    EGifSetGifVersion(gif, true);

    // A full 256-entry table of 8 bits per colour; entries past the palette, 255 among them, stay
    // black.
    GifColorType colours[256] = {};
    for (size_t i = 0; i < palette.colours.size(); i++) {
        colours[i].Red = GifByteType(palette.colours[i] >> 16);
        colours[i].Green = GifByteType(palette.colours[i] >> 8);
        colours[i].Blue = GifByteType(palette.colours[i]);
        // The index map starts with the palette's own colours; emplace keeps the first index
        // should a colour repeat.
        index_.emplace(palette.colours[i], uint8_t(i));
    }
    ColorMapObject* map = GifMakeMapObject(256, colours);
    bool ok =
        map != nullptr && EGifPutScreenDesc(gif, int(width), int(height), 8, 0, map) == GIF_OK;
    GifFreeMapObject(map);
    // Loop for ever: the application extension browsers read for that.
    static const GifByteType LOOP_NAME[] = "NETSCAPE2.0";
    // Sub-block 1 with a loop count of 0 (little-endian) means loop without end.
    GifByteType loop[3] = {1, 0, 0};
    ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, 11, LOOP_NAME) == GIF_OK &&
         EGifPutExtensionBlock(gif, 3, loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
    if (!ok) {
        // file_ is cleared so the destructor does not close the file a second time.
        EGifCloseFile(gif, &error);
        file_ = nullptr;
        throw std::runtime_error("cannot make the GIF's header");
    }
}

AnimatedGif::~AnimatedGif() {
    // Only a file that Finish has not already closed is closed here.
    if (file_ != nullptr) {
        int error = 0;
        EGifCloseFile(Gif(file_), &error);
    }
}

// A colour not in the palette gets the nearest entry, ties going to the lowest index, and is
// remembered so each colour is matched once. Results stay below 255, so they never land on the
// transparent index.
uint8_t AnimatedGif::IndexOf(uint32_t colour) {
    colour &= 0x00FFFFFF;
    auto found = index_.find(colour);
    if (found != index_.end()) {
        return found->second;
    }
    uint8_t best = 0;
    uint32_t bestDistance = std::numeric_limits<uint32_t>::max();
    for (size_t i = 0; i < palette_.colours.size(); i++) {
        const uint32_t d = Distance(colour, palette_.colours[i]);
        if (d < bestDistance) {
            bestDistance = d;
            best = uint8_t(i);
        }
    }
    index_.emplace(colour, best);
    return best;
}

void AnimatedGif::AddFrame(const std::vector<uint32_t>& pixels, uint32_t delayMs) {
    if (pixels.size() != size_t(width_) * height_) {
        throw std::runtime_error("a GIF frame of the wrong size");
    }
    std::vector<uint8_t> indices(pixels.size());
    for (size_t i = 0; i < pixels.size(); i++) {
        indices[i] = IndexOf(pixels[i]);
    }
    // The first frame is written whole and opaque, and becomes the picture later frames are
    // compared with.
    if (shown_.empty()) {
        pending_ = {0, 0, width_, height_, indices, delayMs, false};
        havePending_ = true;
        shown_ = std::move(indices);
        return;
    }

    // The rectangle that holds every changed pixel.
    uint32_t left = width_, top = height_, right = 0, bottom = 0;
    for (uint32_t y = 0; y < height_; y++) {
        const uint8_t* now = &indices[size_t(y) * width_];
        const uint8_t* before = &shown_[size_t(y) * width_];
        for (uint32_t x = 0; x < width_; x++) {
            if (now[x] != before[x]) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = y + 1;
            }
        }
    }
    if (left >= right) {
        // Identical frames merge into the held one: three identical 40 ms frames become one of 120
        // ms.
        pending_.delayMs += delayMs;
        return;
    }
    // The held frame's delay is final now, so it is written before the new one takes its place.
    WritePending();
    Pending next{left, top, right - left, bottom - top, {}, delayMs, true};
    next.indices.resize(size_t(next.width) * next.height);
    for (uint32_t y = top; y < bottom; y++) {
        for (uint32_t x = left; x < right; x++) {
            const size_t at = size_t(y) * width_ + x;
            // Unchanged pixels inside the rectangle are transparent, and with DISPOSE_DO_NOT the
            // frame before shows through them.
            next.indices[size_t(y - top) * next.width + (x - left)] =
                indices[at] == shown_[at] ? TRANSPARENT_INDEX : indices[at];
        }
    }
    pending_ = std::move(next);
    havePending_ = true;
    shown_ = std::move(indices);
}

void AnimatedGif::WritePending() {
    if (!havePending_ || file_ == nullptr) {
        return;
    }
    havePending_ = false;
    GifFileType* gif = Gif(file_);
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    // GIF delays are in hundredths of a second, rounded: 45 ms gives 5 and 44 ms gives 4, capped
    // at the 16-bit field's 65535.
    control.DelayTime = int(std::min<uint32_t>((pending_.delayMs + 5) / 10, 65535));
    control.TransparentColor = pending_.transparent ? TRANSPARENT_INDEX : NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    bool ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK &&
              EGifPutImageDesc(gif, int(pending_.left), int(pending_.top), int(pending_.width),
                               int(pending_.height), false, nullptr) == GIF_OK;
    for (uint32_t y = 0; ok && y < pending_.height; y++) {
        ok = EGifPutLine(gif, &pending_.indices[size_t(y) * pending_.width], int(pending_.width)) ==
             GIF_OK;
    }
    // A failure is only recorded here; Finish reports it.
    failed_ |= !ok;
    written_++;
}

std::string AnimatedGif::Finish() {
    WritePending();
    int error = 0;
    // closed is false when file_ is already null.
    const bool closed = file_ != nullptr && EGifCloseFile(Gif(file_), &error) == GIF_OK;
    file_ = nullptr;
    if (failed_ || !closed) {
        throw std::runtime_error(std::string("making the GIF failed: ") +
                                 (closed ? "giflib refused a frame" : GifErrorString(error)));
    }
    // The bytes are moved out, so they are there for one Finish only.
    return std::move(bytes_);
}
