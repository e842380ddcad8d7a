#include "platform/huge_pages.h"

#include <cstdint>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <linux/mman.h>
#include <sys/mman.h>
#endif

void AdviseHugePages(const void* begin, std::size_t bytes) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && defined(MADV_HUGEPAGE)
    // The 2 MiB blocks that hold the range, one by one: a large page covers
    // a whole block, and the range rarely starts on one. Memory beside the
    // range in those blocks gets the same hint, which costs it nothing. Pages
    // not yet written become large ones when they are; the pages written
    // already are gathered into large ones now, where the system can do that
    // on request (Linux 6.1 and later). A block that is partly unmapped, or
    // part of a mapping of another kind, is refused on its own; the hint is
    // all it is.
    constexpr std::uintptr_t BLOCK = std::uintptr_t(2) << 20;
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(begin) + bytes;
    for (std::uintptr_t block = reinterpret_cast<std::uintptr_t>(begin) & ~(BLOCK - 1);
         block < end; block += BLOCK) {
        void* const address = reinterpret_cast<void*>(block);
        (void)madvise(address, BLOCK, MADV_HUGEPAGE);
#if defined(MADV_COLLAPSE)
        (void)madvise(address, BLOCK, MADV_COLLAPSE);
#endif
    }
#else
    (void)begin;
    (void)bytes;
#endif
}
