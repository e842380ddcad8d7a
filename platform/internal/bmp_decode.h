#pragma once
// Turns the bytes of a BMP file into 32-bit pixels. Used by LoadImageA and, on
// its own, by the bitmap fuzz target.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/win_types.h"

// Larger pictures are refused from their header, before any pixel memory is
// taken. 2^23 pixels (4096 x 2048, for instance) keep a whole map load under
// 128 MiB: the file read whole (up to 4 bytes a pixel), the decoded pixels
// (4), and the map picture made from them (4), with room for the decoder's
// own working copy.
constexpr LONG BMP_MAX_SIDE = 16384;
constexpr size_t BMP_MAX_PIXELS = size_t{1} << 23;

struct DecodedBmp {
    LONG width = 0;
    LONG height = 0;
    std::vector<DWORD> pixels; // rows top-down, each pixel 0x00RRGGBB
};

// Decodes a whole BMP file held in memory. On failure returns false, leaves
// result empty and puts a short reason in error.
bool DecodeBmp(const void* data, size_t size, DecodedBmp& result, std::string& error);
