#pragma once
// A hint to the system that a block of memory is large and used all over:
// the search's grid, node pool, lists and queue take about 12 MiB together,
// more 4 KiB pages than the processor's address translation cache holds, and
// every search walks them in no order it can follow. Where the system backs
// memory with 2 MiB pages on request (Linux, which by default does so only
// when asked), the blocks that hold the range are marked for them; elsewhere,
// and wherever the system declines, nothing changes. No result depends on it.

#include <cstddef>

void AdviseHugePages(const void* begin, std::size_t bytes);
