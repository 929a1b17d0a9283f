// The pieces a cut writes: how many, their names, their pixels, and what they replace.

#include <gtest/gtest.h>

#include <string>

#include "CutTest.h"

namespace {

class PieceTest : public CutTest {};

// The number of pieces is the source width divided by X, rounded up: 25 / 10 gives 3, 30 / 10
// gives exactly 3, and 101 / 100 gives 2 for a single column left over.
TEST_F(PieceTest, OnePiecePerStartInsideTheWidth)
{
    struct Case {
        int sourceWidth;
        std::int16_t x;
        int pieces;
    };
    const Case cases[] = {
        {25, 10, 3},  // the last piece reaches five columns past the edge
        {30, 10, 3},
        {5, 10, 1},
        {1, 1, 1},
        {100, 100, 1},
        {101, 100, 2},
        {100, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("width " + std::to_string(c.sourceWidth) + ", X " + std::to_string(c.x));
        // A folder of its own for each case keeps the pieces of a wider source out of the next
        // case's listing.
        TempDir folder;
        const std::string source = folder.file("source.bmp");
        writeFile(source, sourceBmp(c.sourceWidth, 4));
        FakeCutWindow window(source, folder.folderText(), "p", c.x, 3);
        cutImage(window);
        EXPECT_TRUE(window.boxes.empty());
        // A wrong set of names ends the test here, before the loop reads files that may not exist.
        ASSERT_EQ(folderEntries(folder.path()), pieceNames("p", c.pieces, {"source.bmp"}));
        for (int n = 1; n <= c.pieces; ++n) {
            SCOPED_TRACE("piece " + std::to_string(n));
            PieceFile(folder.file("p" + std::to_string(n) + ".bmp")).expectSize(c.x, 3);
        }
    }
}

// Piece 3 covers columns 20 to 29 of a source 25 wide, so its own columns 5 to 9 must be white.
// With Y 7 over a source 4 high, rows 4 to 6 are white in all three pieces.
TEST_F(PieceTest, PiecesHoldTheTopBandAndWhiteOutsideTheSource)
{
    struct Case {
        const char* name;
        std::int16_t y;
    };
    const Case cases[] = {
        {"band inside the source", 3},
        {"band as high as the source", 4},
        {"band below the source's bottom", 7},
    };
    const std::string source = writeSource(25, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeCutWindow window = windowFor(source, 10, c.y);
        // The cases share one folder, so each cut replaces the pieces of the one before. Their
        // heights differ, so a piece left over from an earlier case fails the size check.
        cutImage(window);
        for (int n = 1; n <= 3; ++n)
            expectPieceOfSource(PieceFile(dir.file("p" + std::to_string(n) + ".bmp")), n, 10, c.y, 25, 4);
    }
}

// Piece 10 must be columns 90 to 99 under the name p10.bmp, not p010.bmp nor piece 1 again.
TEST_F(PieceTest, NumbersHaveNoLeadingZeros)
{
    FakeCutWindow window = windowFor(writeSource(100, 2), 10, 2);
    cutImage(window);
    expectPieceOfSource(PieceFile(dir.file("p9.bmp")), 9, 10, 2, 100, 2);
    expectPieceOfSource(PieceFile(dir.file("p10.bmp")), 10, 10, 2, 100, 2);
}

// The name of the file is not empty, only its content, so the cut gets past validation and must
// then end without a piece, a box or an exception.
TEST_F(PieceTest, EmptyInputFileWritesNothingAndShowsNothing)
{
    const std::string source = dir.file("empty.bmp");
    writeFile(source, {});
    FakeCutWindow window = windowFor(source, 10, 10);
    cutImage(window);
    EXPECT_TRUE(window.boxes.empty());
    EXPECT_EQ(folderEntries(dir.path()), std::set<std::string>{"empty.bmp"});
}

TEST_F(PieceTest, ExistingPiecesAreReplacedAndHigherOnesKept)
{
    // Seed 1 here and seed 2 below give the two sources different colours, so a piece 1 or 2 left
    // from the first cut would fail the pixel checks.
    const std::string longer = writeSource(50, 4, 1, "longer.bmp");
    FakeCutWindow first = windowFor(longer, 10, 4);
    cutImage(first);
    const Bytes third = readFile(dir.file("p3.bmp"));
    writeFile(dir.file("other.txt"), {1, 2, 3});

    // 20 columns at width 10 make only two pieces, so p3.bmp to p5.bmp remain from the first cut.
    FakeCutWindow second = windowFor(writeSource(20, 4, 2, "shorter.bmp"), 10, 4);
    cutImage(second);
    expectPieceOfSource(PieceFile(dir.file("p1.bmp")), 1, 10, 4, 20, 4, 2);
    expectPieceOfSource(PieceFile(dir.file("p2.bmp")), 2, 10, 4, 20, 4, 2);
    EXPECT_EQ(readFile(dir.file("p3.bmp")), third);
    EXPECT_EQ(folderEntries(dir.path()), pieceNames("p", 5, {"longer.bmp", "shorter.bmp", "other.txt"}));
    EXPECT_EQ(readFile(dir.file("other.txt")), (Bytes{1, 2, 3}));
}

// The load has closed and let go of the file before the first piece replaces it.
TEST_F(PieceTest, InputFileMayBeAmongThePieceNames)
{
    // The source is itself named p1.bmp and gives way to piece 1. Pieces 2 and 3 must still show
    // columns 10 to 24 of the original picture, and the folder ends with three files, not four.
    FakeCutWindow window = windowFor(writeSource(25, 4, 0, "p1.bmp"), 10, 4);
    cutImage(window);
    EXPECT_EQ(folderEntries(dir.path()), pieceNames("p", 3));
    for (int n = 1; n <= 3; ++n)
        expectPieceOfSource(PieceFile(dir.file("p" + std::to_string(n) + ".bmp")), n, 10, 4, 25, 4);
}

}  // namespace
