#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "PixelFormat.h"

// Run-length coded BMP pixel data: 8-bit (BI_RLE8) or 4-bit (BI_RLE4) colour indices.
enum class RleCoding { rle8, rle4 };

// The picture that decoded pixels are painted onto: height rows of rowBytes bytes in
// `format`, top row first. The data paint it from the bottom row upwards.
struct RleTarget {
    const PixelFormat& format;
    std::uint8_t* pixels;
    std::size_t rowBytes;
    std::int32_t width, height;
};

// Paints the colours of `table` that `size` bytes of run-length data name. Runs and deltas
// that pass the row or the picture are clipped; pixels the data never reach keep what the
// target held. An index past the table paints black.
void decodeRle(RleCoding coding, const std::uint8_t* data, std::size_t size,
               const std::vector<RgbQuad>& table, const RleTarget& target);
