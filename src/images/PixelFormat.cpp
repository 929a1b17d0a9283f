/*
 * Converts single pixels between packed row bytes and 24-bit colours, and supplies the formats and
 * colour tables that go with each display depth. Reading and writing branch on the depth: up to 8
 * bits a pixel is an index into the format's table, at 16 bits and at masked 32 bits it is split
 * by channel masks, and otherwise its bytes are the channels. Matching a colour to a table is a
 * linear search, except that ColourMatcher computes the index directly for the built-in 256-colour
 * table. That shortcut depends on the exact order in which the table is built.
 */
#include "PixelFormat.h"

#include <array>
#include <cstdlib>
#include <limits>

namespace {

// Assembled byte by byte, low byte first, so the result depends neither on the host's byte order
// nor on the pointer's alignment.
std::uint32_t u16At(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
std::uint32_t u32At(const std::uint8_t* p) { return u16At(p) | (u16At(p + 2) << 16); }
void putU16(std::uint8_t* p, std::uint32_t v) { p[0] = std::uint8_t(v); p[1] = std::uint8_t(v >> 8); }
void putU32(std::uint8_t* p, std::uint32_t v) { putU16(p, v); putU16(p + 2, v >> 16); }

// Nothing is masked here, so each channel must already lie in 0..255 or it spills into its
// neighbour.
Colour rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue) { return (red << 16) | (green << 8) | blue; }
std::uint32_t redOf(Colour c) { return (c >> 16) & 0xFF; }
std::uint32_t greenOf(Colour c) { return (c >> 8) & 0xFF; }
std::uint32_t blueOf(Colour c) { return c & 0xFF; }

bool standardLayout(const PixelFormat& format)
{
    return format.redMask == 0 && format.greenMask == 0 && format.blueMask == 0;
}

// Where a mask's field lies: its lowest bit and its width up to its highest bit.
struct Field {
    int shift = 0, bits = 0;
};

// The zero test must come first, since the bit-count builtins are undefined for 0. For 0x07E0 the
// shift is 5 and the shifted mask 0x3F has 26 leading zeros, giving 6 bits.
Field fieldOf(std::uint32_t mask)
{
    if (mask == 0)
        return {};
    int shift = __builtin_ctz(mask);
    return {shift, 32 - __builtin_clz(mask >> shift)};
}

// A field of any width as 8 bits: wider ones keep their top bits, narrower ones repeat
// their bits downwards so that the field's full value gives 255.
std::uint32_t widenChannel(std::uint32_t pixel, std::uint32_t mask)
{
    Field field = fieldOf(mask);
    if (field.bits == 0)
        return 0;
    std::uint32_t value = (pixel & mask) >> field.shift;
    if (field.bits >= 8)
        return value >> (field.bits - 8);
    // For the 5-bit value 22 the loop runs at 3 and -2: 22 << 3 is 176, 22 >> 2 is 5, together
    // 181.
    std::uint32_t wide = 0;
    for (int at = 8 - field.bits; at > -field.bits; at -= field.bits)
        wide |= at >= 0 ? value << at : value >> -at;
    return wide;
}

std::uint32_t narrowChannel(std::uint32_t channel, std::uint32_t mask)
{
    Field field = fieldOf(mask);
    if (field.bits == 0)
        return 0;
    // Narrowing truncates rather than rounds: 181 into 5 bits is 181 >> 3 = 22, so a value widened
    // from 5 bits returns unchanged.
    std::uint32_t value = field.bits >= 8 ? channel << (field.bits - 8) : channel >> (8 - field.bits);
    return (value << field.shift) & mask;
}

struct Masks {
    std::uint32_t red, green, blue;
};

// The standard 16-bit layout: 5 bits each, red highest, bit 15 unused.
constexpr Masks rgb555 = {0x7C00, 0x03E0, 0x001F};

// Only 16 bits gets default masks. A 32-bit format without masks would yield zeros and read as
// black, so callers test standardLayout first at that depth.
Masks masksOf(const PixelFormat& format)
{
    if (format.bitsPerPixel == 16 && standardLayout(format))
        return rgb555;
    return {format.redMask, format.greenMask, format.blueMask};
}

Colour readMasked(const Masks& masks, std::uint32_t pixel)
{
    return rgb(widenChannel(pixel, masks.red), widenChannel(pixel, masks.green), widenChannel(pixel, masks.blue));
}

std::uint32_t maskedPixel(const Masks& masks, Colour colour)
{
    return narrowChannel(redOf(colour), masks.red) | narrowChannel(greenOf(colour), masks.green)
           | narrowChannel(blueOf(colour), masks.blue);
}

// The channels are made signed before subtracting because differences can be negative; the largest
// sum, 3 × 255² = 195075, fits easily.
std::uint32_t squaredDistance(const RgbQuad& entry, Colour colour)
{
    int red = int(entry.red) - int(redOf(colour));
    int green = int(entry.green) - int(greenOf(colour));
    int blue = int(entry.blue) - int(blueOf(colour));
    return std::uint32_t(red * red + green * green + blue * blue);
}

// The strict comparison keeps the lowest index among equally near entries; an empty table gives 0.
std::uint32_t searchNearest(const std::vector<RgbQuad>& table, Colour colour)
{
    std::uint32_t best = 0, bestDistance = std::numeric_limits<std::uint32_t>::max();
    for (std::uint32_t i = 0; i < table.size(); ++i) {
        std::uint32_t distance = squaredDistance(table[i], colour);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

RgbQuad quad(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    return {std::uint8_t(blue), std::uint8_t(green), std::uint8_t(red), 0};
}

// The 256-colour table: a 6×6×6 cube (entry 36r + 6g + b, levels 51 apart), then 40 greys,
// eight inside each gap between the cube's own greys.
constexpr int cubeLevels = 6, cubeStep = 51, greysPerGap = 8, cubeSize = 216;

// The step runs from 1 to 8 ninths of a gap, rounded to nearest, so no grey repeats a cube level:
// grey 0 is 6, grey 7 is 45 and grey 8 is 57.
int greyLevel(int grey)
{
    int gap = grey / greysPerGap, step = grey % greysPerGap + 1;
    return gap * cubeStep + (step * cubeStep + (greysPerGap + 1) / 2) / (greysPerGap + 1);
}

std::vector<RgbQuad> makeCubeTable()
{
    std::vector<RgbQuad> table;
    // Blue must vary fastest and the greys must follow the cube, because nearestInCube computes
    // its indices from this order.
    for (int r = 0; r < cubeLevels; ++r)
        for (int g = 0; g < cubeLevels; ++g)
            for (int b = 0; b < cubeLevels; ++b)
                table.push_back(quad(r * cubeStep, g * cubeStep, b * cubeStep));
    for (int grey = 0; grey < (cubeLevels - 1) * greysPerGap; ++grey)
        table.push_back(quad(greyLevel(grey), greyLevel(grey), greyLevel(grey)));
    return table;
}

const std::vector<RgbQuad>& cubeTable()
{
    static const std::vector<RgbQuad> table = makeCubeTable();
    return table;
}

const std::vector<RgbQuad>& sixteenColourTable()
{
    static const std::vector<RgbQuad> table = {
        quad(0, 0, 0),       quad(128, 0, 0),   quad(0, 128, 0),   quad(128, 128, 0),
        quad(0, 0, 128),     quad(128, 0, 128), quad(0, 128, 128), quad(192, 192, 192),
        quad(128, 128, 128), quad(255, 0, 0),   quad(0, 255, 0),   quad(255, 255, 0),
        quad(0, 0, 255),     quad(255, 0, 255), quad(0, 255, 255), quad(255, 255, 255),
    };
    return table;
}

// For every sum r + g + b, the extra grey nearest to the colour: the distance to a grey v
// is 3(v - sum/3)² plus a part that does not depend on v.
std::array<std::uint8_t, 766> makeGreyForSum()
{
    // Sums run from 0 to 3 × 255 = 765, hence 766 slots. Comparing 3v with the sum avoids a
    // division that would lose precision.
    std::array<std::uint8_t, 766> greyForSum{};
    for (int sum = 0; sum < 766; ++sum) {
        int best = 0;
        for (int grey = 1; grey < (cubeLevels - 1) * greysPerGap; ++grey)
            if (std::abs(3 * greyLevel(grey) - sum) < std::abs(3 * greyLevel(best) - sum))
                best = grey;
        greyForSum[std::size_t(sum)] = std::uint8_t(best);
    }
    return greyForSum;
}

// Nearest entry of the cube table without a search: the cube's nearest is each channel's
// nearest level, the greys' nearest is the one nearest to the mean; the closer one wins,
// the lower index on a tie, as a search would give.
std::uint32_t nearestInCube(Colour colour)
{
    static const std::array<std::uint8_t, 766> greyForSum = makeGreyForSum();
    // Rounds to the nearest level: 25 gives 0, 26 gives 1 and 255 gives 5. For the colour (60, 60,
    // 60) the cube offers entry 43 at level 51, distance 243; the sum 180 offers entry 225 at
    // level 62, distance 12, so the grey wins.
    auto level = [](std::uint32_t channel) { return (channel + cubeStep / 2) / cubeStep; };
    std::uint32_t cube = 36 * level(redOf(colour)) + 6 * level(greenOf(colour)) + level(blueOf(colour));
    std::uint32_t grey = cubeSize + greyForSum[redOf(colour) + greenOf(colour) + blueOf(colour)];
    const std::vector<RgbQuad>& table = cubeTable();
    return squaredDistance(table[grey], colour) < squaredDistance(table[cube], colour) ? grey : cube;
}

}  // namespace

// Bytes in a row padded to a multiple of four, or -1 for bad arguments or a size beyond 32 signed
// bits. Five pixels at 24 bits take 120 bits, which round up to 16 bytes.
std::int64_t rowSize(std::int64_t width, int bitsPerPixel)
{
    if (width < 0 || bitsPerPixel <= 0 || width > std::numeric_limits<std::int32_t>::max())
        return -1;
    std::int64_t size = (width * bitsPerPixel + 31) / 32 * 4;
    return size > std::numeric_limits<std::int32_t>::max() ? -1 : size;
}

// The leftmost pixel sits in the highest bits of its byte: at 1 bit, x = 10 is read from byte 1
// shifted right by 5. The caller keeps x inside the row.
std::uint32_t readIndex(int bitsPerPixel, const std::uint8_t* row, std::int32_t x)
{
    switch (bitsPerPixel) {
    case 1: return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4: return (row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF;
    case 8: return row[x];
    default: return 0;
    }
}

// Below 8 bits the byte is read, changed and stored back so that neighbouring pixels survive;
// index bits beyond the depth are dropped.
void writeIndex(int bitsPerPixel, std::uint8_t* row, std::int32_t x, std::uint32_t index)
{
    switch (bitsPerPixel) {
    case 1: {
        std::uint8_t bit = std::uint8_t(0x80 >> (x % 8));
        row[x / 8] = std::uint8_t(index & 1 ? row[x / 8] | bit : row[x / 8] & ~bit);
        break;
    }
    case 4: {
        int shift = x % 2 ? 0 : 4;
        row[x / 2] = std::uint8_t((row[x / 2] & ~(0xF << shift)) | ((index & 0xF) << shift));
        break;
    }
    case 8: row[x] = std::uint8_t(index); break;
    default: break;
    }
}

Colour readPixel(const PixelFormat& format, const std::uint8_t* row, std::int32_t x)
{
    switch (format.bitsPerPixel) {
    case 1:
    case 4:
    case 8: {
        // An index past the table reads as black rather than outside the table.
        std::uint32_t index = readIndex(format.bitsPerPixel, row, x);
        if (index >= format.colourTable.size())
            return 0;
        const RgbQuad& entry = format.colourTable[index];
        return rgb(entry.red, entry.green, entry.blue);
    }
    case 16: return readMasked(masksOf(format), u16At(row + 2 * std::size_t(x)));
    case 24: {
        const std::uint8_t* p = row + 3 * std::size_t(x);
        return rgb(p[2], p[1], p[0]);
    }
    case 32: {
        const std::uint8_t* p = row + 4 * std::size_t(x);
        if (standardLayout(format))
            return rgb(p[2], p[1], p[0]);
        return readMasked(masksOf(format), u32At(p));
    }
    default: return 0;
    }
}

// Indexed depths search the whole table on every call, so runs of pixels are better served by a
// ColourMatcher and writeIndex. In masked layouts, bits outside the masks are written as 0.
void writePixel(const PixelFormat& format, std::uint8_t* row, std::int32_t x, Colour colour)
{
    switch (format.bitsPerPixel) {
    case 1:
    case 4:
    case 8: writeIndex(format.bitsPerPixel, row, x, searchNearest(format.colourTable, colour)); break;
    case 16: putU16(row + 2 * std::size_t(x), maskedPixel(masksOf(format), colour)); break;
    case 24: {
        std::uint8_t* p = row + 3 * std::size_t(x);
        p[0] = std::uint8_t(blueOf(colour));
        p[1] = std::uint8_t(greenOf(colour));
        p[2] = std::uint8_t(redOf(colour));
        break;
    }
    case 32: {
        std::uint8_t* p = row + 4 * std::size_t(x);
        if (standardLayout(format))
            putU32(p, colour & 0xFFFFFF);  // blue, green, red, then 0
        else
            putU32(p, maskedPixel(masksOf(format), colour));
        break;
    }
    default: break;
    }
}

// Tables are compared by content, so a copy of the built-in one also gets the shortcut. The
// comparison happens once here, not per lookup.
ColourMatcher::ColourMatcher(const std::vector<RgbQuad>& table)
    : table_(table), isDisplayCube_(table == cubeTable())
{
}

std::uint32_t ColourMatcher::nearest(Colour colour) const
{
    return isDisplayCube_ ? nearestInCube(colour) : searchNearest(table_, colour);
}

// Rounds a depth up to the next supported one, so 5 gives 8 bits and 15 gives 16; zero, negative
// and anything above 24 give 32.
PixelFormat displayFormat(int depth)
{
    if (depth <= 0 || depth > 24)
        return PixelFormat{32, {}, 0, 0, 0};
    if (depth > 16)
        return PixelFormat{24, {}, 0, 0, 0};
    // These masks are 5-6-5 and must be explicit, since a 16-bit format with zero masks is taken
    // as 5-5-5.
    if (depth > 8)
        return PixelFormat{16, {}, 0xF800, 0x07E0, 0x001F};
    if (depth > 4)
        return PixelFormat{8, cubeTable(), 0, 0, 0};
    if (depth > 1)
        return PixelFormat{4, sixteenColourTable(), 0, 0, 0};
    return PixelFormat{1, {quad(0, 0, 0), quad(255, 255, 255)}, 0, 0, 0};
}
