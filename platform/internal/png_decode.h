#pragma once
// Turns the bytes of a PNG file into 32-bit pixels for LoadImageA.

#include <cstddef>
#include <string>

#include "platform/internal/bmp_decode.h"

// Decodes a PNG of any kind (grey, RGB or palette, 1 to 16 bits, with or
// without alpha) into 0x00RRGGBB pixels, alpha ignored. A 16-bit channel is
// narrowed to 8 bits with any non-zero value kept non-zero, so a pixel reads
// black exactly when its red, green and blue are 0. Pictures of more than
// BMP_MAX_PIXELS are refused from their header. On failure returns false,
// leaves result empty and puts a short reason in error.
bool DecodePng(const void* data, size_t size, DecodedBmp& result, std::string& error);

// True when the bytes start with the PNG signature.
bool LooksLikePng(const void* data, size_t size);
