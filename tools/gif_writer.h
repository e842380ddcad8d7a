#pragma once
// Animated GIF files through giflib: one global colour table chosen from the
// frames' own colours, and frames stored as differences, each only the
// rectangle that changed since the frame before, with unchanged pixels in it
// transparent, so a growing search costs little per frame.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// Pixels per colour (0x00RRGGBB) over every frame of an animation.
using ColourCounts = std::unordered_map<uint32_t, uint64_t>;

void CountColours(const std::vector<uint32_t>& pixels, ColourCounts& counts);

// A table of at most 255 colours (the 256th index is the transparent one).
struct GifPalette {
    std::vector<uint32_t> colours;
    // True when every counted colour is in the table. Otherwise the 64 most
    // frequent are, the others share the remaining entries by median cut,
    // and each is drawn with its nearest entry in RGB.
    bool exact = true;
};
GifPalette ChoosePalette(const ColourCounts& counts);

class AnimatedGif {
  public:
    // Starts a GIF in memory; throws std::runtime_error when giflib fails.
    AnimatedGif(uint32_t width, uint32_t height, const GifPalette& palette);
    ~AnimatedGif();
    AnimatedGif(const AnimatedGif&) = delete;
    AnimatedGif& operator=(const AnimatedGif&) = delete;

    // Adds a frame of width x height pixels shown for delayMs (in steps of
    // 10 ms, as GIF stores it). A frame equal to the one before lengthens
    // that one instead.
    void AddFrame(const std::vector<uint32_t>& pixels, uint32_t delayMs);
    // Adds the last frame and returns the whole file's bytes; throws when
    // giflib failed.
    std::string Finish();
    // Images written so far; equal frames joined count once.
    uint32_t ImagesWritten() const { return written_; }

  private:
    uint8_t IndexOf(uint32_t colour);
    void WritePending();

    struct Pending {
        uint32_t left = 0, top = 0, width = 0, height = 0;
        std::vector<uint8_t> indices;
        uint32_t delayMs = 0;
        bool transparent = false;
    };

    std::string bytes_;    // the file so far
    void* file_ = nullptr; // GifFileType*, writing into bytes_
    uint32_t width_;
    uint32_t height_;
    GifPalette palette_;
    std::unordered_map<uint32_t, uint8_t> index_;
    std::vector<uint8_t> shown_; // the picture after the frames so far
    bool havePending_ = false;
    Pending pending_;
    bool failed_ = false;
    uint32_t written_ = 0;
};
