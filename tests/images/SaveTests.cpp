// Saving a piece as a BMP file: the bytes at every display depth, and what failures leave.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "Bytes.h"
#include "DisplayDepthOverride.h"
#include "TempDir.h"
#include "images/Bitmap.h"
#include "images/Exception.h"

namespace {

// Saves small images with saveToFile and checks the resulting file byte by byte, then checks what
// is left behind when saving fails. Most tests size a white piece with makePiece, mark some
// pixels, save into a TempDir and read the file back with readFile. Failure tests expect
// EFCreateError when the file cannot be opened and EWriteError when writing stops midway. Outside
// Windows, the tests that need another user or a file size limit save in a child process and
// report through its exit code.
constexpr Colour black = 0x000000, red = 0xFF0000, blue = 0x0000FF;

// A piece as the cut makes it: sized at the display's depth, all white.
void makePiece(TBitmap& piece, int depth, std::int32_t width, std::int32_t height)
{
    // The depth matters only while the piece is being sized: setHeight completes the size and
    // creates the pixels, and the piece keeps that format after the override has gone.
    DisplayDepthOverride display(depth);
    piece.setWidth(width);
    piece.setHeight(height);
}

// Writes pixels only, so the fill bytes at the end of the row stay as they were.
void paintRow(TBitmap& image, std::int32_t y, Colour colour)
{
    for (std::int32_t x = 0; x < image.width(); ++x)
        writePixel(image.format(), image.scanLine(y), x, colour);
}

// Bits count from the left, high bit first, as pixels lie in a 1-bit row: bit 10 is in byte 1,
// shifted down by 5.
bool bitSet(const Bytes& bytes, std::size_t at, std::size_t bit) { return (bytes.at(at + bit / 8) >> (7 - bit % 8)) & 1; }

TEST(Save, TenByTenPieceHasTheFieldsAndRowsOfItsDepth)
{
    struct Case {
        int depth;
        std::uint32_t offBits, colours, rowBytes, length;
    };
    // At depth 4 the table takes 16 * 4 = 64 bytes after the 54 header bytes, so pixels start at
    // 118. Ten pixels need 5 bytes, filled up to 8, and 118 + 10 * 8 gives 198.
    const Case cases[] = {
        {32, 54, 0, 40, 454}, {24, 54, 0, 32, 374}, {16, 54, 0, 20, 254},
        {8, 1078, 256, 12, 1198}, {4, 118, 16, 8, 198}, {1, 62, 2, 4, 102},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE("display depth " + std::to_string(c.depth));
        TBitmap piece;
        makePiece(piece, c.depth, 10, 10);
        paintRow(piece, 0, black);  // the picture's top row
        std::string path = dir.file("piece" + std::to_string(c.depth) + ".bmp");
        piece.saveToFile(path);

        Bytes file = readFile(path);
        ASSERT_EQ(file.size(), c.length);
        EXPECT_EQ(file[0], 'B');
        EXPECT_EQ(file[1], 'M');
        // The offsets follow the 14-byte file header and the 40-byte info header behind it. Offset
        // 30 is the compression, 34 the size of the pixel rows and 46 the number of table colours.
        // The positive height at 22 means that rows are stored bottom-up.
        EXPECT_EQ(u32le(file, 2), c.length);
        EXPECT_EQ(u32le(file, 6), 0u);  // both reserved words
        EXPECT_EQ(u32le(file, 10), c.offBits);
        EXPECT_EQ(u32le(file, 14), 40u);
        EXPECT_EQ(i32le(file, 18), 10);
        EXPECT_EQ(i32le(file, 22), 10);
        EXPECT_EQ(u16le(file, 26), 1u);
        EXPECT_EQ(u16le(file, 28), std::uint32_t(c.depth));
        EXPECT_EQ(u32le(file, 30), 0u);
        EXPECT_EQ(u32le(file, 34), c.rowBytes * 10);
        EXPECT_EQ(u32le(file, 38), 0u);
        EXPECT_EQ(u32le(file, 42), 0u);
        EXPECT_EQ(u32le(file, 46), c.colours);
        EXPECT_EQ(u32le(file, 50), 0u);

        // The layout takes its colours from the saved file, so the pixel checks below prove that
        // indexes and table fit together as a reader would see them.
        PixelFormat layout{c.depth, {}, 0, 0, 0};
        for (std::uint32_t i = 0; i < c.colours; ++i) {
            std::size_t at = 54 + 4 * i;
            layout.colourTable.push_back(RgbQuad{file[at], file[at + 1], file[at + 2], file[at + 3]});
            EXPECT_EQ(file[at + 3], 0) << "fourth byte of table entry " << i;
        }
        if (c.depth == 1) {
            EXPECT_EQ(u32le(file, 54), 0x00000000u);  // black
            EXPECT_EQ(u32le(file, 58), 0x00FFFFFFu);  // then white
        }

        // Bottom-up: the black top row is stored last.
        for (std::uint32_t row = 0; row < 10; ++row) {
            std::size_t at = c.offBits + row * c.rowBytes;
            Colour expected = row == 9 ? black : white;
            for (std::int32_t x = 0; x < 10; ++x)
                EXPECT_EQ(readPixel(layout, &file[at], x), expected) << "stored row " << row << " pixel " << x;
            // At 24 bits the pixels end at bit 240 and the row at bit 256, so two bytes are
            // checked; at 1 bit it is bits 10 to 31. At 32 bits the loop does not run.
            for (std::size_t bit = std::size_t(10 * c.depth); bit < 8 * c.rowBytes; ++bit)
                EXPECT_FALSE(bitSet(file, at, bit)) << "fill bit " << bit << " of stored row " << row;
            for (std::size_t x = 0; c.depth == 32 && x < 10; ++x)
                EXPECT_EQ(file[at + 4 * x + 3], 0) << "fourth byte, stored row " << row;
        }
    }
}

TEST(Save, SixteenBitsAreWritten555DroppingGreensLowestBit)
{
    struct Case {
        std::uint32_t memory, file;
    };
    // Red and green move down one bit and blue stays. Memory 0x0040 becomes 0x0020, while 0x0020,
    // the lowest of the six green bits, has no place in the file and becomes 0.
    const Case cases[] = {
        {0xFFFF, 0x7FFF}, {0xF800, 0x7C00}, {0x07E0, 0x03E0}, {0x07C0, 0x03E0},
        {0x0020, 0x0000}, {0x0040, 0x0020}, {0x001F, 0x001F}, {0x0000, 0x0000},
    };
    TBitmap piece;
    makePiece(piece, 16, 8, 1);
    for (std::int32_t x = 0; x < 8; ++x) {
        // The words are stored directly, low byte first, rather than through writePixel, so that
        // the exact bits in memory are known.
        piece.scanLine(0)[2 * x] = std::uint8_t(cases[x].memory);
        piece.scanLine(0)[2 * x + 1] = std::uint8_t(cases[x].memory >> 8);
    }
    TempDir dir;
    piece.saveToFile(dir.file("p.bmp"));
    Bytes file = readFile(dir.file("p.bmp"));
    ASSERT_EQ(file.size(), 54u + 16u);
    for (std::size_t x = 0; x < 8; ++x)
        EXPECT_EQ(u16le(file, 54 + 2 * x), cases[x].file) << "memory word " << std::hex << cases[x].memory;
}

TEST(Save, FourthByteOfA32BitPixelIsWrittenZero)
{
    TBitmap piece;
    makePiece(piece, 32, 2, 1);
    // Bytes 3 and 7 are the fourth bytes of the two pixels. They get different values to show that
    // the writer clears them whatever they hold.
    piece.scanLine(0)[3] = 0x55;
    piece.scanLine(0)[7] = 0xFF;
    TempDir dir;
    piece.saveToFile(dir.file("p.bmp"));
    Bytes file = readFile(dir.file("p.bmp"));
    ASSERT_EQ(file.size(), 62u);
    EXPECT_EQ(Bytes(file.begin() + 54, file.end()), (Bytes{0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0}));
}

TEST(Save, ThreePixelRowsAt24BitsGetThreeFillBytes)
{
    TBitmap piece;
    makePiece(piece, 24, 3, 2);
    paintRow(piece, 0, red);
    paintRow(piece, 1, blue);
    TempDir dir;
    piece.saveToFile(dir.file("p.bmp"));
    Bytes file = readFile(dir.file("p.bmp"));
    ASSERT_EQ(file.size(), 54u + 24u);
    EXPECT_EQ(u32le(file, 34), 24u);
    // Pixels are stored blue, green, red. Three take 9 bytes and the row is filled up to 12; the
    // blue row y = 1 is the bottom one and so comes first.
    const Bytes bottom = {0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0, 0, 0};
    const Bytes top = {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0};
    EXPECT_EQ(Bytes(file.begin() + 54, file.begin() + 66), bottom);
    EXPECT_EQ(Bytes(file.begin() + 66, file.end()), top);
}

TEST(Save, LoadedPaletteImageKeepsItsColoursAndTable)
{
    // Three entries of a 4-bit table: the file fills the table up to 16 entries with black.
    PixelFormat format{4, {RgbQuad{1, 2, 3, 9}, RgbQuad{4, 5, 6, 0}, RgbQuad{7, 8, 9, 0}}, 0, 0, 0};
    TBitmap image;
    // High nibbles come first, so the pixels are indexes 1, 2, 0 and 15.
    image.assign(4, 1, format, {0x12, 0x0F, 0, 0});  // the last index lies past the table
    TempDir dir;
    image.saveToFile(dir.file("p.bmp"));
    Bytes file = readFile(dir.file("p.bmp"));
    ASSERT_EQ(file.size(), 54u + 64u + 4u);
    EXPECT_EQ(u32le(file, 46), 16u);
    // The fourth byte of the first entry was 9 in memory and must be written as 0.
    EXPECT_EQ(Bytes(file.begin() + 54, file.begin() + 66), (Bytes{1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0}));
    // The 13 entries added to the three given ones take 13 * 4 = 52 zero bytes.
    EXPECT_EQ(Bytes(file.begin() + 66, file.begin() + 118), Bytes(52, 0));
    PixelFormat layout{4, {}, 0, 0, 0};
    for (std::size_t at = 54; at < 118; at += 4)
        layout.colourTable.push_back(RgbQuad{file[at], file[at + 1], file[at + 2], 0});
    // Index 15 finds a black filler entry in the file and no entry in memory, so this also
    // requires that the image itself shows such an index as black.
    for (std::int32_t x = 0; x < 4; ++x)
        EXPECT_EQ(readPixel(layout, &file[118], x), readPixel(image.format(), image.scanLine(0), x)) << "pixel " << x;
}

TEST(Save, ImageWithoutPixelsWritesAnEmptyFile)
{
    TempDir dir;
    TBitmap image;
    // Width alone makes no pixels. Saving still creates the file, which must wipe out the 20 bytes
    // already there.
    image.setWidth(10);
    std::string path = dir.file("empty.bmp");
    writeFile(path, Bytes(20, 0xEE));
    image.saveToFile(path);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

TEST(Save, ReplacesAnExistingFile)
{
    TempDir dir;
    std::string path = dir.file("p.bmp");
    // The old file is longer than the 454 bytes of the new one, so leftovers would show in the
    // size.
    writeFile(path, Bytes(1000, 0xEE));
    TBitmap piece;
    makePiece(piece, 32, 10, 10);
    piece.saveToFile(path);
    Bytes file = readFile(path);
    ASSERT_EQ(file.size(), 454u);
    EXPECT_EQ(file[453], 0);
}

TEST(Save, MissingFolderGivesCannotCreateFileAndCreatesNothing)
{
    TempDir dir;
    // The native separator is used because the message must repeat the path exactly as it was
    // passed.
    std::string path = dir.file("missing") + std::string(1, std::filesystem::path::preferred_separator) + "p.bmp";
    TBitmap piece;
    makePiece(piece, 32, 2, 2);
    try {
        piece.saveToFile(path);
        ADD_FAILURE() << "no exception";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.message(), "Cannot create file " + path);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
}

// Saves a 2×2 piece, expecting "Cannot create file <path>". Returns an empty text when it came.
std::string saveExpectingCreateError(const std::string& path)
{
    TBitmap piece;
    makePiece(piece, 32, 2, 2);
    try {
        piece.saveToFile(path);
        return "no exception";
    } catch (const EFCreateError& e) {
        // A wrong message is returned as text, so a failing comparison with "" prints it.
        return e.message() == "Cannot create file " + path ? "" : "message: " + e.message();
    }
}

#ifdef _WIN32

TEST(Save, ReadOnlyFileGivesCannotCreateFileAndStaysAsItWas)
{
    TempDir dir;
    std::string path = dir.file("p.bmp");
    writeFile(path, Bytes(30, 0xEE));
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    // Wine keeps the attribute as Unix permissions, which a Wine run by root does not feel.
    HANDLE probe = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // If the probe opens, the attribute has no effect here and the test would prove nothing. The
    // attribute is removed before leaving, since DeleteFile refuses read-only files.
    if (probe != INVALID_HANDLE_VALUE) {
        CloseHandle(probe);
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        GTEST_SKIP() << "this system lets a read-only file be opened for writing (Wine run as root); tested natively";
    }
    EXPECT_EQ(saveExpectingCreateError(path), "");
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(readFile(path), Bytes(30, 0xEE));
}

TEST(Save, FileInUseGivesCannotCreateFileAndStaysAsItWas)
{
    TempDir dir;
    std::string path = dir.file("p.bmp");
    writeFile(path, Bytes(30, 0xEE));
    // Share mode 0 shuts out other opens for as long as this handle lives. It must be closed
    // before the file is read back below.
    HANDLE other = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    EXPECT_EQ(saveExpectingCreateError(path), "");
    CloseHandle(other);
    EXPECT_EQ(readFile(path), Bytes(30, 0xEE));
}

// A write that stops part-way is tested natively only: Windows has no file size limit to cause one.

#else

// Runs `job` in a child process and gives its exit code: for limits and identities that
// must not touch the test program itself.
template <class Job>
int exitCodeOf(Job job)
{
    // The child leaves through _exit, which skips exit handlers and the flushing of copied output
    // buffers, so it neither runs on into the remaining tests nor prints buffered text twice.
    pid_t child = fork();
    if (child == 0)
        _exit(job());
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal gives 128, a code that no job here returns, so it counts as a
    // failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// Must differ from the job's own results 0 and 1, so that the parent can tell a skip from a
// failure.
constexpr int cannotDropRoot = 77;

TEST(Save, ReadOnlyFileGivesCannotCreateFileAndStaysAsItWas)
{
    TempDir dir;
    std::string path = dir.file("p.bmp");
    writeFile(path, Bytes(30, 0xEE));
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    // Root writes read-only files anyway: the save runs as nobody in a child.
    int code = exitCodeOf([&] {
        // The group goes first: once the user is no longer root, the process may not change its
        // group. A process that is not root skips both calls and saves directly.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            return cannotDropRoot;
        return saveExpectingCreateError(path).empty() ? 0 : 1;
    });
    if (code == cannotDropRoot)
        GTEST_SKIP() << "running as root without the right to become nobody, so nothing is read-only";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(readFile(path), Bytes(30, 0xEE));
}

TEST(Save, WriteFailingPartWayGivesStreamWriteErrorAndLeavesThePartialFile)
{
    TempDir dir;
    std::string path = dir.file("p.bmp");
    // The file may grow to 100 bytes: both headers, then 46 of the 400 row bytes.
    int code = exitCodeOf([&] {
        // Growing past the limit raises SIGXFSZ, which by default kills the process. Ignored, it
        // lets the write fail with an error that the program can report.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{100, 100};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 3;
        TBitmap piece;
        makePiece(piece, 32, 10, 10);
        try {
            piece.saveToFile(path);
            return 1;
        } catch (const EWriteError& e) {
            // Each outcome has its own code: 0 for the expected message, 1 for no exception, 2 for
            // another message, 3 when the limit could not be set.
            return e.message() == "Stream write error" ? 0 : 2;
        }
    });
    EXPECT_EQ(code, 0);
    Bytes file = readFile(path);
    ASSERT_EQ(file.size(), 100u);
    // The header announces the full 454 bytes although only 100 arrived.
    EXPECT_EQ(u32le(file, 2), 454u);
    EXPECT_EQ(u32le(file, 14), 40u);
    // Offset 99 is row byte 45, which lies in a white pixel of the second stored row, so rows were
    // written right up to the limit.
    EXPECT_EQ(file[99], 0xFF);
}

#endif

}  // namespace
