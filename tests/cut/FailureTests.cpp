// A save that fails ends the cut: what it leaves on disk.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CutTest.h"
#include "images/Exception.h"

namespace {

class FailureTest : public CutTest {};

// The source exists and loads, so the first save is what fails. The final listing shows that
// neither the missing folder nor a stray piece was made.
TEST_F(FailureTest, MissingFolderIsNotCreatedAndGetsNoPiece)
{
    const std::string folder = dir.file("missing") + "\\";
    FakeCutWindow window(writeSource(25, 4), folder, "p", 10, 4);
    try {
        cutImage(window);
        FAIL() << "saved into a missing folder";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.message(), "Cannot create file " + folder + "p1.bmp");
    }
    EXPECT_EQ(folderEntries(dir.path()), std::set<std::string>{"source.bmp"});
}

TEST_F(FailureTest, FailedSaveOfPieceKLeavesTheEarlierOnesOnly)
{
    // 50 columns at width 10 make five pieces, so blocking 1, 3 and 5 tries the first, a middle
    // one and the last. The source lies outside the folder being listed.
    const std::string source = writeSource(50, 4);
    for (int k : {1, 3, 5}) {
        SCOPED_TRACE("piece " + std::to_string(k) + " of 5");
        TempDir folder;
        // A folder of the piece's name cannot be replaced by a file.
        const std::string blocked = "p" + std::to_string(k) + ".bmp";
        std::filesystem::create_directory(folder.path() / blocked);
        FakeCutWindow window(source, folder.folderText(), "p", 10, 4);
        try {
            cutImage(window);
            // Unlike FAIL, this does not return from the test, so the remaining values of k still
            // run.
            ADD_FAILURE() << "the blocked piece was saved";
        } catch (const EFCreateError& e) {
            EXPECT_EQ(e.message(), "Cannot create file " + window.folderField() + blocked);
        }
        // For k = 3 the folder holds p1.bmp, p2.bmp and the blocking folder p3.bmp, and no p4.bmp
        // or p5.bmp.
        EXPECT_EQ(folderEntries(folder.path()), pieceNames("p", k - 1, {blocked}));
        for (int n = 1; n < k; ++n)
            expectPieceOfSource(PieceFile(folder.file("p" + std::to_string(n) + ".bmp")), n, 10, 4, 50, 4);
    }
}

}  // namespace
