#pragma once

#include <cstdint>
#include <vector>

// One colour-table entry, in the byte order of a BMP file: blue, green, red, then a byte 0.
struct RgbQuad {
    std::uint8_t blue = 0, green = 0, red = 0, reserved = 0;
};

inline bool operator==(const RgbQuad& a, const RgbQuad& b)
{
    return a.blue == b.blue && a.green == b.green && a.red == b.red && a.reserved == b.reserved;
}
inline bool operator!=(const RgbQuad& a, const RgbQuad& b) { return !(a == b); }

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

// The colour of pixel x of a stored row.
Colour readPixel(const PixelFormat& format, const std::uint8_t* row, std::int32_t x);
// Stores a colour as pixel x of a row; at 8 bits or fewer as the nearest table entry.
void writePixel(const PixelFormat& format, std::uint8_t* row, std::int32_t x, Colour colour);

// The raw table index of pixel x of a row at 1, 4 or 8 bits, and its store.
std::uint32_t readIndex(int bitsPerPixel, const std::uint8_t* row, std::int32_t x);
void writeIndex(int bitsPerPixel, std::uint8_t* row, std::int32_t x, std::uint32_t index);

// Finds the table entry nearest to a colour. Made once for a run of pixels, so that the
// table is looked at once: the display's 256-colour table is then matched without a search.
class ColourMatcher {
public:
    // Keeps a reference: the table must outlive the matcher.
    explicit ColourMatcher(const std::vector<RgbQuad>& table);
    explicit ColourMatcher(std::vector<RgbQuad>&&) = delete;
    std::uint32_t nearest(Colour colour) const;

private:
    const std::vector<RgbQuad>& table_;
    bool isDisplayCube_;
};

// The format of the display at the given depth (32, 24, 16, 8, 4 or 1 bits). Other depths
// get the nearest of these at or above them (15 gives 16); 0 or less, or above 32, gives 32.
PixelFormat displayFormat(int depth);

// Row size in bytes of a stored row of `width` pixels, filled up to a multiple of 4.
// -1 when it does not fit in 32 bits.
std::int64_t rowSize(std::int64_t width, int bitsPerPixel);
