// What the cut reads of the window, in which order, and what a refusal leaves.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CutTest.h"
#include "images/Exception.h"

namespace {

using Calls = std::vector<std::string>;

// The texts in code page 1251, spelled as bytes so that a build without the conversion fails.
const Text invalidInputText =
    "\xC2\xE2\xE5\xE4\xE8\xF2\xE5 \xEA\xEE\xF0\xF0\xE5\xEA\xF2\xED\xFB\xE5 \xE4\xE0\xED\xED\xFB\xE5";
const Text errorCaption = "\xCE\xF8\xE8\xE1\xEA\xE0";

class ValidationTest : public CutTest {};

TEST_F(ValidationTest, RefusalShowsTheBoxOnceAndChangesNothing)
{
    const std::string source = writeSource(25, 4);
    // The folder lacks its separator, so a cut that went on would change the field.
    const std::string folder = bareOutputFolder();
    struct Case {
        const char* name;
        std::string inputFile, folder, prefix;
        std::int16_t x, y;
        Calls reads;  // up to the failing field, none after it
    };
    const Case cases[] = {
        {"input file empty", "", folder, "p", 10, 10, {"inputFile"}},
        {"everything empty", "", "", "", 0, 0, {"inputFile"}},
        {"folder empty", source, "", "p", 10, 10, {"inputFile", "folder"}},
        {"prefix empty", source, folder, "", 10, 10, {"inputFile", "folder", "prefix"}},
        {"width 0", source, folder, "p", 0, 10, {"inputFile", "folder", "prefix", "pieceWidth"}},
        {"height 0", source, folder, "p", 10, 0, {"inputFile", "folder", "prefix", "pieceWidth", "pieceHeight"}},
        {"width negative", source, folder, "p", -1, 10, {"inputFile", "folder", "prefix", "pieceWidth"}},
        {"height negative", source, folder, "p", 10, -32768, {"inputFile", "folder", "prefix", "pieceWidth", "pieceHeight"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeCutWindow window(c.inputFile, c.folder, c.prefix, c.x, c.y);
        cutImage(window);

        Calls expected = c.reads;
        expected.push_back("messageBox");
        EXPECT_EQ(window.calls, expected);
        ASSERT_EQ(window.boxes.size(), 1u);
        EXPECT_EQ(window.boxes[0].text, invalidInputText);
        EXPECT_EQ(window.boxes[0].caption, errorCaption);
        EXPECT_EQ(window.boxes[0].style, 0x10u);
        EXPECT_EQ(window.folderField(), c.folder);
        EXPECT_EQ(folderEntries(dir.path()), (std::set<std::string>{"out", "source.bmp"}));
        EXPECT_TRUE(folderEntries(outputFolder()).empty());
    }
}

TEST_F(ValidationTest, BlankPrefixIsNotEmpty)
{
    FakeCutWindow window = windowFor(writeSource(15, 4), 10, 4, " ");
    cutImage(window);
    EXPECT_TRUE(window.boxes.empty());
    EXPECT_EQ(folderEntries(dir.path()), pieceNames(" ", 2, {"source.bmp"}));
}

TEST_F(ValidationTest, FolderGetsOneBackslashAndThePiecesGoIntoIt)
{
    const std::string folder = bareOutputFolder();
    struct Case {
        const char* name;
        std::string folder;
        std::vector<std::string> folderSets;
    };
    const Case cases[] = {
        {"no separator", folder, {folder + "\\"}},
        {"ends in a backslash", folder + "\\", {}},
        {"a forward slash does not count", folder + "/", {folder + "/\\"}},
    };
    const std::string source = writeSource(25, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(outputFolder());
        std::filesystem::create_directory(outputFolder());
        FakeCutWindow window(source, c.folder, "p", 10, 4);
        cutImage(window);
        EXPECT_EQ(window.folderSets, c.folderSets);
        // Pieces named from the folder as it was before the backslash would miss the folder.
        EXPECT_EQ(folderEntries(outputFolder()), pieceNames("p", 3));
        EXPECT_EQ(folderEntries(dir.path()), (std::set<std::string>{"out", "source.bmp"}));
    }
}

TEST_F(ValidationTest, BackslashStaysWhenTheLoadFails)
{
    const std::string missing = dir.file("missing.bmp");
    FakeCutWindow window(missing, dir.path().string(), "p", 10, 10);
    try {
        cutImage(window);
        FAIL() << "a missing input file loaded";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.message(), "Cannot open file " + missing);
    }
    EXPECT_EQ(window.folderField(), dir.path().string() + "\\");
    EXPECT_TRUE(window.boxes.empty());
    EXPECT_TRUE(folderEntries(dir.path()).empty());
}

// The order of effects the window relies on: the backslash is in the field before the
// load, the folder is taken once after it, the prefix anew for every piece.
TEST_F(ValidationTest, ReadsTheWindowInTheOrderOfTheCut)
{
    FakeCutWindow window(writeSource(20, 4), bareOutputFolder(), "p", 10, 4);
    cutImage(window);
    const Calls expected = {
        "inputFile", "folder", "prefix", "pieceWidth", "pieceHeight",  // validation
        "folder", "setFolder",                                          // the backslash
        "inputFile",                                                    // the load
        "folder", "pieceWidth", "pieceHeight",                          // what the pieces use
        "prefix", "prefix",                                             // one per piece
    };
    EXPECT_EQ(window.calls, expected);
}

}  // namespace
