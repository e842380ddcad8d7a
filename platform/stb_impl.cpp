// The one home of the code from Debian's stb headers: the PNG reader and
// writer, and the glyph rasteriser. Only PNG is compiled in, and only the
// in-memory entry points: platform/png_file.cpp does its own file input and
// output so every failure is seen. The rasteriser reads font files the
// platform finds (system or embedded fonts), never user input. The reader's
// allocations go through platform/png_growth_cap.cpp, which can hold its
// inflate output to what a file's header declares.

#include "platform/internal/png_growth_cap.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#define STB_TRUETYPE_IMPLEMENTATION
#define STBI_MALLOC(size) PngReaderMalloc(size)
#define STBI_REALLOC(block, size) PngReaderRealloc(block, size)
#define STBI_FREE(block) PngReaderFree(block)

// The headers are third-party code: their one warning (a struct initialised
// by its first field) is not ours to fix.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_truetype.h>
#pragma GCC diagnostic pop
