// Run-length decoding: runs, escapes, clipping at the edges, data that end early, and
// run-length files loaded into the display's format.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "BmpFiles.h"
#include "Bytes.h"
#include "DisplayDepthOverride.h"
#include "images/Bitmap.h"
#include "images/Rle.h"

namespace {

using Picture = std::vector<std::string>;

// Feeds hand-written run-length streams to the decoder and compares the result as text. The
// decoder cases go through decoded(), which calls decodeRle directly on a guarded 32-bit buffer
// and turns each pixel into one character. The file cases wrap a stream with runLengthFile, load
// it into a TBitmap and compare pictureText. Streams paint from the bottom row upwards while
// expected pictures list the top row first, so the first run of a stream shows in the last string.
constexpr Colour untouched = 0x123456;
constexpr std::uint8_t guardByte = 0xA5;
constexpr std::size_t guardBytes = 64;

// Table index i shows as the digit i, a pixel the data never reached as '.', black as 'k'.
const std::vector<RgbQuad> table = {{0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}, {255, 255, 255, 0}};
// Keys are 0xRRGGBB while RgbQuad lists blue first, so table entry {0, 0, 255, 0} is found here as
// 0xFF0000 and shows as '0'.
const std::map<Colour, char> legend = {
    {0xFF0000, '0'}, {0x00FF00, '1'}, {0x0000FF, '2'}, {0xFFFFFF, '3'}, {0x000000, 'k'}, {untouched, '.'}};

// Decodes onto a 32-bit picture of untouched pixels with guard bytes on both sides, which
// must come out as they went in.
Picture decoded(RleCoding coding, const Bytes& data, std::int32_t width, std::int32_t height)
{
    const PixelFormat format = displayFormat(32);
    const std::size_t rowBytes = std::size_t(rowSize(width, 32));
    std::vector<std::uint8_t> memory(guardBytes + rowBytes * std::size_t(height) + guardBytes, guardByte);
    // Row 0 is the top row and lies right after the front guard. Rows at 32 bits have no fill
    // bytes, so a write past a right edge lands in the next row and shows in the text; the guards
    // catch what leaves the picture.
    std::uint8_t* pixels = memory.data() + guardBytes;
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            writePixel(format, pixels + rowBytes * std::size_t(y), x, untouched);

    decodeRle(coding, data.data(), data.size(), table, RleTarget{format, pixels, rowBytes, width, height});

    for (std::size_t i = 0; i < guardBytes; ++i) {
        EXPECT_EQ(memory[i], guardByte) << "written before the picture";
        EXPECT_EQ(memory[memory.size() - 1 - i], guardByte) << "written after the picture";
    }
    Picture picture;
    for (std::int32_t y = 0; y < height; ++y) {
        std::string row;
        for (std::int32_t x = 0; x < width; ++x) {
            const auto shown = legend.find(readPixel(format, pixels + rowBytes * std::size_t(y), x));
            // A colour outside the legend becomes '?', so a wrongly painted pixel fails the
            // comparison visibly.
            row += shown != legend.end() ? shown->second : '?';
        }
        picture.push_back(row);
    }
    return picture;
}

struct Case {
    const char* name;
    Bytes data;
    std::int32_t width, height;
    Picture expected;  // top row first
};

TEST(Rle, Rle8RunsEscapesAndClipping)
{
    // In the first case 3,1 paints three pixels of index 1 on the bottom row, 0,0 moves up to the
    // left edge, 2,2 paints two of index 2 and 0,1 ends the picture. The trailing 4,3 must
    // therefore leave no trace.
    const Case cases[] = {
        {"runs, end of line, end of bitmap", {3, 1, 0, 0, 2, 2, 0, 1, 4, 3}, 4, 2, {"22..", "111."}},
        {"end of line goes back to the left edge", {2, 1, 0, 0, 1, 2}, 4, 2, {"2...", "11.."}},
        {"absolute run of odd length skips its padding byte", {0, 3, 0, 1, 2, 0xEE, 1, 3, 0, 1}, 4, 1, {"0123"}},
        {"absolute run of even length has no padding", {0, 4, 3, 2, 1, 0, 1, 3, 0, 1}, 5, 1, {"32103"}},
        {"delta moves right and up", {0, 2, 1, 1, 2, 3, 0, 1}, 4, 2, {".33.", "...."}},
        {"a run past the right edge is clipped, not wrapped", {6, 1, 0, 1}, 4, 2, {"....", "1111"}},
        {"an absolute run past the right edge is clipped", {0, 6, 0, 1, 2, 3, 0, 1, 0, 1}, 4, 2, {"....", "0123"}},
        {"a delta past the right edge clips the rest of the row", {0, 2, 200, 0, 2, 1, 0, 0, 1, 2}, 4, 2,
         {"2...", "...."}},
        {"a delta past the top ends the picture", {0, 2, 0, 5, 1, 1, 0, 0, 4, 1}, 4, 2, {"....", "...."}},
        {"an end of line past the top row ends the picture", {0, 0, 0, 0, 4, 1}, 4, 2, {"....", "...."}},
        {"data that end inside an absolute run keep what they painted", {2, 1, 0, 3, 2}, 4, 1, {"112."}},
        {"data that end inside a delta", {1, 1, 0, 2, 1}, 4, 1, {"1..."}},
        {"data that end after a lone count", {1, 1, 3}, 4, 1, {"1..."}},
        {"data without an end of bitmap", {4, 1}, 4, 1, {"1111"}},
        {"an index past the table paints black", {1, 200, 0, 1}, 4, 1, {"k..."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decoded(RleCoding::rle8, c.data, c.width, c.height), c.expected);
    }
}

TEST(Rle, Rle4NibblesAndPadding)
{
    // In the delta case 2,0x12 paints 1 and 2 and leaves x at 2. The delta 1,1 moves to x = 3 one
    // row up, where 1,0x30 paints only the high nibble, 3. The end of line then leads to the left
    // edge of the top row.
    const Case cases[] = {
        {"a run alternates its two nibbles, high first", {5, 0x12, 0, 1}, 6, 1, {"12121."}},
        {"absolute run of 5: three bytes and a padding byte", {0, 5, 0x01, 0x23, 0x00, 0xEE, 1, 0x33, 0, 1}, 6, 1,
         {"012303"}},
        {"absolute run of 3: two bytes, no padding", {0, 3, 0x12, 0x30, 2, 0x11}, 6, 1, {"12311."}},
        {"delta and end of line", {2, 0x12, 0, 2, 1, 1, 1, 0x30, 0, 0, 1, 0x20}, 6, 3, {"2.....", "...3..", "12...."}},
        {"a run past the right edge is clipped", {9, 0x12, 0, 1}, 3, 1, {"121"}},
        {"data that end inside an absolute run", {0, 4, 0x12}, 6, 1, {"12...."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decoded(RleCoding::rle4, c.data, c.width, c.height), c.expected);
    }
}

constexpr std::uint32_t biRle8 = 1, biRle4 = 2;

Bytes runLengthFile(std::uint32_t compression, std::uint16_t bits, const Bytes& data, std::uint32_t sizeImage = 0)
{
    InfoHeader header = info(3, 2, bits);
    header.compression = compression;
    // Zero stands for the real data length; another value lets a test announce less data than the
    // file holds.
    header.sizeImage = sizeImage != 0 ? sizeImage : std::uint32_t(data.size());
    // Unused entries are grey, so a wrongly decoded index differs from both black and white.
    std::vector<std::uint32_t> colours(bits == 8 ? 256 : 16, 0x808080);
    colours[0] = 0x000000;
    colours[1] = 0xFFFFFF;
    return BmpFile(infoHeader(header)).table(quadTable(colours)).pixels(data).bytes();
}

// Bottom row: white, then two pixels the data skip; top row: black, white, white.
const std::vector<std::string> whiteAndBlack = {"000000 ffffff ffffff", "ffffff 000000 000000"};

TEST(Rle, FilesDecodeIntoTheDisplayFormat)
{
    // Black and white exist at each of these depths, so one expected text serves the whole loop.
    // The two skipped pixels must come out black.
    for (int depth : {32, 24, 16, 8, 4, 1}) {
        SCOPED_TRACE(depth);
        DisplayDepthOverride display(depth);
        TBitmap image;
        loadBmpBytes(image, runLengthFile(biRle8, 8, {1, 1, 0, 0, 1, 0, 2, 1, 0, 1}));
        EXPECT_EQ(image.format().bitsPerPixel, displayFormat(depth).bitsPerPixel);
        EXPECT_EQ(pictureText(image), whiteAndBlack);
    }
    DisplayDepthOverride display(32);
    TBitmap image;
    loadBmpBytes(image, runLengthFile(biRle4, 4, {1, 0x10, 0, 0, 1, 0x00, 2, 0x11, 0, 1}));
    EXPECT_EQ(pictureText(image), whiteAndBlack);
}

TEST(Rle, DataStopAtBiSizeImage)
{
    DisplayDepthOverride display(32);
    TBitmap image;
    // With biSizeImage 4 only 3,1,0,0 counts: the bottom row turns white, and the second run,
    // though present in the file, must not reach the top row.
    loadBmpBytes(image, runLengthFile(biRle8, 8, {3, 1, 0, 0, 3, 1, 0, 1}, 4));
    EXPECT_EQ(pictureText(image), (std::vector<std::string>{"000000 000000 000000", "ffffff ffffff ffffff"}));
}

}  // namespace
