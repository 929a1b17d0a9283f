// Reading and writing pixels in every format, colour matching, and the rectangle copy.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Bytes.h"
#include "DisplayDepthOverride.h"
#include "images/Bitmap.h"

namespace {

// A Colour is 0xRRGGBB while an RgbQuad starts with blue, so the low byte goes into the first
// member. The casts drop the higher bits: 0x102030 gives blue 0x30, green 0x20, red 0x10. The
// fourth member stays 0, which the table comparisons below rely on.
RgbQuad quad(Colour c) { return RgbQuad{std::uint8_t(c), std::uint8_t(c >> 8), std::uint8_t(c >> 16), 0}; }

constexpr Colour black = 0x000000, red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF, yellow = 0xFFFF00;

const int displayDepths[] = {32, 24, 16, 8, 4, 1};

// A display-format image of the given size, every pixel `colour`.
void makeFilled(TBitmap& image, int depth, std::int32_t width, std::int32_t height, Colour colour)
{
    // The override has to be in place before the image gets its size, because that is when the
    // image takes up the display's format. It ends with this function, and callers go on using
    // image.format() instead of the display's depth.
    DisplayDepthOverride display(depth);
    image.clear();
    image.setWidth(width);
    image.setHeight(height);
    // Writing goes through the image's own format, so at a low depth the colour stored is the
    // nearest one. At 1 bit a red fill becomes black, since red is 255² from black but 2 × 255²
    // from white.
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            writePixel(image.format(), image.scanLine(y), x, colour);
}

Colour pixelAt(const TBitmap& image, std::int32_t x, std::int32_t y)
{
    return readPixel(image.format(), image.scanLine(y), x);
}

TEST(ReadPixel, DecodesEveryStoredFormat)
{
    // Index 0 is blue and index 1 is yellow, so neither can be confused with the black that stands
    // for a missing entry.
    PixelFormat twoColours{1, {quad(blue), quad(yellow)}, 0, 0, 0};
    // Only entries 3 and 12 differ from black. The byte 0x3C holds both indexes, 3 in the high
    // nibble and 12 in the low one, so swapped nibbles would show up as the other colour.
    PixelFormat sixteen{4, std::vector<RgbQuad>(16), 0, 0, 0};
    sixteen.colourTable[3] = quad(0x102030);
    sixteen.colourTable[12] = quad(0x405060);
    PixelFormat shortTable{8, {quad(red), quad(green)}, 0, 0, 0};

    struct Case {
        const char* name;
        PixelFormat format;
        Bytes row;
        std::int32_t x;
        Colour expected;
    };
    // Fields narrower than 8 bits are widened by repeating their top bits. In 5-6-5, 0x0821 holds
    // 1 in each field: 5-bit 1 becomes 8 and 6-bit 1 becomes 4, hence 0x080408. In 5-5-5, 0x7C10
    // holds red 31 and blue 16, hence 0xFF0084. A one-bit field gives 0 or 255. Fields wider than
    // 8 bits lose their low bits: 10-bit 0x3FF, 0x200 and 0x004 become 0xFF, 0x80 and 0x01.
    const Case cases[] = {
        {"1 bit, first pixel is the top bit", twoColours, {0x80}, 0, yellow},
        {"1 bit, eighth pixel is the lowest bit", twoColours, {0xFE}, 7, blue},
        {"4 bits, even pixel in the high nibble", sixteen, {0x3C}, 0, 0x102030},
        {"4 bits, odd pixel in the low nibble", sixteen, {0x3C}, 1, 0x405060},
        {"8 bits", shortTable, {1, 0}, 0, green},
        {"8 bits, index past the table gives black", shortTable, {0, 200}, 1, black},
        {"4 bits, index past a short table gives black", PixelFormat{4, {quad(red)}, 0, 0, 0}, {0x0F}, 1, black},
        {"16 bits standard 5-5-5", PixelFormat{16, {}, 0, 0, 0}, ByteWriter().u16(0x7C00 | 0x0010).get(), 0, 0xFF0084},
        {"16 bits 5-6-5 masks", PixelFormat{16, {}, 0xF800, 0x07E0, 0x001F}, ByteWriter().u16(0x0821).get(), 0, 0x080408},
        {"16 bits 4-4-4 masks", PixelFormat{16, {}, 0x0F00, 0x00F0, 0x000F}, ByteWriter().u16(0x0F81).get(), 0, 0xFF8811},
        {"24 bits", PixelFormat{24, {}, 0, 0, 0}, {0, 0, 0, 0x11, 0x22, 0x33}, 1, 0x332211},
        {"32 bits standard ignores the fourth byte", PixelFormat{32, {}, 0, 0, 0}, {0x11, 0x22, 0x33, 0xFF}, 0, 0x332211},
        {"32 bits masks in reversed order", PixelFormat{32, {}, 0x000000FF, 0x0000FF00, 0x00FF0000},
         ByteWriter().u32(0x00332211).get(), 0, 0x112233},
        {"32 bits 10-10-10 masks keep the top bits", PixelFormat{32, {}, 0x3FF00000, 0x000FFC00, 0x000003FF},
         ByteWriter().u32((0x3FFu << 20) | (0x200u << 10) | 0x004u).get(), 0, 0xFF8001},
        {"32 bits one-bit masks", PixelFormat{32, {}, 0x4, 0x2, 0x1}, ByteWriter().u32(0x5).get(), 0, 0xFF00FF},
        {"a zero mask gives no colour", PixelFormat{32, {}, 0xFF0000, 0, 0xFF}, ByteWriter().u32(0xFFFFFF).get(), 0, 0xFF00FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readPixel(c.format, c.row.data(), c.x), c.expected);
    }
}

TEST(ReadPixel, NarrowFieldsWidenToFullRange)
{
    // 5 bits: v -> (v << 3) | (v >> 2), so 31 gives 255 and 16 gives 132.
    const PixelFormat fiveBits{16, {}, 0x7C00, 0x03E0, 0x001F};
    for (std::uint32_t v : {0u, 1u, 16u, 30u, 31u}) {
        SCOPED_TRACE("value " + std::to_string(v));
        Bytes row = ByteWriter().u16(v).get();
        // The value sits in the blue field with red and green zero, so the whole Colour equals the
        // widened blue byte. For 30 that is 240 | 7 = 247.
        EXPECT_EQ(readPixel(fiveBits, row.data(), 0), (v << 3) | (v >> 2));
    }
}

TEST(WritePixel, StoresEachDisplayFormatAndReadsBack)
{
    const Colour colours[] = {black, white, red, green, blue, yellow};
    for (int depth : displayDepths) {
        SCOPED_TRACE("depth " + std::to_string(depth));
        PixelFormat format = displayFormat(depth);
        // Six pixels need at most 24 bytes, at 32 bits. The 0xAA filling leaves a mix of set and
        // clear bits, so a write that only sets bits, or only clears them, gives a wrong colour.
        Bytes row(32, 0xAA);
        for (std::int32_t x = 0; x < 6; ++x)
            writePixel(format, row.data(), x, colours[x]);
        // Reading starts after the last write, so a write that damages a pixel stored earlier is
        // caught as well.
        for (std::int32_t x = 0; x < 6; ++x) {
            Colour expected = colours[x];
            // Yellow is 255² from white and 2 × 255² from black, so it turns white. Red, green and
            // blue are the other way round and turn black.
            if (depth == 1)  // nearest of black and white
                expected = colours[x] == white || colours[x] == yellow ? white : black;
            EXPECT_EQ(readPixel(format, row.data(), x), expected) << "pixel " << x;
        }
    }
}

TEST(WritePixel, LeavesTheNeighboursOfASubBytePixelAlone)
{
    // These are the display depths at which several pixels share one byte, so a write has to merge
    // its bits into what is already there.
    for (int depth : {1, 4}) {
        SCOPED_TRACE("depth " + std::to_string(depth));
        PixelFormat format = displayFormat(depth);
        // With every bit set, each pixel holds the highest index, which is white in both display
        // tables. At 1 bit, pixels 0 and 2 share the byte with pixel 1; at 4 bits only pixel 0
        // does.
        Bytes row(4, 0xFF);
        writePixel(format, row.data(), 1, black);
        EXPECT_EQ(readPixel(format, row.data(), 0), white);
        EXPECT_EQ(readPixel(format, row.data(), 1), black);
        EXPECT_EQ(readPixel(format, row.data(), 2), white);
    }
}

TEST(DisplayFormat, ThirtyTwoBitsKeepsTheFourthByteZero)
{
    PixelFormat format = displayFormat(32);
    Bytes row(4, 0xAA);
    writePixel(format, row.data(), 0, 0x123456);
    // The raw bytes are compared because readPixel ignores the fourth byte and would not notice a
    // leftover 0xAA.
    EXPECT_EQ(row, (Bytes{0x56, 0x34, 0x12, 0x00}));
}

TEST(DisplayFormat, SixteenBitsIs565InMemory)
{
    PixelFormat format = displayFormat(16);
    EXPECT_EQ(format.redMask, 0xF800u);
    EXPECT_EQ(format.greenMask, 0x07E0u);
    EXPECT_EQ(format.blueMask, 0x001Fu);
    Bytes row(2);
    writePixel(format, row.data(), 0, 0xFF0400);  // green 4 is 6-bit green 1
    // Red 255 becomes 31 in the top five bits, 0xF800, and green 1 lands in bit 5, 0x0020. A 5-bit
    // green would have turned the 4 into 0.
    EXPECT_EQ(u16le(row, 0), 0xF820u);
}

TEST(ColourMatcher, FindsTheNearestEntryOfEachDisplayTable)
{
    for (int depth : {8, 4, 1}) {
        SCOPED_TRACE("depth " + std::to_string(depth));
        const std::vector<RgbQuad> table = displayFormat(depth).colourTable;
        ASSERT_EQ(table.size(), std::size_t(1) << depth);
        ColourMatcher matcher(table);
        // Squared distance, with each channel weighted alike. The largest value is 3 × 255² =
        // 195075, which fits an int.
        auto distance = [](const RgbQuad& e, Colour c) {
            int r = e.red - int(c >> 16 & 0xFF), g = e.green - int(c >> 8 & 0xFF), b = e.blue - int(c & 0xFF);
            return r * r + g * g + b * b;
        };
        // The steps sample 52 reds, 37 greens and 86 blues, about 165,000 colours for each table.
        // Trying all 16 million against 256 entries would take far too long.
        for (std::uint32_t r = 0; r < 256; r += 5)
            for (std::uint32_t g = 0; g < 256; g += 7)
                for (std::uint32_t b = 0; b < 256; b += 3) {
                    Colour colour = (r << 16) | (g << 8) | b;
                    int best = distance(table[0], colour);
                    for (const RgbQuad& entry : table)
                        best = std::min(best, distance(entry, colour));
                    std::uint32_t found = matcher.nearest(colour);
                    // This must come before the next check, which uses the result as an index into
                    // the table. The assertions also end the test at the first wrong colour, so
                    // one fault does not print thousands of failures.
                    ASSERT_LT(found, table.size());
                    // Distances are compared, not indexes, because two entries can be equally near
                    // and either one is a right answer.
                    ASSERT_EQ(distance(table[found], colour), best) << "colour " << std::hex << colour;
                }
    }
}

TEST(DisplayFormat, TablesHoldBlackAndWhite)
{
    for (int depth : {8, 4, 1}) {
        SCOPED_TRACE("depth " + std::to_string(depth));
        const std::vector<RgbQuad> table = displayFormat(depth).colourTable;
        ColourMatcher matcher(table);
        // Comparing the entry found with the colour itself demands an exact match, where the test
        // above accepts the nearest.
        EXPECT_EQ(table[matcher.nearest(white)], quad(white));
        EXPECT_EQ(table[matcher.nearest(black)], quad(black));
        for (const RgbQuad& entry : table)
            EXPECT_EQ(entry.reserved, 0);
    }
    // The order matters at 1 bit: a clear bit is black and a set bit is white.
    EXPECT_EQ(displayFormat(1).colourTable, (std::vector<RgbQuad>{quad(black), quad(white)}));
}

// The six colours, stored in each source format; every display format but 1 bit holds all of them.
struct SourceCase {
    const char* name;
    PixelFormat format;
    // The bytes of a single row. The 8-bit and 24-bit rows carry two padding bytes to reach a
    // multiple of four; the 1-bit and 4-bit rows end with the last byte that holds pixels.
    Bytes row;
    // What the six pixels of the row decode to, from left to right, before any matching to the
    // destination.
    std::vector<Colour> colours;
};

std::vector<SourceCase> sourceCases()
{
    const std::vector<Colour> six = {black, white, red, green, blue, yellow};
    // This is `six` in reverse, so the rows below store the indexes 5, 4, 3, 2, 1, 0 to give the
    // colours in their usual order. The colours come out right only if the source's own table is
    // used.
    std::vector<RgbQuad> shuffled = {quad(yellow), quad(blue), quad(green), quad(red), quad(white), quad(black)};
    return {
        {"1 bit", PixelFormat{1, {quad(blue), quad(yellow)}, 0, 0, 0}, {0xA0}, {yellow, blue, yellow, blue, blue, blue}},
        {"4 bits", PixelFormat{4, shuffled, 0, 0, 0}, {0x54, 0x32, 0x10}, six},
        {"8 bits", PixelFormat{8, shuffled, 0, 0, 0}, {5, 4, 3, 2, 1, 0, 0, 0}, six},
        {"16 bits 5-5-5", PixelFormat{16, {}, 0, 0, 0},
         ByteWriter().u16(0).u16(0x7FFF).u16(0x7C00).u16(0x03E0).u16(0x001F).u16(0x7FE0).get(), six},
        {"16 bits 5-6-5", PixelFormat{16, {}, 0xF800, 0x07E0, 0x001F},
         ByteWriter().u16(0).u16(0xFFFF).u16(0xF800).u16(0x07E0).u16(0x001F).u16(0xFFE0).get(), six},
        {"24 bits", PixelFormat{24, {}, 0, 0, 0},
         {0, 0, 0, 255, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 255, 255, 0, 0}, six},
        {"32 bits standard, fourth byte set", PixelFormat{32, {}, 0, 0, 0},
         {0, 0, 0, 9, 255, 255, 255, 9, 0, 0, 255, 9, 0, 255, 0, 9, 255, 0, 0, 9, 0, 255, 255, 9}, six},
        {"32 bits masks, red lowest", PixelFormat{32, {}, 0xFF, 0xFF00, 0xFF0000},
         ByteWriter().u32(0).u32(0xFFFFFF).u32(0xFF).u32(0xFF00).u32(0xFF0000).u32(0xFFFF).get(), six},
    };
}

TEST(CopyRect, ConvertsEverySourceFormatToEachDisplayFormat)
{
    for (const SourceCase& source : sourceCases()) {
        TBitmap from;
        from.assign(6, 1, source.format, source.row);
        for (int depth : displayDepths) {
            SCOPED_TRACE(std::string(source.name) + " to depth " + std::to_string(depth));
            TBitmap to;
            // The destination starts black, so a pixel expected in another colour passes only if
            // the copy really wrote it.
            makeFilled(to, depth, 6, 1, black);
            to.canvas().copyRect(Rect{0, 0, 6, 1}, from.canvas(), Rect{0, 0, 6, 1});
            for (std::int32_t x = 0; x < 6; ++x) {
                Colour expected = source.colours[std::size_t(x)];
                if (depth == 1)
                    expected = expected == white || expected == yellow ? white : black;
                EXPECT_EQ(pixelAt(to, x, 0), expected) << "pixel " << x;
            }
            // pixelAt cannot see the fourth byte, so it is read directly. One source stores 9
            // there, and a plain copy of its bytes would carry that over.
            if (depth == 32) {
                for (std::int32_t x = 0; x < 6; ++x)
                    EXPECT_EQ(to.scanLine(0)[4 * x + 3], 0) << "fourth byte of pixel " << x;
            }
        }
    }
}

TEST(CopyRect, CropOfTheSameFormatCopiesTheBytes)
{
    for (int depth : displayDepths) {
        SCOPED_TRACE("depth " + std::to_string(depth));
        TBitmap source;
        makeFilled(source, depth, 9, 4, white);
        // The pattern moves by two colours from one row to the next, so a copy that is off by one
        // column or one row does not match.
        const Colour pattern[] = {red, black, blue, yellow, white, green};
        for (std::int32_t y = 0; y < 4; ++y)
            for (std::int32_t x = 0; x < 9; ++x)
                writePixel(source.format(), source.scanLine(y), x, pattern[(x + 2 * y) % 6]);
        TBitmap piece;
        makeFilled(piece, depth, 5, 3, white);
        // The piece takes columns 3 to 7 and rows 1 to 3. Column 3 does not begin on a byte
        // boundary at 4 bits or 1 bit, so there the copy has to shift bits.
        piece.canvas().copyRect(Rect{0, 0, 5, 3}, source.canvas(), Rect{3, 1, 8, 4});
        for (std::int32_t y = 0; y < 3; ++y) {
            if (depth >= 8) {
                // Three pixels are skipped and five compared: at 24 bits, 15 bytes from offset 9.
                // The padding at the end of the row is left out of the comparison.
                EXPECT_EQ(0, std::memcmp(piece.scanLine(y), source.scanLine(y + 1) + 3 * depth / 8, 5 * depth / 8))
                    << "row " << y;
                continue;
            }
            // Below 8 bits the pixels of both rows sit at different places within their bytes, so
            // table indexes are compared one by one.
            for (std::int32_t x = 0; x < 5; ++x)
                EXPECT_EQ(readIndex(depth, piece.scanLine(y), x), readIndex(depth, source.scanLine(y + 1), x + 3))
                    << "pixel " << x << "," << y;
        }
    }
}

TEST(CopyRect, SourceOutsideTheSourceImageComesOutWhite)
{
    TBitmap source;
    makeFilled(source, 24, 5, 1, blue);
    for (int depth : displayDepths) {
        SCOPED_TRACE("depth " + std::to_string(depth));
        TBitmap piece;
        makeFilled(piece, depth, 4, 3, red);
        // Columns 3 and 4 exist, 5 and 6 do not; rows -1 and 1 do not.
        piece.canvas().copyRect(Rect{0, 0, 4, 3}, source.canvas(), Rect{3, -1, 7, 2});
        Colour inside = depth == 1 ? black : blue;
        for (std::int32_t y = 0; y < 3; ++y)
            for (std::int32_t x = 0; x < 4; ++x) {
                // Destination row 1 falls on source row 0, and columns 0 and 1 fall on source
                // columns 3 and 4. The rest must have been overwritten with white, since the piece
                // began red, which is black at 1 bit.
                bool fromSource = y == 1 && x < 2;
                EXPECT_EQ(pixelAt(piece, x, y), fromSource ? inside : white) << "pixel " << x << "," << y;
            }
    }
}

TEST(CopyRect, EdgePieceAfterAFullPieceShowsWhiteNotLeftovers)
{
    // A 25-pixel source cut into 10-pixel pieces, 4 rows high from a 3-row source.
    TBitmap source;
    source.assign(25, 3, PixelFormat{24, {}, 0, 0, 0}, Bytes(std::size_t(rowSize(25, 24)) * 3, 0));
    TBitmap piece;
    // The same piece is used for all three copies. The second leaves black in all ten columns; the
    // third covers source columns 20 to 29, of which only 20 to 24 exist, so columns 5 to 9 must
    // be turned back to white.
    makeFilled(piece, 32, 10, 4, white);
    for (std::int32_t n = 0; n < 3; ++n)
        piece.canvas().copyRect(Rect{0, 0, 10, 4}, source.canvas(), Rect{n * 10, 0, (n + 1) * 10, 4});
    for (std::int32_t y = 0; y < 4; ++y)
        for (std::int32_t x = 0; x < 10; ++x)
            EXPECT_EQ(pixelAt(piece, x, y), x < 5 && y < 3 ? black : white) << "pixel " << x << "," << y;
}

TEST(CopyRect, EmptySourceWritesWhite)
{
    TBitmap empty;
    empty.setWidth(10);  // a width but no pixels
    TBitmap piece;
    makeFilled(piece, 32, 3, 2, red);
    // The rectangle lies within the width that was set, so the width alone does not show that
    // there is nothing to read.
    piece.canvas().copyRect(Rect{0, 0, 3, 2}, empty.canvas(), Rect{0, 0, 3, 2});
    for (std::int32_t y = 0; y < 2; ++y)
        for (std::int32_t x = 0; x < 3; ++x)
            EXPECT_EQ(pixelAt(piece, x, y), white);
}

TEST(CopyRect, DestinationOutsideTheImageIsSkipped)
{
    TBitmap source;
    makeFilled(source, 24, 6, 6, blue);
    struct Case {
        const char* name;
        Rect destination;
        Rect inside;  // the part of the 4×4 destination that must turn blue
    };
    // Both rectangles measure 6 by 6 and the source is full, so only the destination's edges limit
    // the copy. For {-2, -3, 4, 3}, columns 0 to 3 and rows 0 to 2 remain. The last case lies
    // within 700 of the 32-bit limits, where adding or subtracting coordinates can easily
    // overflow.
    const Case cases[] = {
        {"left and top outside", Rect{-2, -3, 4, 3}, Rect{0, 0, 4, 3}},
        {"right and bottom outside", Rect{2, 1, 8, 7}, Rect{2, 1, 4, 4}},
        {"wholly outside", Rect{10, 10, 16, 16}, Rect{0, 0, 0, 0}},
        {"far outside without overflow", Rect{2147483000, -2147483000, 2147483006, -2147482994}, Rect{0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap piece;
        makeFilled(piece, 32, 4, 4, red);
        piece.canvas().copyRect(c.destination, source.canvas(), Rect{0, 0, 6, 6});
        for (std::int32_t y = 0; y < 4; ++y)
            for (std::int32_t x = 0; x < 4; ++x) {
                // Right and bottom edges are exclusive, so the empty rectangle {0, 0, 0, 0}
                // matches no pixel.
                bool hit = x >= c.inside.left && x < c.inside.right && y >= c.inside.top && y < c.inside.bottom;
                EXPECT_EQ(pixelAt(piece, x, y), hit ? blue : red) << "pixel " << x << "," << y;
            }
    }
}

TEST(CopyRect, RectanglesOfDifferentSizesCopyTheSizesTheyShare)
{
    TBitmap source;
    makeFilled(source, 32, 8, 8, green);
    TBitmap piece;
    makeFilled(piece, 32, 5, 5, red);
    // Nothing is stretched: the smaller width and the smaller height count. Rows 3 and 4 of the
    // destination rectangle keep their red and do not turn white, because white is only for places
    // the source rectangle covers but the image does not.
    piece.canvas().copyRect(Rect{0, 0, 2, 5}, source.canvas(), Rect{0, 0, 4, 3});  // shares 2×3
    for (std::int32_t y = 0; y < 5; ++y)
        for (std::int32_t x = 0; x < 5; ++x)
            EXPECT_EQ(pixelAt(piece, x, y), x < 2 && y < 3 ? green : red) << "pixel " << x << "," << y;
}

TEST(CopyRect, OverlappingCopyWithinOneImageReadsTheOriginalPixels)
{
    TBitmap image;
    makeFilled(image, 24, 4, 4, white);
    for (std::int32_t y = 0; y < 4; ++y)
        for (std::int32_t x = 0; x < 4; ++x)
            writePixel(image.format(), image.scanLine(y), x, Colour(16 * y + x));
    // The target lies one pixel right of and below the source. A simple pass from the top left
    // would overwrite pixel (1,1), value 17, with 0 before copying it on to (2,2).
    image.canvas().copyRect(Rect{1, 1, 4, 4}, image.canvas(), Rect{0, 0, 3, 3});
    for (std::int32_t y = 1; y < 4; ++y)
        for (std::int32_t x = 1; x < 4; ++x)
            EXPECT_EQ(pixelAt(image, x, y), Colour(16 * (y - 1) + (x - 1))) << "pixel " << x << "," << y;
}

}  // namespace
