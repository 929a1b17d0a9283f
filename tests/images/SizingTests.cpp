// Sizing an image, taking a whole picture, and the row sizes behind both.

#include <gtest/gtest.h>

#include <limits>

#include "DisplayDepthOverride.h"
#include "images/Bitmap.h"
#include "images/Exception.h"

namespace {

// Checks when a TBitmap gets its pixels, in which format, and what stays when a size is refused.
// The setters only record a size until width and height are both positive; the call that completes
// the pair creates white pixels in the display's format. From then on the setters change nothing
// until clear() resets the image. The tests set the depth with DisplayDepthOverride before sizing.
// allWhite reads through the image's own format, so it serves at any depth, and it also returns
// true for an image without rows.
bool allWhite(const TBitmap& image)
{
    for (std::int32_t y = 0; y < image.height(); ++y)
        for (std::int32_t x = 0; x < image.width(); ++x)
            if (readPixel(image.format(), image.scanLine(y), x) != white)
                return false;
    return true;
}

TEST(RowSize, FillsRowsToFourBytesAndRefusesWhatDoesNotFit)
{
    struct Case {
        std::int64_t width;
        int bits;
        std::int64_t expected;
    };
    // Ten pixels at 24 bits take 30 bytes, filled up to 32. The largest width at 32 bits needs
    // more bytes than a 32-bit size can hold and gives -1, while at 1 bit it fits with 268435456.
    // A negative width also gives -1.
    const Case cases[] = {
        {10, 32, 40}, {10, 24, 32}, {10, 16, 20}, {10, 8, 12}, {10, 4, 8}, {10, 1, 4},
        {3, 24, 12},  {0, 24, 0},   {1, 1, 4},    {33, 1, 8},
        {std::numeric_limits<std::int32_t>::max(), 32, -1},
        {std::numeric_limits<std::int32_t>::max(), 1, 268435456},
        {-1, 24, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " pixels at " + std::to_string(c.bits) + " bits");
        EXPECT_EQ(rowSize(c.width, c.bits), c.expected);
    }
}

TEST(Sizing, WidthThenHeightGivesWhitePixelsInTheDisplayFormat)
{
    struct Case {
        int depth;
        std::size_t rowBytes;
    };
    for (const Case& c : {Case{32, 40}, Case{24, 32}, Case{16, 20}, Case{8, 12}, Case{4, 8}, Case{1, 4}}) {
        SCOPED_TRACE("display depth " + std::to_string(c.depth));
        DisplayDepthOverride display(c.depth);
        TBitmap image;
        image.setWidth(10);
        EXPECT_TRUE(image.empty());
        EXPECT_EQ(image.width(), 10);
        EXPECT_EQ(image.height(), 0);
        image.setHeight(5);
        ASSERT_FALSE(image.empty());
        EXPECT_EQ(image.width(), 10);
        EXPECT_EQ(image.height(), 5);
        EXPECT_EQ(image.format().bitsPerPixel, c.depth);
        EXPECT_EQ(image.rowSize(), c.rowBytes);
        EXPECT_TRUE(allWhite(image));
    }
}

TEST(Sizing, FillBytesOfTheWhiteImageAreZero)
{
    DisplayDepthOverride display(24);
    TBitmap image;
    image.setWidth(3);
    image.setHeight(2);
    for (std::int32_t y = 0; y < 2; ++y)
        for (std::size_t at = 9; at < 12; ++at)
            EXPECT_EQ(image.scanLine(y)[at], 0) << "row " << y << " byte " << at;
}

TEST(Sizing, OneSizeAloneOnlyRecordsIt)
{
    TBitmap widthOnly;
    widthOnly.setWidth(10);
    EXPECT_TRUE(widthOnly.empty());
    EXPECT_EQ(widthOnly.width(), 10);

    TBitmap heightOnly;
    heightOnly.setHeight(7);
    EXPECT_TRUE(heightOnly.empty());
    EXPECT_EQ(heightOnly.height(), 7);
    EXPECT_EQ(heightOnly.width(), 0);
}

TEST(Sizing, ImageWithPixelsKeepsItsSizeAndPixels)
{
    DisplayDepthOverride display(32);
    TBitmap image;
    image.setWidth(4);
    image.setHeight(3);
    // One marked pixel shows whether a later setter call rebuilds the picture, as new pixels would
    // be white.
    writePixel(image.format(), image.scanLine(1), 2, 0x123456);

    image.setWidth(4);   // the value it has
    image.setHeight(3);
    image.setWidth(9);   // another value: the pixels stay as they are
    image.setHeight(1);

    EXPECT_EQ(image.width(), 4);
    EXPECT_EQ(image.height(), 3);
    EXPECT_EQ(readPixel(image.format(), image.scanLine(1), 2), 0x123456u);
}

TEST(Sizing, NegativeSizeMakesNoPixels)
{
    DisplayDepthOverride display(32);
    TBitmap image;
    image.setWidth(-3);
    image.setHeight(5);
    EXPECT_TRUE(image.empty());
    // The height of 5 was kept while the width was unusable, so this call completes the pair and
    // creates 4 by 5 pixels. Either setter can be the one that does so.
    image.setWidth(4);
    EXPECT_FALSE(image.empty());
    EXPECT_EQ(image.width(), 4);
    EXPECT_EQ(image.height(), 5);
}

TEST(Sizing, TooMuchPixelMemoryGivesOutOfResourcesAndKeepsTheImageEmpty)
{
    DisplayDepthOverride display(32);
    struct Case {
        const char* name;
        std::int32_t width, height;
    };
    // In the first case a row takes 65536 bytes, and 16385 rows come to 1073807360, one row more
    // than 2^30. The other two need sizes computed in more than 32 bits to be refused correctly.
    const Case cases[] = {
        {"just over the cap", 16384, 16385},
        {"product beyond 32 bits", 100000, 100000},
        {"row beyond 32 bits", std::numeric_limits<std::int32_t>::max(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap image;
        image.setWidth(c.width);
        try {
            image.setHeight(c.height);
            ADD_FAILURE() << "no exception";
        } catch (const EOutOfResources& e) {
            EXPECT_EQ(e.message(), "Out of system resources");
        }
        // The failed call leaves the image as it was before: the width set earlier stays and the
        // refused height is not recorded.
        EXPECT_TRUE(image.empty());
        EXPECT_EQ(image.height(), 0);
        EXPECT_EQ(image.width(), c.width);
    }
}

TEST(Sizing, UnusualDisplayDepthsGetTheNearestFormat)
{
    struct Case {
        int depth, bits;
    };
    // 0 from the override means the system's depth; a system that reports none gets 32 bits.
    EXPECT_EQ(displayFormat(0).bitsPerPixel, 32);
    // Depths between two formats go up to the next one, as 2 to 4 and 12 to 16. A negative depth
    // or one above 32 gives 32.
    for (const Case& c : {Case{15, 16}, Case{2, 4}, Case{-8, 32}, Case{48, 32}, Case{12, 16}, Case{6, 8}}) {
        SCOPED_TRACE("display depth " + std::to_string(c.depth));
        DisplayDepthOverride display(c.depth);
        TBitmap image;
        image.setWidth(2);
        image.setHeight(2);
        EXPECT_EQ(image.format().bitsPerPixel, c.bits);
        EXPECT_TRUE(allWhite(image));
    }
}

TEST(Assign, TakesThePictureAndFillsUpAShortPixelBuffer)
{
    PixelFormat grey{8, {RgbQuad{}, RgbQuad{9, 9, 9, 0}}, 0, 0, 0};
    TBitmap image;
    // Three rows of 8 bytes need 24 and only 9 are given. The ninth byte is the first pixel of row
    // 1, index 1, which reads as 0x090909; the missing bytes count as 0.
    image.assign(5, 3, grey, {1, 1, 1, 1, 1, 0, 0, 0, 1});  // one row and a bit of 8-byte rows
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(image.width(), 5);
    EXPECT_EQ(image.height(), 3);
    EXPECT_EQ(image.rowSize(), 8u);
    EXPECT_EQ(readPixel(image.format(), image.scanLine(1), 0), 0x090909u);
    EXPECT_EQ(image.scanLine(2)[7], 0);
}

TEST(Assign, RefusesMorePixelMemoryThanTheCapAndKeepsWhatTheImageHeld)
{
    DisplayDepthOverride display(32);
    TBitmap image;
    image.setWidth(2);
    image.setHeight(2);
    // Each row takes 196608 bytes, and 32768 of them make 6 GiB. The refusal must come before the
    // old picture is touched, so the 2 by 2 image stays white.
    EXPECT_THROW(image.assign(1 << 16, 1 << 15, PixelFormat{24, {}, 0, 0, 0}, {}), EOutOfResources);
    EXPECT_EQ(image.width(), 2);
    EXPECT_TRUE(allWhite(image));
}

TEST(Clear, EmptiesTheImageAndLetsItBeSizedAgain)
{
    DisplayDepthOverride display(32);
    TBitmap image;
    image.setWidth(3);
    image.setHeight(3);
    // Without this call the image would keep its 3 by 3 pixels and ignore the new sizes below.
    image.clear();
    EXPECT_TRUE(image.empty());
    EXPECT_EQ(image.width(), 0);
    EXPECT_EQ(image.height(), 0);
    image.setWidth(6);
    image.setHeight(2);
    EXPECT_EQ(image.width(), 6);
    EXPECT_TRUE(allWhite(image));
}

}  // namespace
