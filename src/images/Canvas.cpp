#include "Canvas.h"

#include <algorithm>
#include <cstring>

#include "Bitmap.h"

namespace {

bool sameFormat(const PixelFormat& a, const PixelFormat& b)
{
    return a.bitsPerPixel == b.bitsPerPixel && a.redMask == b.redMask && a.greenMask == b.greenMask
           && a.blueMask == b.blueMask && (a.bitsPerPixel > 8 || a.colourTable == b.colourTable);
}

bool isStandard32(const PixelFormat& format)
{
    return format.bitsPerPixel == 32 && format.redMask == 0 && format.greenMask == 0 && format.blueMask == 0;
}

// Blue, green, red and a 0 from pixels of `step` bytes that begin blue, green, red, a word
// at a time. Each word read stays inside the source: the last pixel of a 3-byte run is
// taken byte by byte.
template <std::size_t step>
void toBgrx(const std::uint8_t* in, std::uint8_t* out, std::int32_t count)
{
    static const std::uint32_t colourBytes = [] {
        const std::uint8_t bytes[4] = {0xFF, 0xFF, 0xFF, 0};
        std::uint32_t mask;
        std::memcpy(&mask, bytes, 4);
        return mask;
    }();
    std::int32_t words = step == 4 ? count : count - 1;
    for (std::int32_t i = 0; i < words; ++i) {
        std::uint32_t pixel;
        std::memcpy(&pixel, in + step * i, 4);
        pixel &= colourBytes;
        std::memcpy(out + 4 * i, &pixel, 4);
    }
    for (std::int32_t i = std::max(words, 0); i < count; ++i) {
        out[4 * i] = in[step * i];
        out[4 * i + 1] = in[step * i + 1];
        out[4 * i + 2] = in[step * i + 2];
        out[4 * i + 3] = 0;
    }
}

// Copies runs of pixels from one format into another. The way is chosen once per copy:
// plain bytes where the formats agree, a direct loop into 32 bits, else colour by colour.
class SpanCopier {
public:
    SpanCopier(const PixelFormat& from, const PixelFormat& to)
        : from_(from), to_(to), matcher_(to.colourTable), way_(chooseWay(from, to))
    {
        if (to.bitsPerPixel <= 8)
            whiteIndex_ = matcher_.nearest(white);
        else
            writePixel(to, whiteBytes_, 0, white);
    }

    void copy(const std::uint8_t* source, std::int32_t sourceX, std::uint8_t* target, std::int32_t targetX,
              std::int32_t count) const
    {
        switch (way_) {
        case Way::bytes: {
            std::size_t size = std::size_t(to_.bitsPerPixel / 8);
            std::memmove(target + size * targetX, source + size * sourceX, size * count);
            break;
        }
        case Way::indices:
            for (std::int32_t i = 0; i < count; ++i)
                writeIndex(to_.bitsPerPixel, target, targetX + i, readIndex(from_.bitsPerPixel, source, sourceX + i));
            break;
        case Way::bgrToBgrx: toBgrx<3>(source + 3 * std::size_t(sourceX), target + 4 * std::size_t(targetX), count); break;
        case Way::bgrxToBgrx: toBgrx<4>(source + 4 * std::size_t(sourceX), target + 4 * std::size_t(targetX), count); break;
        case Way::colours:
            for (std::int32_t i = 0; i < count; ++i)
                put(target, targetX + i, readPixel(from_, source, sourceX + i));
            break;
        }
    }

    void fillWhite(std::uint8_t* target, std::int32_t targetX, std::int32_t count) const
    {
        if (to_.bitsPerPixel <= 8) {
            for (std::int32_t i = 0; i < count; ++i)
                writeIndex(to_.bitsPerPixel, target, targetX + i, whiteIndex_);
            return;
        }
        std::size_t size = std::size_t(to_.bitsPerPixel / 8);
        for (std::int32_t i = 0; i < count; ++i)
            std::memcpy(target + size * (targetX + i), whiteBytes_, size);
    }

private:
    enum class Way { bytes, indices, bgrToBgrx, bgrxToBgrx, colours };

    static Way chooseWay(const PixelFormat& from, const PixelFormat& to)
    {
        if (isStandard32(to) && from.bitsPerPixel == 24)
            return Way::bgrToBgrx;
        // The fourth byte of a standard 32-bit pixel is kept 0, whatever the source held there.
        if (isStandard32(to) && isStandard32(from))
            return Way::bgrxToBgrx;
        if (sameFormat(from, to))
            return to.bitsPerPixel >= 8 ? Way::bytes : Way::indices;
        return Way::colours;
    }

    void put(std::uint8_t* target, std::int32_t x, Colour colour) const
    {
        if (to_.bitsPerPixel <= 8)
            writeIndex(to_.bitsPerPixel, target, x, matcher_.nearest(colour));
        else
            writePixel(to_, target, x, colour);
    }

    const PixelFormat& from_;
    const PixelFormat& to_;
    ColourMatcher matcher_;
    Way way_;
    std::uint32_t whiteIndex_ = 0;
    std::uint8_t whiteBytes_[4] = {};
};

// [first, last) of 0 <= i < count where start + i lies in [0, limit).
struct Range {
    std::int64_t first, last;
};

Range insideOf(std::int64_t start, std::int64_t count, std::int64_t limit)
{
    std::int64_t first = std::clamp<std::int64_t>(-start, 0, count);
    std::int64_t last = std::clamp<std::int64_t>(limit - start, first, count);
    return {first, last};
}

}  // namespace

// Nothing outside either image is read or written: destination pixels outside the
// destination are skipped, and source pixels outside the source (or of an empty source)
// come out white, so an edge piece never shows what the previous piece left there.
// Rectangles of different sizes copy the sizes they share.
void TCanvas::copyRect(const Rect& destination, const TCanvas& source, const Rect& sourceRect)
{
    TBitmap& target = image_;
    if (target.empty())
        return;
    std::int64_t width = std::min(std::int64_t(destination.right) - destination.left,
                                  std::int64_t(sourceRect.right) - sourceRect.left);
    std::int64_t height = std::min(std::int64_t(destination.bottom) - destination.top,
                                   std::int64_t(sourceRect.bottom) - sourceRect.top);
    if (width <= 0 || height <= 0)
        return;

    // A copy within one image reads from a snapshot, so that no row is overwritten before it is read.
    TBitmap snapshot;
    const TBitmap* from = &source.image_;
    if (from == &target) {
        snapshot.assign(target.width(), target.height(), target.format(),
                        std::vector<std::uint8_t>(target.scanLine(0), target.scanLine(target.height())));
        from = &snapshot;
    }

    Range columns = insideOf(destination.left, width, target.width());
    Range rows = insideOf(destination.top, height, target.height());
    // The columns that have a source pixel, within those that have a destination pixel.
    Range sourceColumns = insideOf(sourceRect.left, width, from->empty() ? 0 : from->width());
    sourceColumns.first = std::clamp(sourceColumns.first, columns.first, columns.last);
    sourceColumns.last = std::clamp(sourceColumns.last, sourceColumns.first, columns.last);

    SpanCopier copier(from->format(), target.format());
    auto targetX = [&](std::int64_t i) { return std::int32_t(destination.left + i); };
    for (std::int64_t j = rows.first; j < rows.last; ++j) {
        std::uint8_t* row = target.scanLine(std::int32_t(destination.top + j));
        std::int64_t sourceY = sourceRect.top + j;
        if (sourceY < 0 || sourceY >= from->height() || sourceColumns.first == sourceColumns.last) {
            copier.fillWhite(row, targetX(columns.first), std::int32_t(columns.last - columns.first));
            continue;
        }
        copier.fillWhite(row, targetX(columns.first), std::int32_t(sourceColumns.first - columns.first));
        copier.copy(from->scanLine(std::int32_t(sourceY)), std::int32_t(sourceRect.left + sourceColumns.first), row,
                    targetX(sourceColumns.first), std::int32_t(sourceColumns.last - sourceColumns.first));
        copier.fillWhite(row, targetX(sourceColumns.last), std::int32_t(columns.last - sourceColumns.last));
    }
}
