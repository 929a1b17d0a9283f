#pragma once

// BMP files built byte by byte: a small source image of known colours, the piece files
// that the program must write from it, and the writer of both.

#include <cstdint>
#include <functional>

#include "Bytes.h"

using Colour = std::uint32_t;  // 0xRRGGBB

// An uncompressed bottom-up BMP file of 32, 24 or 16 bits per pixel (16: 5-5-5), as the
// program saves pieces.
Bytes bmpFile(int width, int height, int bitsPerPixel, const std::function<Colour(int x, int y)>& colourAt);

// 25 by 7 pixels, 24 bits per pixel, bottom-up; no pixel is white.
constexpr int sourceWidth = 25;
constexpr int sourceHeight = 7;
Bytes sourceBmp();

// Piece `index` (from 0) of `pieceWidth` by `pieceHeight` pixels as it is saved on a
// display of `depth` bits (32 or 16): pixels past the source's edges are white.
Bytes expectedPiece(int index, int pieceWidth, int pieceHeight, int depth);

// The piece size that a piece file records.
struct PieceSize {
    std::int32_t width = 0, height = 0;
};
PieceSize pieceSize(const Bytes& file);
