#pragma once

// BMP files built from their parts, so that a fixture shows what its file holds and what
// is wrong with it:
//     BmpFile(infoHeader(info(2, 2, 8))).table(quadTable({0x000000, 0xFFFFFF})).pixels(rows).bytes()

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Bytes.h"
#include "TempDir.h"
#include "images/Bitmap.h"

// The fields of an info header. A size above 40 adds zero bytes, with the masks in bytes
// 40 to 51 when it reaches them; a size below 40 keeps all 40 bytes of fields, so that
// only the size is wrong. Sizes above 4096 write only the 40 bytes: a header that long
// is there to reach past the end of the file.
struct InfoHeader {
    std::uint32_t size = 40;
    std::int32_t width = 1, height = 1;
    std::uint16_t planes = 1, bitCount = 24;
    std::uint32_t compression = 0, sizeImage = 0, coloursUsed = 0;
    std::uint32_t redMask = 0, greenMask = 0, blueMask = 0;
};

inline InfoHeader info(std::int32_t width, std::int32_t height, std::uint16_t bitCount)
{
    InfoHeader header;
    header.width = width;
    header.height = height;
    header.bitCount = bitCount;
    return header;
}

inline Bytes infoHeader(const InfoHeader& h)
{
    ByteWriter w;
    w.u32(h.size).i32(h.width).i32(h.height).u16(h.planes).u16(h.bitCount);
    w.u32(h.compression).u32(h.sizeImage).u32(0).u32(0).u32(h.coloursUsed).u32(0);
    w.u32(h.redMask).u32(h.greenMask).u32(h.blueMask);
    Bytes bytes = w.get();
    bytes.resize(h.size < 40 || h.size > 4096 ? 40 : h.size);
    return bytes;
}

// A core header: sizes are unsigned 16-bit numbers.
inline Bytes coreHeader(std::uint16_t width, std::uint16_t height, std::uint16_t bitCount, std::uint16_t planes = 1)
{
    return ByteWriter().u32(12).u16(width).u16(height).u16(planes).u16(bitCount).get();
}

// Colours (0xRRGGBB) as blue, green, red bytes: a 24-bit row, or a core header's table.
inline Bytes bgr(const std::vector<std::uint32_t>& colours)
{
    ByteWriter w;
    for (std::uint32_t c : colours)
        w.u8(c).u8(c >> 8).u8(c >> 16);
    return w.get();
}

// The same with a fourth byte 0: a standard 32-bit row, or an info header's table.
inline Bytes bgrx(const std::vector<std::uint32_t>& colours)
{
    ByteWriter w;
    for (std::uint32_t c : colours)
        w.u8(c).u8(c >> 8).u8(c >> 16).u8(0);
    return w.get();
}

inline Bytes quadTable(const std::vector<std::uint32_t>& colours) { return bgrx(colours); }
inline Bytes tripleTable(const std::vector<std::uint32_t>& colours) { return bgr(colours); }

// Stored rows in file order, each filled up to a multiple of 4 bytes.
inline Bytes storedRows(const std::vector<Bytes>& rows)
{
    ByteWriter w;
    for (const Bytes& row : rows)
        w.bytes(row).fill((4 - row.size() % 4) % 4);
    return w.get();
}

// A whole file: the file header ("BM", bfSize the file's length, bfOffBits where the pixels
// start unless set), the header, separate masks, the colour table, a gap and the pixels.
class BmpFile {
public:
    explicit BmpFile(Bytes header) : header_(std::move(header)) {}

    BmpFile& masks(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
    {
        masks_ = ByteWriter().u32(red).u32(green).u32(blue).get();
        return *this;
    }
    BmpFile& table(Bytes table) { table_ = std::move(table); return *this; }
    BmpFile& gap(Bytes gap) { gap_ = std::move(gap); return *this; }
    BmpFile& pixels(Bytes pixels) { pixels_ = std::move(pixels); return *this; }
    BmpFile& type(std::string type) { type_ = std::move(type); return *this; }
    BmpFile& offBits(std::uint32_t offBits) { offBits_ = offBits; return *this; }

    // Where the pixels start: after the file header, the header, the masks, the table and the gap.
    std::uint32_t pixelOffset() const
    {
        return std::uint32_t(14 + header_.size() + masks_.size() + table_.size() + gap_.size());
    }

    Bytes bytes() const
    {
        ByteWriter w;
        w.text(type_).u32(std::uint32_t(pixelOffset() + pixels_.size())).u16(0).u16(0);
        w.u32(offBits_ ? *offBits_ : pixelOffset());
        w.bytes(header_).bytes(masks_).bytes(table_).bytes(gap_).bytes(pixels_);
        return w.get();
    }

private:
    Bytes header_, masks_, table_, gap_, pixels_;
    std::string type_ = "BM";
    std::optional<std::uint32_t> offBits_;
};

// Loads the bytes as a file of their own, removed afterwards.
inline void loadBmpBytes(TBitmap& image, const Bytes& bytes)
{
    TempDir folder;
    const std::string path = folder.file("input.bmp");
    writeFile(path, bytes);
    image.loadFromFile(path);
}

// The picture as text, top row first, each pixel read through the image's format as six
// hex digits, RRGGBB, so that a failing test shows which pixel differs.
inline std::vector<std::string> pictureText(const TBitmap& image)
{
    std::vector<std::string> rows;
    for (std::int32_t y = 0; y < image.height() && !image.empty(); ++y) {
        std::string row;
        for (std::int32_t x = 0; x < image.width(); ++x) {
            char pixel[8];
            std::snprintf(pixel, sizeof pixel, "%06x", unsigned(readPixel(image.format(), image.scanLine(y), x)));
            row += (x > 0 ? " " : "") + std::string(pixel);
        }
        rows.push_back(row);
    }
    return rows;
}
