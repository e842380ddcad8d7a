#pragma once
// The stb PNG reader's allocations, routed through here (platform/stb_impl.cpp)
// so that its unpacked image data can be held to what the file's header
// declares: the reader grows its inflate output by doubling, without limit.

#include <cstddef>

// Allocation functions the stb headers are compiled with.
void* PngReaderMalloc(size_t size);
void* PngReaderRealloc(void* block, size_t size);
void PngReaderFree(void* block);

// While one lives on this thread, the reader may grow a block it already has
// (its inflate output; the compressed data is handed to it in one piece, so
// that buffer is only ever made anew) to at most `cap` bytes; a larger growth
// fails as if memory had run out, and Refused() tells that apart.
class PngGrowthCap {
  public:
    explicit PngGrowthCap(size_t cap);
    ~PngGrowthCap();
    PngGrowthCap(const PngGrowthCap&) = delete;
    PngGrowthCap& operator=(const PngGrowthCap&) = delete;

    bool Refused() const;

  private:
    size_t previous_;
};
