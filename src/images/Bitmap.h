#pragma once

#include <cstdint>
#include <vector>

#include "Canvas.h"
#include "PixelFormat.h"
#include "Text.h"

// An in-memory picture: empty, or width × height pixels in a pixel format.
// Rows are kept top row first, each rowSize() bytes long.
class TBitmap {
public:
    // The most pixel memory one image may hold; more gives EOutOfResources.
    static constexpr std::size_t maxPixelBytes = std::size_t(1) << 30;

    TBitmap() : canvas_(*this) {}
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    // Replaces the picture with the file's; on failure the image keeps what it held.
    void loadFromFile(const Text& path);
    void saveToFile(const Text& path) const;

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    // Once both are non-zero the image gets its pixels, all white, in the display's format.
    void setWidth(std::int32_t width);
    void setHeight(std::int32_t height);

    bool empty() const { return pixels_.empty(); }
    const PixelFormat& format() const { return format_; }
    std::size_t rowSize() const { return rowSize_; }
    std::uint8_t* scanLine(std::int32_t y) { return pixels_.data() + rowSize_ * std::size_t(y); }
    const std::uint8_t* scanLine(std::int32_t y) const { return pixels_.data() + rowSize_ * std::size_t(y); }

    TCanvas& canvas() { return canvas_; }
    const TCanvas& canvas() const { return canvas_; }

    // Takes a whole new picture; `pixels` holds height rows of the format's row size, top row first.
    void assign(std::int32_t width, std::int32_t height, PixelFormat format, std::vector<std::uint8_t> pixels);
    void clear();

private:
    void makePixelsIfSized();

    std::int32_t width_ = 0, height_ = 0;
    PixelFormat format_;
    std::size_t rowSize_ = 0;
    std::vector<std::uint8_t> pixels_;
    TCanvas canvas_;
};
