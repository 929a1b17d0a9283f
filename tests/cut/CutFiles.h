#pragma once

// The files around a cut: a 24-bit source written by the test, the pieces read back, and
// what a folder holds.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "BmpFiles.h"
#include "Bytes.h"
#include "TempDir.h"

constexpr std::uint32_t whitePixel = 0xFFFFFF;

// A colour of its own for every pixel of a source, never white.
inline std::uint32_t sourceColour(int x, int y, int seed = 0)
{
    return std::uint32_t(((x * 5 + seed) & 0x7F) << 16 | ((y * 11 + seed) & 0x7F) << 8 | ((x + y) & 0x7F));
}

// A bottom-up 24-bit BMP, sourceColour(x, y, seed) at pixel (x, y) counted from the top.
inline Bytes sourceBmp(int width, int height, int seed = 0)
{
    std::vector<Bytes> rows;
    for (int y = height - 1; y >= 0; --y) {
        ByteWriter row;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = sourceColour(x, y, seed);
            row.u8(c).u8(c >> 8).u8(c >> 16);
        }
        rows.push_back(row.get());
    }
    return BmpFile(infoHeader(info(width, height, 24))).pixels(storedRows(rows)).bytes();
}

// A saved piece at display depth 32: 54 bytes of headers, then bottom-up rows of X pixels.
class PieceFile {
public:
    explicit PieceFile(const std::string& path) : bytes_(readFile(path)) {}

    // The headers of an X by Y piece at 32 bits, as the writer must give them.
    void expectSize(int x, int y) const
    {
        ASSERT_EQ(bytes_.size(), 54u + 4u * x * y);
        EXPECT_EQ(u16le(bytes_, 0), 0x4D42u);  // "BM"
        EXPECT_EQ(u32le(bytes_, 10), 54u);
        EXPECT_EQ(i32le(bytes_, 18), x);
        EXPECT_EQ(i32le(bytes_, 22), y);
        EXPECT_EQ(u16le(bytes_, 28), 32u);
    }
    int width() const { return i32le(bytes_, 18); }
    int height() const { return i32le(bytes_, 22); }
    std::uint32_t pixel(int x, int y) const
    {
        return u32le(bytes_, 54 + (std::size_t(height() - 1 - y) * width() + x) * 4) & 0xFFFFFF;
    }
    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
};

// Piece `number` of a cut of a sourceBmp(sourceWidth, sourceHeight, seed): the source's
// pixels where the piece lies over it, white beyond.
inline void expectPieceOfSource(const PieceFile& piece, int number, int x, int y, int sourceWidth,
                                int sourceHeight, int seed = 0)
{
    SCOPED_TRACE("piece " + std::to_string(number));
    piece.expectSize(x, y);
    if (testing::Test::HasFatalFailure())
        return;
    int wrong = 0;
    for (int j = 0; j < y; ++j) {
        for (int i = 0; i < x; ++i) {
            const int sx = (number - 1) * x + i;
            const std::uint32_t expected = sx < sourceWidth && j < sourceHeight ? sourceColour(sx, j, seed) : whitePixel;
            if (piece.pixel(i, j) != expected && ++wrong <= 3)
                ADD_FAILURE() << "pixel (" << i << ", " << j << "): " << std::hex << piece.pixel(i, j)
                              << " instead of " << expected;
        }
    }
    EXPECT_EQ(wrong, 0);
}

// The names in a folder, files and folders alike.
inline std::set<std::string> folderEntries(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// prefix1.bmp to prefix<count>.bmp, and the other names given.
inline std::set<std::string> pieceNames(const std::string& prefix, int count, std::set<std::string> others = {})
{
    for (int n = 1; n <= count; ++n)
        others.insert(prefix + std::to_string(n) + ".bmp");
    return others;
}
