// TBitmap::saveToFile: an uncompressed BMP file at the image's own depth.

#include <algorithm>
#include <vector>

#include "Bitmap.h"
#include "Exception.h"
#include "System.h"

namespace {

void putU16(std::uint8_t* p, std::uint32_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}
void putU32(std::uint8_t* p, std::uint32_t v)
{
    putU16(p, v);
    putU16(p + 2, v >> 16);
}

constexpr std::size_t fileHeaderSize = 14, infoHeaderSize = 40;

// The file's pixel layout: BI_RGB at the image's depth (blue, green, red and a 0 at 32 bits;
// 5-5-5 at 16). At 8 bits or fewer the image's own table, filled up to 2^depth entries.
PixelFormat fileLayout(const PixelFormat& image)
{
    int depth = displayFormat(image.bitsPerPixel).bitsPerPixel;
    if (depth > 8)
        return PixelFormat{depth, {}, 0, 0, 0};
    PixelFormat layout{depth, image.bitsPerPixel == depth ? image.colourTable : displayFormat(depth).colourTable, 0, 0, 0};
    layout.colourTable.resize(std::size_t(1) << depth);
    for (RgbQuad& entry : layout.colourTable)
        entry.reserved = 0;
    return layout;
}

// File header, at its offsets:
//   0 bfType "BM"   2 bfSize   6 bfReserved1   8 bfReserved2   10 bfOffBits
std::vector<std::uint8_t> fileHeader(std::uint32_t offBits, std::uint32_t imageSize)
{
    std::vector<std::uint8_t> header(fileHeaderSize);
    header[0] = 'B';
    header[1] = 'M';
    putU32(&header[2], offBits + imageSize);
    putU32(&header[10], offBits);
    return header;
}

// BITMAPINFOHEADER, at its offsets:
//   0 biSize   4 biWidth   8 biHeight   12 biPlanes   14 biBitCount   16 biCompression
//   20 biSizeImage   24 biXPelsPerMeter   28 biYPelsPerMeter   32 biClrUsed   36 biClrImportant
std::vector<std::uint8_t> infoHeader(const TBitmap& dib, std::uint32_t imageSize)
{
    std::vector<std::uint8_t> header(infoHeaderSize);
    putU32(&header[0], infoHeaderSize);
    putU32(&header[4], std::uint32_t(dib.width()));
    putU32(&header[8], std::uint32_t(dib.height()));  // positive: rows stored bottom-up
    putU16(&header[12], 1);
    putU16(&header[14], std::uint32_t(dib.format().bitsPerPixel));
    putU32(&header[20], imageSize);
    putU32(&header[32], std::uint32_t(dib.format().colourTable.size()));
    return header;
}

std::vector<std::uint8_t> colourTable(const PixelFormat& layout)
{
    std::vector<std::uint8_t> bytes;
    for (const RgbQuad& entry : layout.colourTable)
        bytes.insert(bytes.end(), {entry.blue, entry.green, entry.red, 0});
    return bytes;
}

void writeBlock(sys::File& file, const std::uint8_t* data, std::size_t size)
{
    if (file.write(data, size) != size)
        throw EWriteError();
}

}  // namespace

// The file is created first, so an image without pixels leaves an empty file; each block
// goes out in one write, and a short one leaves what the system wrote.
void TBitmap::saveToFile(const Text& path) const
{
    sys::File file = sys::File::createForWriting(path);
    if (!file.isOpen())
        throw EFCreateError(path);
    if (empty())
        return;

    // The copy in the file's layout, then turned upside down, as the file stores its rows.
    TBitmap dib;
    dib.assign(width_, height_, fileLayout(format_), {});
    dib.canvas().copyRect(Rect{0, 0, width_, height_}, canvas(), Rect{0, 0, width_, height_});
    for (std::int32_t top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(dib.scanLine(top), dib.scanLine(top) + dib.rowSize(), dib.scanLine(bottom));

    auto imageSize = std::uint32_t(dib.pixels_.size());
    auto table = colourTable(dib.format());
    auto offBits = std::uint32_t(fileHeaderSize + infoHeaderSize + table.size());
    auto header = fileHeader(offBits, imageSize);
    auto info = infoHeader(dib, imageSize);
    writeBlock(file, header.data(), header.size());
    writeBlock(file, info.data(), info.size());
    if (!table.empty())
        writeBlock(file, table.data(), table.size());
    writeBlock(file, dib.pixels_.data(), dib.pixels_.size());
}
