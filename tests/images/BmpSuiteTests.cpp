// The public BMP suite: good files match their reference pictures; questionable and bad
// files load or fail with one of the load's messages, and none crashes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "DisplayDepthOverride.h"
#include "images/Bitmap.h"
#include "images/Exception.h"

namespace {

namespace fs = std::filesystem;

// The suite's folder as this build's file functions name it: under Wine a POSIX path is
// reached through drive Z:.
std::string suiteFolder()
{
    std::string folder = BMPSUITE_DIR;
#ifdef _WIN32
    if (!folder.empty() && folder.front() == '/') {
        folder = "Z:" + folder;
        std::replace(folder.begin(), folder.end(), '/', '\\');
    }
#endif
    return folder;
}

std::vector<fs::path> bmpFiles(const std::string& subfolder)
{
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(suiteFolder()) / subfolder))
        if (entry.path().extension() == ".bmp")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

#define SKIP_WITHOUT_SUITE()                                                                     \
    if (!fs::is_directory(fs::path(suiteFolder()) / "g")) {                                        \
        GTEST_SKIP() << "The BMP suite is not at " << suiteFolder() << "; its tests are skipped."; \
    }

// A binary PPM (P6, 8 bits per channel), top row first.
struct Reference {
    std::int32_t width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
};

std::optional<Reference> readPpm(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    Reference reference;
    if (!(in >> magic >> reference.width >> reference.height >> maxValue) || magic != "P6" || maxValue != 255)
        return std::nullopt;
    in.get();  // the one blank before the samples
    reference.rgb.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (reference.rgb.size() != std::size_t(reference.width) * std::size_t(reference.height) * 3)
        return std::nullopt;
    return reference;
}

// Copies the whole image into a piece of the same size at the display's depth, as a cut does.
void copyWhole(TBitmap& piece, TBitmap& source, std::int32_t width, std::int32_t height)
{
    piece.setWidth(width);
    piece.setHeight(height);
    piece.canvas().copyRect(Rect{0, 0, width, height}, source.canvas(), Rect{0, 0, width, height});
}

// How far the piece's pixels lie from the reference's: the largest difference of a channel.
int largestDifference(const TBitmap& piece, const Reference& reference, std::string& firstDifference)
{
    int largest = 0;
    for (std::int32_t y = 0; y < reference.height; ++y)
        for (std::int32_t x = 0; x < reference.width; ++x) {
            const Colour colour = readPixel(piece.format(), piece.scanLine(y), x);
            const std::size_t at = (std::size_t(y) * std::size_t(reference.width) + std::size_t(x)) * 3;
            const std::uint8_t* expected = &reference.rgb[at];
            const int got[3] = {int(colour >> 16 & 0xFF), int(colour >> 8 & 0xFF), int(colour & 0xFF)};
            for (int channel = 0; channel < 3; ++channel) {
                const int difference = std::abs(got[channel] - expected[channel]);
                if (difference > largest && firstDifference.empty())
                    firstDifference = "first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
                largest = std::max(largest, difference);
            }
        }
    return largest;
}

// Loads a good file and compares it with a reference picture; 16-bit files within 1.
void expectMatches(const fs::path& file, const fs::path& referenceFile)
{
    const std::optional<Reference> reference = readPpm(referenceFile);
    ASSERT_TRUE(reference) << "no readable reference " << referenceFile.string();
    TBitmap source, piece;
    ASSERT_NO_THROW(source.loadFromFile(file.string()));
    ASSERT_EQ(source.width(), reference->width);
    ASSERT_EQ(source.height(), reference->height);
    copyWhole(piece, source, reference->width, reference->height);
    std::string firstDifference;
    const int tolerance = source.format().bitsPerPixel == 16 ? 1 : 0;
    EXPECT_LE(largestDifference(piece, *reference, firstDifference), tolerance) << firstDifference;
}

TEST(BmpSuite, GoodFilesMatchTheirReferences)
{
    SKIP_WITHOUT_SUITE();
    DisplayDepthOverride display(32);
    const std::vector<fs::path> files = bmpFiles("g");
    ASSERT_FALSE(files.empty()) << "no files in " << suiteFolder();
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        expectMatches(file, fs::path(suiteFolder()) / "ref" / file.filename().replace_extension(".ppm"));
    }
}

// The same picture as g/pal8.bmp with unused bytes before its pixels, which bfOffBits skips.
TEST(BmpSuite, GapBeforeThePixelsIsSkipped)
{
    SKIP_WITHOUT_SUITE();
    DisplayDepthOverride display(32);
    expectMatches(fs::path(suiteFolder()) / "q" / "pal8offs.bmp", fs::path(suiteFolder()) / "ref" / "pal8.ppm");
}

bool isLoadMessage(const Text& message)
{
    return message == "Stream read error" || message == "Bitmap image is not valid"
           || message == "Out of system resources" || message.rfind("System Error.  Code: ", 0) == 0;
}

TEST(BmpSuite, QuestionableAndBadFilesLoadOrFailWithALoadMessage)
{
    SKIP_WITHOUT_SUITE();
    // Bad files whose fault the load names; the rest may load what they hold.
    const std::map<std::string, std::string> knownOutcomes = {
        {"badbitcount.bmp", "Bitmap image is not valid"},    {"badpalettesize.bmp", "Bitmap image is not valid"},
        {"badplanes.bmp", "Bitmap image is not valid"},      {"badwidth.bmp", "Bitmap image is not valid"},
        {"reallybig.bmp", "Bitmap image is not valid"},      {"rletopdown.bmp", "Bitmap image is not valid"},
        {"shortfile.bmp", "loads"},                          {"badrle.bmp", "loads"},
        {"badrle4.bmp", "loads"},                            {"pal8badindex.bmp", "loads"},
    };
    for (int depth : {32, 16, 8, 1}) {
        DisplayDepthOverride display(depth);
        for (const char* subfolder : {"q", "b"})
            for (const fs::path& file : bmpFiles(subfolder)) {
                SCOPED_TRACE(std::string(subfolder) + "/" + file.filename().string() + " at depth "
                             + std::to_string(depth));
                TBitmap source, piece;
                std::string outcome = "loads";
                try {
                    source.loadFromFile(file.string());
                    copyWhole(piece, source, std::min(source.width(), 100), std::min(source.height(), 100));
                } catch (const Exception& e) {
                    EXPECT_TRUE(isLoadMessage(e.message())) << e.message();
                    outcome = e.message();
                }
                const auto known = knownOutcomes.find(file.filename().string());
                if (subfolder == std::string("b") && known != knownOutcomes.end()) {
                    EXPECT_EQ(outcome, known->second);
                }
            }
    }
}

}  // namespace
