// Loading a BMP file: file header, info header, masks, colour table, pixels, each stage
// checking the bytes left before it reads.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "Bitmap.h"
#include "Exception.h"
#include "PixelFormat.h"
#include "Rle.h"
#include "System.h"

namespace {

// Where the fields lie.
// File header, from the start of the file (14 bytes):
//   0 bfType "BM" | 2 bfSize | 6, 8 reserved | 10 bfOffBits
// Core header, from its own start (12 bytes):
//   0 bcSize | 4 bcWidth u16 | 6 bcHeight u16 | 8 bcPlanes | 10 bcBitCount
// Info header and its longer successors, from its own start (40 bytes or more):
//   0 biSize | 4 biWidth i32 | 8 biHeight i32 | 12 biPlanes u16 | 14 biBitCount u16
//   16 biCompression | 20 biSizeImage | 24, 28 resolution | 32 biClrUsed | 36 biClrImportant
//   40 red mask | 44 green mask | 48 blue mask (headers of 52 bytes or more)
constexpr std::size_t fileHeaderSize = 14;
constexpr std::uint32_t coreHeaderSize = 12;
constexpr std::uint32_t infoHeaderSize = 40;
constexpr std::uint32_t headerWithMasksSize = 52;
constexpr std::size_t masksSize = 12;
constexpr std::int64_t largestColourCount = 256;

constexpr std::uint32_t biRgb = 0, biRle8 = 1, biRle4 = 2, biBitfields = 3;

std::uint16_t u16le(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
std::uint32_t u32le(const std::uint8_t* p) { return u16le(p) | std::uint32_t(u16le(p + 2)) << 16; }
std::int32_t i32le(const std::uint8_t* p) { return std::int32_t(u32le(p)); }

// The open file and the count of its bytes not yet read.
class Input {
public:
    Input(sys::File file, std::int64_t length) : file_(std::move(file)), length_(length), left_(length) {}

    std::int64_t length() const { return length_; }
    std::int64_t left() const { return left_; }
    std::int64_t position() const { return length_ - left_; }

    // Exactly `count` bytes, or "Stream read error".
    void read(std::uint8_t* buffer, std::size_t count)
    {
        if (std::int64_t(count) > left_ || readSome(buffer, count) != count)
            throw EReadError();
    }

    // Up to `count` bytes: the end of the file is no error here.
    std::size_t readSome(std::uint8_t* buffer, std::size_t count)
    {
        std::size_t got = 0;
        while (got < count) {
            const std::size_t part = file_.read(buffer + got, count - got);
            if (part == 0)
                break;
            got += part;
        }
        left_ -= std::int64_t(got);
        return got;
    }

    // The file offers no seek, so skipped bytes are read in chunks and dropped.
    void skip(std::int64_t count)
    {
        std::vector<std::uint8_t> chunk(std::size_t(std::min<std::int64_t>(count, 1 << 16)));
        while (count > 0) {
            const std::size_t part = std::size_t(std::min<std::int64_t>(count, std::int64_t(chunk.size())));
            read(chunk.data(), part);
            count -= std::int64_t(part);
        }
    }

private:
    sys::File file_;
    std::int64_t length_;
    std::int64_t left_;
};

// Either header, as an info header holds it; a core header leaves the other fields 0.
struct Header {
    std::uint32_t size = 0;
    std::int32_t width = 0, height = 0;
    std::uint16_t planes = 0, bitCount = 0;
    std::uint32_t compression = biRgb, sizeImage = 0, coloursUsed = 0;
    std::uint32_t redMask = 0, greenMask = 0, blueMask = 0;
};

// The picture as it will replace the image.
struct Picture {
    std::int32_t width = 0, height = 0;
    PixelFormat format;
    std::vector<std::uint8_t> pixels;
};

// The picture's shape once the header is known to be one the graphics system can make.
struct Layout {
    std::int32_t width = 0, rows = 0;
    bool bottomUp = true;
    PixelFormat format;
    std::int64_t rowBytes = 0;
    std::int64_t pixelBytes = 0;
    // P: the stored bytes that the header announces.
    std::int64_t storedBytes = 0;
};

std::vector<std::uint8_t> allocate(std::int64_t size)
{
    try {
        return std::vector<std::uint8_t>(std::size_t(size));
    } catch (const std::bad_alloc&) {
        throw EInvalidGraphic();  // too little memory for the picture
    }
}

// Returns bfOffBits, the only field of the file header that the load looks at.
std::uint32_t readFileHeader(Input& input)
{
    std::uint8_t bytes[fileHeaderSize];
    input.read(bytes, sizeof bytes);
    if (bytes[0] != 0x42 || bytes[1] != 0x4D)
        throw EInvalidGraphic();
    return u32le(bytes + 10);
}

// Red, green and blue, 4 bytes each.
void takeMasks(Header& header, const std::uint8_t* masks)
{
    header.redMask = u32le(masks);
    header.greenMask = u32le(masks + 4);
    header.blueMask = u32le(masks + 8);
}

Header readHeader(Input& input)
{
    std::uint8_t bytes[headerWithMasksSize] = {};
    input.read(bytes, 4);
    Header header;
    header.size = u32le(bytes);
    if (header.size != coreHeaderSize && header.size < infoHeaderSize)
        throw EInvalidGraphic();
    if (std::int64_t(header.size) - 4 > input.left())
        throw EReadError();
    // Read whole: what we use, then the rest of a longer header.
    const std::uint32_t used = std::min(header.size, headerWithMasksSize);
    input.read(bytes + 4, used - 4);
    input.skip(std::int64_t(header.size) - used);

    if (header.size == coreHeaderSize) {
        // Unsigned 16-bit sizes: a core picture may be up to 65535 wide.
        header.width = u16le(bytes + 4);
        header.height = u16le(bytes + 6);
        header.planes = u16le(bytes + 8);
        header.bitCount = u16le(bytes + 10);
        return header;
    }
    header.width = i32le(bytes + 4);
    header.height = i32le(bytes + 8);
    header.planes = u16le(bytes + 12);
    header.bitCount = u16le(bytes + 14);
    header.compression = u32le(bytes + 16);
    header.sizeImage = u32le(bytes + 20);
    header.coloursUsed = u32le(bytes + 32);
    if (header.size >= headerWithMasksSize)
        takeMasks(header, bytes + infoHeaderSize);
    return header;
}

bool isBitfields(const Header& header)
{
    return header.compression == biBitfields && (header.bitCount == 16 || header.bitCount == 32);
}

// Only a 40-byte header is followed by separate masks; a longer one holds its own.
void readSeparateMasks(Input& input, Header& header)
{
    if (header.size != infoHeaderSize || !isBitfields(header))
        return;
    std::uint8_t bytes[masksSize];
    input.read(bytes, sizeof bytes);
    takeMasks(header, bytes);
}

std::vector<RgbQuad> readColourTable(Input& input, const Header& header)
{
    std::int64_t count = header.coloursUsed;
    if (count == 0)
        count = header.bitCount == 1 ? 2 : header.bitCount == 4 ? 16 : header.bitCount == 8 ? 256 : 0;
    if (count > largestColourCount)
        throw EInvalidGraphic();
    // A core header's entries are blue, green, red; an info header's add a fourth byte.
    const std::size_t entrySize = header.size == coreHeaderSize ? 3 : 4;
    std::uint8_t bytes[largestColourCount * 4];
    input.read(bytes, std::size_t(count) * entrySize);
    std::vector<RgbQuad> table(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::uint8_t* entry = bytes + i * entrySize;
        table[i].blue = entry[0];
        table[i].green = entry[1];
        table[i].red = entry[2];
    }
    return table;
}

bool isRunLength(const Header& header)
{
    return header.compression == biRle8 || header.compression == biRle4;
}

// The graphics system's part: which headers make a picture, and in which pixel format.
bool canMake(const Header& header)
{
    switch (header.bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return false;
    }
    switch (header.compression) {
    case biRgb: break;
    // Bit fields need their masks: a header of 41 to 51 bytes has no room for them.
    case biBitfields:
        return isBitfields(header) && (header.size == infoHeaderSize || header.size >= headerWithMasksSize);
    // Run-length data are stored bottom-up only.
    case biRle8: return header.bitCount == 8 && header.height > 0;
    case biRle4: return header.bitCount == 4 && header.height > 0;
    default: return false;
    }
    return true;
}

// The file's own format, or for run-length data the display's.
PixelFormat pictureFormat(const Header& header, const std::vector<RgbQuad>& table)
{
    if (isRunLength(header))
        return displayFormat(sys::displayDepth());
    PixelFormat format;
    format.bitsPerPixel = header.bitCount;
    format.colourTable = table;
    if (header.compression == biBitfields) {
        format.redMask = header.redMask;
        format.greenMask = header.greenMask;
        format.blueMask = header.blueMask;
    }
    return format;
}

// Every size in 64 bits, so that no header can overflow one.
Layout planLayout(const Header& header, const std::vector<RgbQuad>& table)
{
    constexpr std::int32_t unnegatable = std::numeric_limits<std::int32_t>::min();
    if (!canMake(header) || header.width <= 0 || header.height == 0 || header.height == unnegatable)
        throw EInvalidGraphic();
    Layout layout;
    layout.width = header.width;
    layout.bottomUp = header.height > 0;
    layout.rows = layout.bottomUp ? header.height : -header.height;
    layout.format = pictureFormat(header, table);
    layout.rowBytes = rowSize(layout.width, layout.format.bitsPerPixel);
    // Larger pictures are ones the graphics system cannot make.
    if (layout.rowBytes < 0 || layout.rowBytes * layout.rows > std::int64_t(TBitmap::maxPixelBytes))
        throw EInvalidGraphic();
    layout.pixelBytes = layout.rowBytes * layout.rows;
    const std::int64_t storedRowBytes = rowSize(layout.width, header.bitCount);
    layout.storedBytes = header.sizeImage != 0 ? std::int64_t(header.sizeImage) : storedRowBytes * layout.rows;
    return layout;
}

// Where bfOffBits points at or past the end of the table and inside the file, the pixels
// start there and the gap is skipped; anywhere else they follow the table directly.
void moveToPixels(Input& input, std::uint32_t offBits)
{
    if (offBits >= input.position() && offBits < input.length())
        input.skip(offBits - input.position());
}

// The stored rows as they are, first stored row first; missing bytes stay zero.
std::vector<std::uint8_t> readStoredRows(Input& input, const Layout& layout)
{
    std::vector<std::uint8_t> pixels = allocate(layout.pixelBytes);
    const std::int64_t count = std::min({layout.storedBytes, input.left(), layout.pixelBytes});
    input.readSome(pixels.data(), std::size_t(count));
    if (layout.bottomUp) {
        // Whole-row copies through one buffer: several times faster than a byte-wise swap.
        const std::size_t rowBytes = std::size_t(layout.rowBytes);
        std::vector<std::uint8_t> spare(rowBytes);
        for (std::size_t top = 0, bottom = std::size_t(layout.rows) - 1; top < bottom; ++top, --bottom) {
            std::uint8_t* upper = pixels.data() + top * rowBytes;
            std::uint8_t* lower = pixels.data() + bottom * rowBytes;
            std::memcpy(spare.data(), upper, rowBytes);
            std::memcpy(upper, lower, rowBytes);
            std::memcpy(lower, spare.data(), rowBytes);
        }
    }
    return pixels;
}

// Decoded onto a picture of zero bytes: where the data do not reach, pixels stay black
// (at 8 bits or fewer the display table's first entry, which is black).
std::vector<std::uint8_t> decodeRunLength(Input& input, const Header& header, const std::vector<RgbQuad>& table,
                                          const Layout& layout)
{
    std::vector<std::uint8_t> data = allocate(std::min(layout.storedBytes, input.left()));
    data.resize(input.readSome(data.data(), data.size()));
    std::vector<std::uint8_t> pixels = allocate(layout.pixelBytes);
    const RleTarget target{layout.format, pixels.data(), std::size_t(layout.rowBytes), layout.width, layout.rows};
    decodeRle(header.compression == biRle8 ? RleCoding::rle8 : RleCoding::rle4, data.data(), data.size(), table,
              target);
    return pixels;
}

// The whole file's picture, or none for an empty file. The file is closed on return.
std::optional<Picture> readBmpFile(const Text& path)
{
    sys::File file = sys::File::openForReading(path);
    if (!file.isOpen())
        throw EFOpenError(path);
    const std::int32_t length = file.length();
    if (length == 0)
        return std::nullopt;
    if (length < 0)
        throw EReadError();  // 2 GiB or more: past the 32-bit count of the file's length
    Input input(std::move(file), length);

    const std::uint32_t offBits = readFileHeader(input);
    Header header = readHeader(input);
    if (header.planes != 1)
        throw EInvalidGraphic();
    readSeparateMasks(input, header);
    const std::vector<RgbQuad> table = readColourTable(input, header);
    const Layout layout = planLayout(header, table);
    moveToPixels(input, offBits);

    Picture picture;
    picture.width = layout.width;
    picture.height = layout.rows;
    picture.format = layout.format;
    picture.pixels = isRunLength(header) ? decodeRunLength(input, header, table, layout)
                                         : readStoredRows(input, layout);
    return picture;
}

}  // namespace

void TBitmap::loadFromFile(const Text& path)
{
    std::optional<Picture> picture = readBmpFile(path);
    if (!picture) {
        clear();
        return;
    }
    assign(picture->width, picture->height, std::move(picture->format), std::move(picture->pixels));
}
