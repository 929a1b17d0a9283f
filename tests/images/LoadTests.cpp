// Loading BMP files: the headers and formats that load, the files that are refused with
// their messages, and sizes that must not turn into huge allocations.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "BmpFiles.h"
#include "Bytes.h"
#include "DisplayDepthOverride.h"
#include "TempDir.h"
#include "images/Bitmap.h"
#include "images/Exception.h"

namespace {

// The largest single allocation while a test watches: replacing the global operator new is
// the one way to see that no header makes the loader allocate what the file does not hold.
std::atomic<bool> watchingAllocations{false};
// Only grows while watching is on, so a test sets it back to 0 before it starts to watch.
std::atomic<std::size_t> largestAllocation{0};

}  // namespace

// Containers and strings with the default allocator come through here, and so does the default
// new[], which forwards to this function. Memory taken directly with malloc is not seen.
void* operator new(std::size_t size)
{
    if (watchingAllocations.load(std::memory_order_relaxed) && size > largestAllocation.load())
        largestAllocation.store(size);
    // malloc(0) may return null, but operator new has to return a usable pointer even for size 0,
    // so one byte is requested.
    if (void* memory = std::malloc(size != 0 ? size : 1))
        return memory;
    // Callers of this form of new do not check for null, so failure has to be an exception.
    throw std::bad_alloc();
}
// Not inlined, so that the compiler does not pair a free() with a new expression.
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
// The compiler may call this form when it knows the size. Both forms must be replaced along with
// operator new, because memory from malloc may only go back through free.
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

using Rows = std::vector<std::string>;

constexpr std::uint32_t red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF, white = 0xFFFFFF, black = 0x000000;
constexpr std::uint32_t biRle8 = 1, biRle4 = 2, biBitfields = 3;

// Builds the bytes of 16-bit pixels from their raw values; the caller chooses the field layout.
// Only the low 16 bits of each value are used.
Bytes words(const std::vector<std::uint32_t>& values)
{
    ByteWriter w;
    for (std::uint32_t v : values)
        w.u16(v);
    return w.get();
}

// Like the other with… helpers, this takes the header by value and returns the changed copy, so
// calls can be nested and each case shows just what differs from a plain header.
InfoHeader withSize(InfoHeader header, std::uint32_t size)
{
    header.size = size;
    return header;
}

InfoHeader withCompression(InfoHeader header, std::uint32_t compression)
{
    header.compression = compression;
    return header;
}

InfoHeader withColoursUsed(InfoHeader header, std::uint32_t count)
{
    header.coloursUsed = count;
    return header;
}

// Fills the mask fields inside the header itself. That differs from BmpFile's masks(), which the
// cases use to put masks after a 40-byte header.
InfoHeader withMasks(InfoHeader header, std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    header.redMask = red;
    header.greenMask = green;
    header.blueMask = blue;
    return header;
}

// The 2 by 2 picture most cases store: red, green over blue, white.
const Rows twoByTwo = {"ff0000 00ff00", "0000ff ffffff"};
// BMP rows are normally stored from the bottom up, so the blue and white row comes first although
// it is the lower one.
Bytes twoByTwoBottomUp() { return storedRows({bgr({blue, white}), bgr({red, green})}); }
Bytes twoByTwoFile(const Bytes& header) { return BmpFile(header).pixels(twoByTwoBottomUp()).bytes(); }

// A sound 1 by 1 picture, loaded before a refused file to show that a refusal keeps it.
Bytes onePixelFile() { return BmpFile(infoHeader(info(1, 1, 24))).pixels(storedRows({bgr({green})})).bytes(); }

TEST(Load, HeadersAndFormatsThatLoad)
{
    // Index 0 is red and index 1 is green.
    const Bytes eightBitTwoColours = quadTable({red, green});
    struct Case {
        const char* name;
        Bytes file;
        // The top row comes first, whatever order the file stores, with each pixel written as
        // rrggbb.
        Rows expected;
    };
    // Several cases turn on where the pixels start. With two table entries they follow at 14 + 40
    // + 8 = 62, even when bfOffBits says 54, which is inside the table. The gap is filled with
    // index 1, so starting too early would give green, not red. Rows take a multiple of four
    // bytes: in the half file, 8 bytes make two rows of the 1 by 4 picture, so the lower two are
    // green and the upper two stay at index 0, red. A biSizeImage of 4 covers just the bottom row,
    // which leaves the top one black.
    const Case cases[] = {
        {"info header, 40 bytes", twoByTwoFile(infoHeader(info(2, 2, 24))), twoByTwo},
        {"info header, 52 bytes", twoByTwoFile(infoHeader(withSize(info(2, 2, 24), 52))), twoByTwo},
        {"info header, 108 bytes", twoByTwoFile(infoHeader(withSize(info(2, 2, 24), 108))), twoByTwo},
        {"info header, 124 bytes", twoByTwoFile(infoHeader(withSize(info(2, 2, 24), 124))), twoByTwo},
        {"core header, 12 bytes", twoByTwoFile(coreHeader(2, 2, 24)), twoByTwo},
        {"top-down: the first stored row is the top row",
         BmpFile(infoHeader(info(2, -2, 24))).pixels(storedRows({bgr({red, green}), bgr({blue, white})})).bytes(),
         twoByTwo},
        {"1 bit, first pixel in the top bit",
         BmpFile(infoHeader(info(3, 1, 1))).table(quadTable({black, white})).pixels(storedRows({{0xA0}})).bytes(),
         {"ffffff 000000 ffffff"}},
        {"4 bits, first pixel in the high nibble",
         BmpFile(infoHeader(info(3, 1, 4))).table(quadTable({red, green, blue, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}))
             .pixels(storedRows({{0x12, 0x00}})).bytes(),
         {"00ff00 0000ff ff0000"}},
        {"8 bits, biClrUsed 2: a table of two entries, an index past it black",
         BmpFile(infoHeader(withColoursUsed(info(3, 1, 8), 2))).table(eightBitTwoColours)
             .pixels(storedRows({{1, 0, 5}})).bytes(),
         {"00ff00 ff0000 000000"}},
        {"8 bits, biClrUsed 2: the pixels start 8 bytes after the header, whatever bfOffBits says",
         BmpFile(infoHeader(withColoursUsed(info(3, 1, 8), 2))).table(eightBitTwoColours)
             .pixels(storedRows({{1, 0, 1}})).offBits(14 + 40).bytes(),
         {"00ff00 ff0000 00ff00"}},
        {"a gap before the pixels: bfOffBits says where they start",
         BmpFile(infoHeader(withColoursUsed(info(2, 1, 8), 2))).table(eightBitTwoColours).gap({1, 1, 1, 1})
             .pixels(storedRows({{0, 0}})).bytes(),
         {"ff0000 ff0000"}},
        {"bfOffBits past the end of the file: the pixels follow the table",
         BmpFile(infoHeader(withColoursUsed(info(2, 1, 8), 2))).table(eightBitTwoColours)
             .pixels(storedRows({{1, 0}})).offBits(0x7FFFFFFF).bytes(),
         {"00ff00 ff0000"}},
        {"a table in a 24-bit file is skipped",
         BmpFile(infoHeader(withColoursUsed(info(1, 1, 24), 2))).table(eightBitTwoColours)
             .pixels(storedRows({bgr({blue})})).offBits(0).bytes(),
         {"0000ff"}},
        {"16 bits, standard 5-5-5 layout",
         BmpFile(infoHeader(info(3, 1, 16))).pixels(storedRows({words({0x7C00, 0x03E0, 0x001F})})).bytes(),
         {"ff0000 00ff00 0000ff"}},
        {"16 bits, 5-6-5 bit fields after a 40-byte header",
         BmpFile(infoHeader(withCompression(info(3, 1, 16), biBitfields))).masks(0xF800, 0x07E0, 0x001F)
             .pixels(storedRows({words({0xF800, 0x07E0, 0x001F})})).bytes(),
         {"ff0000 00ff00 0000ff"}},
        {"32 bits, standard layout", BmpFile(infoHeader(info(2, 1, 32))).pixels(bgrx({red, blue})).bytes(),
         {"ff0000 0000ff"}},
        {"32 bits, bit fields in bytes 40 to 51 of a 56-byte header",
         BmpFile(infoHeader(withMasks(withSize(withCompression(info(2, 1, 32), biBitfields), 56), 0xFF, 0xFF00,
                                      0xFF0000)))
             .pixels(ByteWriter().u32(0x0000FF).u32(0xFF0000).get()).bytes(),
         {"ff0000 0000ff"}},
        {"32 bits, the masks of a 108-byte header count only with bit fields",
         BmpFile(infoHeader(withMasks(withSize(info(2, 1, 32), 108), 0xFF, 0xFF00, 0xFF0000)))
             .pixels(bgrx({red, blue})).bytes(),
         {"ff0000 0000ff"}},
        {"a file that stops after half its rows: they fill the bottom half, the rest is index 0",
         BmpFile(infoHeader(withColoursUsed(info(1, 4, 8), 2))).table(eightBitTwoColours)
             .pixels(storedRows({{1}, {1}})).bytes(),
         {"ff0000", "ff0000", "00ff00", "00ff00"}},
        {"biSizeImage shorter than the rows: only that many bytes are pixels",
         BmpFile(infoHeader([] { InfoHeader h = info(1, 2, 24); h.sizeImage = 4; return h; }()))
             .pixels(storedRows({bgr({blue}), bgr({red})})).bytes(),
         {"000000", "0000ff"}},
        {"biSizeImage far past the end of the file",
         BmpFile(infoHeader([] { InfoHeader h = info(1, 1, 24); h.sizeImage = 0xFFFFFFFF; return h; }()))
             .pixels(storedRows({bgr({blue})})).bytes(),
         {"0000ff"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap image;
        loadBmpBytes(image, c.file);
        // Comparing the text checks the size too, since a missing or extra row or pixel changes
        // it.
        EXPECT_EQ(pictureText(image), c.expected);
    }
}

TEST(Load, EmptyFileEmptiesTheImage)
{
    TBitmap image;
    // The picture loaded first gives the empty file something to remove; a fresh image would be
    // empty anyway.
    loadBmpBytes(image, onePixelFile());
    // Zero bytes are accepted as an empty picture, while a file of a single byte is refused below
    // with a read error.
    loadBmpBytes(image, {});
    EXPECT_TRUE(image.empty());
    EXPECT_EQ(image.width(), 0);
    EXPECT_EQ(image.height(), 0);
}

// A signed reading of bcWidth would make this picture -25536 pixels wide.
TEST(Load, CoreHeaderWiderThan32767KeepsItsWidth)
{
    const std::uint16_t width = 40000;
    Bytes row(width, 0);
    // Only the last pixel uses index 255, which is blue; the others are index 0, red. The check at
    // the end of the row therefore shows that the full width was read.
    row[width - 1] = 255;
    // A core header has no field for the number of colours, so an 8-bit file has to bring all 256
    // entries.
    std::vector<std::uint32_t> table(256, red);
    table[255] = blue;
    TBitmap image;
    loadBmpBytes(image, BmpFile(coreHeader(width, 1, 8)).table(tripleTable(table)).pixels(storedRows({row})).bytes());
    // The size is asserted because the reads below would go outside the row if the picture were
    // narrower.
    ASSERT_EQ(image.width(), 40000);
    ASSERT_EQ(image.height(), 1);
    EXPECT_EQ(readPixel(image.format(), image.scanLine(0), 0), red);
    EXPECT_EQ(readPixel(image.format(), image.scanLine(0), width - 1), blue);
}

// Expected when the file ends before the headers, masks or colour table it declares. The other
// message is for values that are present but not accepted.
const char* const readError = "Stream read error";
const char* const notValid = "Bitmap image is not valid";

// The name is a std::string, unlike in the other case tables, because some names are put together
// at run time.
struct Refusal {
    std::string name;
    Bytes file;
    const char* message;
};

std::vector<Refusal> refusals()
{
    const Bytes pixel = storedRows({bgr({red})});
    // Puts one red 24-bit pixel behind the given header. In most cases the header alone is wrong,
    // so the pixel bytes cannot be the reason for the refusal.
    auto file = [&](const InfoHeader& header) { return BmpFile(infoHeader(header)).pixels(pixel).bytes(); };
    // Works on its own copy. Sizes are counted from the start of the file, so 14 + 100 keeps the
    // 14-byte file header and 100 of the 124 bytes that the next header declares.
    auto truncated = [](Bytes bytes, std::size_t size) { bytes.resize(size); return bytes; };
    InfoHeader planes0 = info(1, 1, 24), planes2 = info(1, 1, 24);
    planes0.planes = 0;
    planes2.planes = 2;
    // These tables are complete for 4 and 8 bits. A short one would be refused with the read
    // error, and the case would no longer test the compression.
    const Bytes grey4 = quadTable(std::vector<std::uint32_t>(16, 0x808080));
    const Bytes grey8 = quadTable(std::vector<std::uint32_t>(256, 0x808080));
    // Cases differ from a valid file in one respect where possible. The size limit is tested close
    // to its edge: 16384 pixels of 32 bits make 65536 bytes a row, and 16385 such rows are 1 GiB
    // plus 65536 bytes. Height INT32_MIN has a reason of its own, as its negation does not fit 32
    // bits. A row of INT32_MAX pixels would need 8,589,934,588 bytes, which does not fit either.
    std::vector<Refusal> cases = {
        {"1 byte", {0x42}, readError},
        {"13 bytes", truncated(onePixelFile(), 13), readError},
        {"14 bytes: no header size", truncated(onePixelFile(), 14), readError},
        {"17 bytes: header size cut short", truncated(onePixelFile(), 17), readError},
        {"\"MB\" in place of \"BM\"", BmpFile(infoHeader(info(1, 1, 24))).type("MB").pixels(pixel).bytes(), notValid},
        {"a PNG signature",
         ByteWriter().u8(0x89).text("PNG\r\n").u8(0x1A).text("\n").u32(0x0D000000).text("IHDR").fill(17).get(),
         notValid},
        {"header past the end of the file", truncated(file(withSize(info(1, 1, 24), 124)), 14 + 100), readError},
        {"header size 0xFFFFFFFF", file(withSize(info(1, 1, 24), 0xFFFFFFFF)), readError},
        {"core header cut short", truncated(twoByTwoFile(coreHeader(2, 2, 24)), 14 + 8), readError},
        {"planes 0", file(planes0), notValid},
        {"planes 2", file(planes2), notValid},
        {"core header, planes 2", BmpFile(coreHeader(1, 1, 24, 2)).pixels(pixel).bytes(), notValid},
        {"masks cut short",
         truncated(
             BmpFile(infoHeader(withCompression(info(1, 1, 16), biBitfields))).masks(0xF800, 0x7E0, 0x1F).bytes(),
             14 + 40 + 8),
         readError},
        {"biClrUsed 257", BmpFile(infoHeader(withColoursUsed(info(1, 1, 8), 257)))
                              .table(quadTable(std::vector<std::uint32_t>(257))).pixels({0, 0, 0, 0}).bytes(),
         notValid},
        {"colour table cut short", BmpFile(infoHeader(info(1, 1, 8))).table(quadTable({red, green})).bytes(),
         readError},
        {"core colour table cut short", BmpFile(coreHeader(1, 1, 4)).table(tripleTable({red, green})).bytes(),
         readError},
        {"bit fields at 24 bits", file(withCompression(info(1, 1, 24), biBitfields)), notValid},
        {"bit fields at 8 bits", BmpFile(infoHeader(withCompression(info(1, 1, 8), biBitfields))).table(grey8).bytes(),
         notValid},
        {"bit fields in a 44-byte header, too short for its masks",
         file(withSize(withCompression(info(1, 1, 32), biBitfields), 44)), notValid},
        {"RLE8 at 4 bits", BmpFile(infoHeader(withCompression(info(1, 1, 4), biRle8))).table(grey4).bytes(), notValid},
        {"RLE4 at 8 bits", BmpFile(infoHeader(withCompression(info(1, 1, 8), biRle4))).table(grey8).bytes(), notValid},
        {"run-length data stored top-down",
         BmpFile(infoHeader(withCompression(info(1, -1, 8), biRle8))).table(grey8).pixels({1, 0, 0, 1}).bytes(),
         notValid},
        {"compression 4 (JPEG)", file(withCompression(info(1, 1, 24), 4)), notValid},
        {"compression 6", file(withCompression(info(1, 1, 32), 6)), notValid},
        {"width 0", file(info(0, 1, 24)), notValid},
        {"width -1", file(info(-1, 1, 24)), notValid},
        {"height 0", file(info(1, 0, 24)), notValid},
        {"height INT32_MIN", file(info(1, INT32_MIN, 24)), notValid},
        {"core header, width 0", BmpFile(coreHeader(0, 1, 24)).pixels(pixel).bytes(), notValid},
        {"pixel memory just over 1 GiB", file(info(16384, 16385, 32)), notValid},
        {"pixel memory over 1 GiB, top-down", file(info(16384, -16385, 32)), notValid},
        {"a row too long for 32 bits", file(info(INT32_MAX, 1, 32)), notValid},
        {"width and height INT32_MAX", file(info(INT32_MAX, INT32_MAX, 32)), notValid},
        {"core header, 65535 by 65535", BmpFile(coreHeader(65535, 65535, 24)).pixels(pixel).bytes(), notValid},
        {"run-length picture over 1 GiB at the display's depth",
         BmpFile(infoHeader(withCompression(info(40000, 30000, 8), biRle8))).table(grey8).pixels({1, 0, 0, 1}).bytes(),
         notValid},
    };
    // A core header has 12 bytes and the shortest info header 40. The values 11, 13 and 39 lie
    // right beside those two.
    for (std::uint32_t size : {0u, 11u, 13u, 39u})
        cases.push_back({"header size " + std::to_string(size), file(withSize(info(1, 1, 24), size)), notValid});
    // Depths other than the 1, 4, 8, 16, 24 and 32 that the loading cases use.
    for (std::uint16_t bits : {0, 2, 3, 64})
        cases.push_back({std::to_string(bits) + " bits per pixel", file(info(1, 1, bits)), notValid});
    return cases;
}

TEST(Load, RefusedFilesGiveTheirMessageAndKeepTheImage)
{
    // Without a fixed depth the result would depend on the machine: 40000 by 30000 pixels need 4.8
    // GB at 32 bits, but only 150 MB at 1 bit, which is under the limit.
    DisplayDepthOverride display(32);  // run-length pictures are sized at the display's depth
    for (const Refusal& c : refusals()) {
        SCOPED_TRACE(c.name);
        TBitmap image;
        // Each case starts with a new image holding one green pixel, so nothing carries over from
        // the case before.
        loadBmpBytes(image, onePixelFile());
        try {
            loadBmpBytes(image, c.file);
            // Reached only when the load did not throw, which is itself the failure.
            ADD_FAILURE() << "loaded";
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), c.message);
        }
        // The green pixel must still be there, so the loader may not touch the image until the
        // file has passed its checks. That includes faults found late, such as a colour table cut
        // short.
        EXPECT_EQ(pictureText(image), Rows{"00ff00"});
    }
}

TEST(Load, HugeDeclaredSizesMakeNoHugeAllocation)
{
    // 1 MiB is far more than these files of a few dozen bytes need, and far less than the sizes
    // they declare.
    constexpr std::size_t enough = 1 << 20;
    auto sizeImage = [](InfoHeader h, std::uint32_t size) { h.sizeImage = size; return h; };
    struct Case {
        const char* name;
        Bytes file;
        // Whether the load is expected to succeed. An exaggerated biSizeImage or bfOffBits is
        // tolerated, while an impossible picture size, header size or colour count is refused;
        // neither may lead to a big allocation.
        bool loads;
    };
    const Case cases[] = {
        {"biSizeImage 0xFFFFFFFF",
         BmpFile(infoHeader(sizeImage(info(1, 1, 24), 0xFFFFFFFF))).pixels(storedRows({bgr({red})})).bytes(), true},
        {"run-length data with biSizeImage 0xFFFFFFFF",
         BmpFile(infoHeader(sizeImage(withColoursUsed(withCompression(info(1, 1, 8), biRle8), 1), 0xFFFFFFFF)))
             .table(quadTable({red})).pixels({1, 0, 0, 1}).bytes(),
         true},
        {"bfOffBits 0xFFFFFFFF", BmpFile(infoHeader(info(1, 1, 24))).offBits(0xFFFFFFFF).pixels({1, 2, 3, 0}).bytes(),
         true},
        {"30000 by 30000 pixels of 32 bits", BmpFile(infoHeader(info(30000, 30000, 32))).pixels({1, 2, 3, 4}).bytes(),
         false},
        {"a header size of 2 GiB", BmpFile(infoHeader(withSize(info(1, 1, 24), 0x7FFFFFFF))).bytes(), false},
        {"biClrUsed 0xFFFFFFFF", BmpFile(infoHeader(withColoursUsed(info(1, 1, 8), 0xFFFFFFFF))).bytes(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        const std::string path = folder.file("huge.bmp");
        // The file is written before watching begins, so only what the load allocates is measured.
        writeFile(path, c.file);
        TBitmap image;
        // The maximum is cleared before the flag goes up; otherwise the figure from the case
        // before would count here.
        largestAllocation = 0;
        watchingAllocations = true;
        bool loaded = true;
        try {
            image.loadFromFile(path);
        } catch (const Exception&) {
            // The exception is only noted, so that both outcomes reach the line that stops the
            // watching.
            loaded = false;
        }
        // Watching stops before the checks, because the test framework may allocate memory for its
        // own messages.
        watchingAllocations = false;
        EXPECT_EQ(loaded, c.loads);
        EXPECT_LT(largestAllocation.load(), enough);
    }
}

TEST(Load, FileThatCannotBeOpenedNamesItsPath)
{
    TempDir folder;
    // The first path does not exist. The second is the folder itself, which does exist but is not
    // a file, and it must give the same message.
    for (const std::string& path : {folder.file("missing.bmp"), folder.path().string()}) {
        SCOPED_TRACE(path);
        TBitmap image;
        try {
            image.loadFromFile(path);
            ADD_FAILURE() << "loaded";
        } catch (const Exception& e) {
            // The whole text is compared, so the path has to appear exactly as it was passed in.
            EXPECT_EQ(e.message(), "Cannot open file " + path);
        }
    }
}

}  // namespace
