// The cap on how far the stb PNG reader may grow a buffer it already has.

#include "platform/internal/png_growth_cap.h"

#include <cstdint>
#include <cstdlib>

namespace {

// No cap outside a PngGrowthCap: the writer and the tests' reader use the
// same allocation functions.
thread_local size_t GrowthCap = SIZE_MAX;
thread_local bool GrowthRefused = false;

} // namespace

void* PngReaderMalloc(size_t size) {
    return std::malloc(size);
}

void* PngReaderRealloc(void* block, size_t size) {
    if (block != nullptr && size > GrowthCap) {
        GrowthRefused = true;
        return nullptr;
    }
    return std::realloc(block, size);
}

void PngReaderFree(void* block) {
    std::free(block);
}

PngGrowthCap::PngGrowthCap(size_t cap) : previous_(GrowthCap) {
    GrowthCap = cap;
    GrowthRefused = false;
}

PngGrowthCap::~PngGrowthCap() {
    GrowthCap = previous_;
}

bool PngGrowthCap::Refused() const {
    return GrowthRefused;
}
