#include "Rle.h"

#include <array>
#include <cstring>

namespace {

// What follows a zero count: one of these, or the length of an absolute run.
constexpr std::uint8_t endOfLine = 0, endOfBitmap = 1, delta = 2;

Colour colourOf(const RgbQuad& entry)
{
    return Colour(entry.red) << 16 | Colour(entry.green) << 8 | entry.blue;
}

// The target's pixel for each of the 256 indices, worked out once through writePixel, so
// that painting costs no colour matching per pixel.
class Painter {
public:
    Painter(const std::vector<RgbQuad>& table, const RleTarget& target)
        : target_(target), bits_(target.format.bitsPerPixel), bytesPerPixel_(std::size_t(bits_ / 8))
    {
        for (std::size_t i = 0; i < pixels_.size(); ++i) {
            const Colour colour = i < table.size() ? colourOf(table[i]) : 0;
            std::uint8_t scratch[4] = {};
            writePixel(target.format, scratch, 0, colour);
            indices_[i] = bits_ < 8 ? readIndex(bits_, scratch, 0) : 0;
            std::memcpy(pixels_[i].data(), scratch, sizeof scratch);
        }
    }

    // The row `fromBottom` rows above the picture's bottom row.
    std::uint8_t* row(std::int64_t fromBottom) const
    {
        return target_.pixels + target_.rowBytes * std::size_t(target_.height - 1 - fromBottom);
    }

    // Clipped at the right edge: x may lie anywhere past it.
    void paint(std::uint8_t* row, std::int64_t x, std::uint8_t index) const
    {
        if (x >= target_.width)
            return;
        if (bits_ < 8)
            writeIndex(bits_, row, std::int32_t(x), indices_[index]);
        else
            std::memcpy(row + std::size_t(x) * bytesPerPixel_, pixels_[index].data(), bytesPerPixel_);
    }

private:
    const RleTarget& target_;
    int bits_;
    std::size_t bytesPerPixel_;
    std::array<std::uint32_t, 256> indices_{};
    std::array<std::array<std::uint8_t, 4>, 256> pixels_{};
};

// The data byte by byte; false once they have ended.
class DataReader {
public:
    DataReader(const std::uint8_t* data, std::size_t size) : next_(data), end_(data + size) {}
    bool next(std::uint8_t& byte)
    {
        if (next_ == end_)
            return false;
        byte = *next_++;
        return true;
    }

private:
    const std::uint8_t* next_;
    const std::uint8_t* end_;
};

// Pixel i of a run: in RLE4 the high nibble first, then the low one, in turn.
std::uint8_t runIndex(bool rle4, std::uint8_t byte, int i)
{
    return !rle4 ? byte : i % 2 == 0 ? std::uint8_t(byte >> 4) : std::uint8_t(byte & 0x0F);
}

}  // namespace

void decodeRle(RleCoding coding, const std::uint8_t* data, std::size_t size,
               const std::vector<RgbQuad>& table, const RleTarget& target)
{
    const Painter painter(table, target);
    const bool rle4 = coding == RleCoding::rle4;
    DataReader in(data, size);
    // 64 bits: deltas and runs may push x and y far past the picture, which only clips them.
    std::int64_t x = 0, y = 0;
    std::uint8_t count = 0, value = 0;
    while (y < target.height && in.next(count) && in.next(value)) {
        std::uint8_t* row = painter.row(y);
        if (count > 0) {
            for (int i = 0; i < count; ++i, ++x)
                painter.paint(row, x, runIndex(rle4, value, i));
        } else if (value == endOfLine) {
            x = 0;
            ++y;
        } else if (value == endOfBitmap) {
            return;
        } else if (value == delta) {
            std::uint8_t right = 0, up = 0;
            if (!in.next(right) || !in.next(up))
                return;
            x += right;
            y += up;
        } else {
            // An absolute run: `value` pixels, stored in an even number of bytes.
            std::uint8_t byte = 0;
            for (int i = 0; i < value; ++i, ++x) {
                if ((!rle4 || i % 2 == 0) && !in.next(byte))
                    return;
                painter.paint(row, x, runIndex(rle4, byte, i));
            }
            const int stored = rle4 ? (value + 1) / 2 : value;
            if (stored % 2 != 0)
                in.next(byte);
        }
    }
}
