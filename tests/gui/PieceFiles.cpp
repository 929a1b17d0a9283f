/*
 * Builds BMP files in memory, headers first and then the pixels from the bottom row up, each
 * coloured by a callback. The source image and the expected pieces take their colours from one
 * function of the source's coordinates, so a piece that the program saved can be compared with its
 * expectation byte for byte. The size can also be read back from a file's header.
 */
#include "PieceFiles.h"

#include <array>
#include <stdexcept>

namespace {

constexpr Colour white = 0xFFFFFF;

// Full-strength colours only, so that every depth holds them exactly.
constexpr std::array<Colour, 7> palette{0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};

// Neighbouring columns and rows differ, so a shifted or flipped piece shows.
Colour sourceColour(int x, int y)
{
    // (2, 1) gives 7 % 7 = 0, black; 3 and 7 share no factor, so seven neighbouring columns all
    // differ.
    return palette[std::size_t(3 * x + y) % palette.size()];
}

std::uint32_t rowSize(int width, int bitsPerPixel)
{
    // Rows fill whole 4-byte units: 10 pixels of 24 bits are 240 bits, so 8 units or 32 bytes.
    return (std::uint32_t(width) * std::uint32_t(bitsPerPixel) + 31) / 32 * 4;
}

// File header (14 bytes) and info header (40 bytes) of an uncompressed bottom-up image
// whose pixels follow at offset 54.
void writeHeaders(ByteWriter& file, int width, int height, int bitsPerPixel)
{
    const std::uint32_t imageSize = rowSize(width, bitsPerPixel) * std::uint32_t(height);
    file.text("BM").u32(54 + imageSize).u16(0).u16(0).u32(54);
    file.u32(40).i32(width).i32(height).u16(1).u16(bitsPerPixel).u32(0).u32(imageSize).u32(0).u32(0).u32(0).u32(0);
}

void writePixel(ByteWriter& file, Colour colour, int bitsPerPixel)
{
    const std::uint32_t red = colour >> 16, green = (colour >> 8) & 0xFF, blue = colour & 0xFF;
    switch (bitsPerPixel) {
    case 32:
        file.u8(blue).u8(green).u8(red).u8(0);
        break;
    case 24:
        file.u8(blue).u8(green).u8(red);
        break;
    case 16:
        file.u16((red >> 3) << 10 | (green >> 3) << 5 | (blue >> 3));
        break;
    default:
        throw std::invalid_argument("no piece file at this depth");
    }
}

}  // namespace

Bytes bmpFile(int width, int height, int bitsPerPixel, const std::function<Colour(int x, int y)>& colourAt)
{
    ByteWriter file;
    writeHeaders(file, width, height, bitsPerPixel);
    for (int y = height - 1; y >= 0; --y) {
        const std::size_t rowStart = file.size();
        for (int x = 0; x < width; ++x)
            writePixel(file, colourAt(x, y), bitsPerPixel);
        // Pads the 30 bytes of such a 10-pixel row to 32.
        file.fill(rowSize(width, bitsPerPixel) - (file.size() - rowStart));
    }
    return file.get();
}

Bytes sourceBmp()
{
    return bmpFile(sourceWidth, sourceHeight, 24, sourceColour);
}

Bytes expectedPiece(int index, int pieceWidth, int pieceHeight, int depth)
{
    return bmpFile(pieceWidth, pieceHeight, depth, [&](int x, int y) {
        const int sourceX = index * pieceWidth + x;
        // Piece 2 of width 10 starts at source column 20, so its columns from 5 on are white.
        return sourceX < sourceWidth && y < sourceHeight ? sourceColour(sourceX, y) : white;
    });
}

PieceSize pieceSize(const Bytes& file)
{
    // The height ends at byte 25; a shorter file reads as 0 by 0.
    if (file.size() < 26)
        return {};
    return {i32le(file, 18), i32le(file, 22)};
}
