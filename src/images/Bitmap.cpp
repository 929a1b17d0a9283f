#include "Bitmap.h"

#include <algorithm>
#include <new>

#include "Exception.h"
#include "System.h"

namespace {

// Bytes of pixel memory for `height` rows of `rowBytes`, refused beyond the cap.
std::size_t pixelBytes(std::int64_t rowBytes, std::int32_t height)
{
    if (rowBytes < 0 || height < 0 || rowBytes * height > std::int64_t(TBitmap::maxPixelBytes))
        throw EOutOfResources();
    return std::size_t(rowBytes * height);
}

std::vector<std::uint8_t> allocatePixels(std::size_t bytes)
{
    try {
        return std::vector<std::uint8_t>(bytes);
    } catch (const std::bad_alloc&) {
        throw EOutOfResources();
    }
}

// Records one side of the size; when making the pixels then fails, the side is as before.
template <class MakePixels>
void recordSide(std::int32_t& side, std::int32_t value, MakePixels makePixels)
{
    std::int32_t previous = side;
    side = value;
    try {
        makePixels();
    } catch (...) {
        side = previous;
        throw;
    }
}

}  // namespace

// An image with pixels keeps its size: a later width or height is ignored, and width()
// and height() go on reading the size the pixels really have.
void TBitmap::setWidth(std::int32_t width)
{
    if (width != width_ && empty())
        recordSide(width_, width, [this] { makePixelsIfSized(); });
}

void TBitmap::setHeight(std::int32_t height)
{
    if (height != height_ && empty())
        recordSide(height_, height, [this] { makePixelsIfSized(); });
}

// Pixels come only once both sizes are above 0; a negative size is recorded but makes none.
void TBitmap::makePixelsIfSized()
{
    if (width_ <= 0 || height_ <= 0)
        return;
    PixelFormat format = displayFormat(sys::displayDepth());
    std::int64_t rowBytes = ::rowSize(width_, format.bitsPerPixel);
    std::vector<std::uint8_t> pixels = allocatePixels(pixelBytes(rowBytes, height_));

    // One white row, then copies of it; the fill bytes stay 0.
    for (std::int32_t x = 0; x < width_; ++x)
        writePixel(format, pixels.data(), x, white);
    for (std::int32_t y = 1; y < height_; ++y)
        std::copy_n(pixels.begin(), rowBytes, pixels.begin() + rowBytes * y);

    format_ = std::move(format);
    rowSize_ = std::size_t(rowBytes);
    pixels_ = std::move(pixels);
}

// A short `pixels` is filled up with zero bytes, a long one cut to the image's size.
void TBitmap::assign(std::int32_t width, std::int32_t height, PixelFormat format, std::vector<std::uint8_t> pixels)
{
    std::size_t rowBytes = 0;
    if (width > 0 && height > 0) {
        std::int64_t size = ::rowSize(width, format.bitsPerPixel);
        std::size_t bytes = pixelBytes(size, height);
        try {
            pixels.resize(bytes);
        } catch (const std::bad_alloc&) {
            throw EOutOfResources();
        }
        rowBytes = std::size_t(size);
    } else {
        pixels.clear();
    }
    width_ = width;
    height_ = height;
    format_ = std::move(format);
    rowSize_ = rowBytes;
    pixels_ = std::move(pixels);
}

void TBitmap::clear()
{
    width_ = 0;
    height_ = 0;
    format_ = PixelFormat{};
    rowSize_ = 0;
    std::vector<std::uint8_t>().swap(pixels_);
}
