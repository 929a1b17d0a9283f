// The folder picker: the "..." button of the output-folder field and the shell's folder
// browser it runs, driven through the real browser as a user drives it.

#include <shlobj.h>

#include <algorithm>
#include <filesystem>

#include "PickerTest.h"

namespace {

// MAX_PATH counts the terminating null, so 259 characters are the longest text that fits a buffer
// of that size.
constexpr std::size_t longestPath = MAX_PATH - 1;

// A folder below `base` whose full path is exactly `length` characters long.
std::filesystem::path folderOfLength(const std::filesystem::path& base, std::size_t length)
{
    // The base must be at least two characters short of `length`, room for a separator and a
    // one-letter name. A base already that long or longer comes back unchanged.
    std::filesystem::path folder = base;
    while (folder.string().size() < length) {
        // Each step adds a separator and a name; the last step must not be left a single
        // character, which would be the separator alone.
        const std::size_t left = length - folder.string().size();
        // `left` counts the separator too. With 250 left, the names get 100, 100 and 47 letters,
        // taking 101, 101 and 48 characters. With 102 left, a name of 100 would leave one
        // character, so it gets 99 and the last step adds a separator and one letter.
        const std::size_t name = left <= 101 ? left - 1 : std::min<std::size_t>(100, left - 3);
        folder /= std::string(name, 'd');
    }
    return folder;
}

class FolderBrowser : public PickerTest {
protected:
    // Looks the item up below the first root by the name the shell displays for it, which depends
    // on the system's language. Null when the tree has no root.
    static HTREEITEM computerItem(HWND tree)
    {
        const std::vector<HTREEITEM> roots = dialogs::rootItems(tree);
        return roots.empty() ? nullptr : dialogs::childNamed(tree, roots[0], dialogs::displayNameOfSpecialFolder(CSIDL_DRIVES));
    }

    ::testing::AssertionResult mainWindowUsableAgain() const
    {
        // Both conditions are polled together, since a window can be enabled while another one is
        // still active.
        if (gui::waitUntil([&] { return IsWindowEnabled(form_) && gui::threadFocus(form_).active == form_; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the main window is not enabled and active again";
    }
};

// The browser is given nothing of the field: it opens at the desktop even when the field
// names a folder.
TEST_F(FolderBrowser, IsModalOverTheMainWindowShowsThePromptAndStartsAtTheDesktop)
{
    std::filesystem::create_directory(dir_.path() / "a folder");
    setText(Control::Edit2, dir_.folderText());
    HWND browser = openBrowser();
    ASSERT_NE(browser, nullptr) << "no folder browser owned by the main window";
    EXPECT_FALSE(IsWindowEnabled(form_)) << "the main window takes input under the browser";
    EXPECT_TRUE(dialogs::showsText(browser, "Static", "Выбор директории"));
    EXPECT_EQ(dialogs::descendant(browser, "Edit"), nullptr) << "the browser has a field for typing a name";
    EXPECT_FALSE(GetWindowLongA(browser, GWL_STYLE) & WS_THICKFRAME) << "the browser can be resized";

    HWND tree = treeOf(browser);
    ASSERT_NE(tree, nullptr) << "the browser has no folder tree";
    const std::vector<HTREEITEM> roots = dialogs::rootItems(tree);
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(dialogs::itemText(tree, roots[0]), dialogs::displayNameOfSpecialFolder(CSIDL_DESKTOP));
    const HTREEITEM selected = dialogs::selectedItem(tree);
    // No selection at all passes too. The message is built only on failure, when `selected` cannot
    // be null.
    EXPECT_TRUE(selected == nullptr || selected == roots[0]) << "the browser opens at \"" << dialogs::itemText(tree, selected) << "\"";

    // Folders only: the source image beside the folder is not listed.
    HTREEITEM scratch = dialogs::folderItem(tree, dir_.path().string());
    ASSERT_NE(scratch, nullptr) << "the scratch folder is not in the tree";
    std::vector<std::string> listed;
    for (HTREEITEM child : dialogs::childItems(tree, scratch))
        listed.push_back(dialogs::itemText(tree, child));
    EXPECT_EQ(listed, std::vector<std::string>{"a folder"});

    ASSERT_TRUE(dialogs::cancelAndWait(browser));
    EXPECT_TRUE(mainWindowUsableAgain());
    EXPECT_TRUE(confirmInputHandled(Control::Edit1));
    EXPECT_EQ(text(Control::Edit2), dir_.folderText());
}

TEST_F(FolderBrowser, CancelLeavesTheFolderFieldAsItWas)
{
    const std::string typed = "C:\\typed by hand";
    // Each row gives a name, the step that brings the field to its starting state, and the text
    // that must still stand there after the cancel.
    expectCancelKeepsField(Control::Edit2, [&] { return openBrowser(); }, {
        {"empty", [] {}, ""},
        {"typed by the user", [&] { setText(Control::Edit2, typed); }, typed},
        {"filled by an earlier pick", [&] { pickFolder(dir_.path().string()); }, dir_.folderText()},
    });
}

TEST_F(FolderBrowser, ConfirmedFolderEndsWithExactlyOneBackslash)
{
    const std::filesystem::path longest = folderOfLength(dir_.path(), longestPath);
    // Catches a scratch folder too long to be extended to the exact length.
    ASSERT_EQ(longest.string().size(), longestPath);
    ASSERT_TRUE(std::filesystem::create_directories(longest));
    struct Case {
        const char* name;
        std::string path;
        std::string expected;
    };
    // The root's text, such as C:\, already ends in its separator and must gain none. The longest
    // path grows from 259 to 260 characters in the field, one more than a MAX_PATH buffer holds
    // beside its null.
    const Case cases[] = {
        {"an ordinary folder", dir_.path().string(), dir_.path().string() + "\\"},
        {"the root of a drive", dir_.path().root_path().string(), dir_.path().root_path().string()},
        {"a path of the most characters the browser gives", longest.string(), longest.string() + "\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Differs from the expected texts, so the wait below cannot succeed on what stood there
        // before the pick.
        setText(Control::Edit2, "C:\\typed before");
        pickFolder(c.path);
        EXPECT_TRUE(waitForText(Control::Edit2, c.expected));
    }
}

// The pick yields the very text the field holds, so comparing texts cannot show whether it was
// written again; the trace left by typing can.
TEST_F(FolderBrowser, PickingTheFolderTheFieldNamesLeavesTheFieldUntouched)
{
    ASSERT_TRUE(dialogs::typeEnding(control(Control::Edit2), dir_.folderText()));
    pickFolder(dir_.path().string());
    // A fatal failure inside pickFolder leaves only that helper, so the test must stop itself.
    ASSERT_FALSE(HasFatalFailure());
    // With no change of text to wait for, waiting for the expected text would prove nothing; this
    // step comes before the reads instead.
    ASSERT_TRUE(confirmInputHandled(Control::Edit2));
    EXPECT_EQ(text(Control::Edit2), dir_.folderText());
    EXPECT_TRUE(dialogs::changedByTyping(control(Control::Edit2))) << "the field was set again";
}

TEST_F(FolderBrowser, ItemWithoutAFileSystemPathLeavesTheFieldAsItWas)
{
    ASSERT_FALSE(dialogs::specialFolderHasPath(CSIDL_DRIVES)) << "the computer item has a path here; the test needs an item without one";
    const std::string typed = "C:\\typed by hand";
    setText(Control::Edit2, typed);
    // The focus goes to a field other than the one being checked, and the confirmation after the
    // browser closes uses that same field.
    clickOn(Control::Edit3);
    ASSERT_TRUE(waitForFocus(Control::Edit3));
    confirmItem(computerItem);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(mainWindowUsableAgain());
    ASSERT_TRUE(confirmInputHandled(Control::Edit3));
    EXPECT_EQ(text(Control::Edit2), typed);
}

TEST_F(FolderBrowser, CutWritesItsPiecesIntoThePickedFolder)
{
    ASSERT_EQ(gui::displayDepth(), 32) << "the expected pieces are those of a 32-bit display";
    pickFolder(dir_.path().string());
    ASSERT_TRUE(waitForText(Control::Edit2, dir_.folderText()));
    // The other fields are set one by one because fill() takes a folder as well and would replace
    // the picked text.
    const CutInputs inputs = validInputs();
    setText(Control::Edit1, inputs.inputFile);
    setText(Control::Edit3, inputs.prefix);
    setText(Control::Edit4, inputs.pieceWidth);
    setText(Control::Edit5, inputs.pieceHeight);
    clickOn(Control::Button1);
    expectPiecesOfTheSource(32, Control::Button1);
    // Read once the pieces have been checked, when the cut is past the point where it would add a
    // separator.
    EXPECT_EQ(text(Control::Edit2), dir_.folderText()) << "the cut added a second backslash";
}

}  // namespace
