#pragma once

#include <cstdint>
#include <vector>

// One colour-table entry, in the byte order of a BMP file: blue, green, red, then a byte 0.
struct RgbQuad {
    std::uint8_t blue = 0, green = 0, red = 0, reserved = 0;
};

// How the pixels of an image are stored. At 8 bits or fewer they index the colour table.
// At 16 and 32 bits the masks give the colours; all three 0 means the standard layout
// (16 bits: 5-5-5, 32 bits: blue, green, red, unused byte).
struct PixelFormat {
    int bitsPerPixel = 0;
    std::vector<RgbQuad> colourTable;
    std::uint32_t redMask = 0, greenMask = 0, blueMask = 0;
};

// A colour as 0x00RRGGBB.
using Colour = std::uint32_t;
constexpr Colour white = 0xFFFFFF;

// The format of the display at the given depth (32, 24, 16, 8, 4 or 1 bits).
PixelFormat displayFormat(int depth);

// Row size in bytes of a stored row of `width` pixels, filled up to a multiple of 4.
// -1 when it does not fit in 32 bits.
std::int64_t rowSize(std::int64_t width, int bitsPerPixel);
