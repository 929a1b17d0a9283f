/*
 * Turns a button position into a screen click, waits for the dialog that the click brings up, and
 * types into it or selects in its tree. The larger steps chain the smaller ones: open the dialog,
 * open a folder if one is given, confirm, and for a fully typed path wait until the field shows
 * it. Steps that return an AssertionResult leave the verdict to their caller, while the void ones
 * assert fatally, so a caller has to check HasFatalFailure before going on.
 */
#include "PickerTest.h"

namespace {

// Client coordinates of the main window as left, top, right, bottom; onScreen converts their
// centre before the click.
constexpr RECT inputFileButton{379, 4, 399, 24};
constexpr RECT folderButton{379, 28, 399, 48};

}  // namespace

void PickerTest::TearDown()
{
    // The program is empty when its start failed, and then there is no process whose dialogs could
    // be closed.
    if (program_)
        dialogs::closeLeftOverDialogs(program_->processId());
}

HWND PickerTest::openDialog() const
{
    return dialogs::clickForDialog(onScreen(gui::centre(inputFileButton)), program_->processId(), application_);
}

::testing::AssertionResult PickerTest::confirmName(HWND dialog, const std::string& name) const
{
    dialogs::enterFileName(dialog, name);
    if (!boxreader::waitUntilClosed(dialog))
        return ::testing::AssertionFailure() << "the dialog did not close on \"" << gui::utf8(name) << "\"";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PickerTest::openFolder(HWND dialog, const std::string& folder) const
{
    dialogs::enterFileName(dialog, folder);
    // The comparison is exact, so `folder` must be spelled as the dialog reports it.
    if (!gui::waitUntil([&] { return dialogs::folderShown(dialog) == folder; }))
        return ::testing::AssertionFailure() << "the dialog shows \"" << gui::utf8(dialogs::folderShown(dialog)) << "\"";
    return ::testing::AssertionSuccess();
}

void PickerTest::pick(const std::string& path) const
{
    HWND dialog = openDialog();
    ASSERT_NE(dialog, nullptr) << "no open dialog";
    ASSERT_TRUE(confirmName(dialog, path));
    ASSERT_TRUE(waitForText(Control::Edit1, path));
}

void PickerTest::pickIn(const std::string& folder, const std::string& name) const
{
    HWND dialog = openDialog();
    ASSERT_NE(dialog, nullptr) << "no open dialog";
    ASSERT_TRUE(openFolder(dialog, folder));
    ASSERT_TRUE(confirmName(dialog, name));
}

HWND PickerTest::openBrowser() const
{
    // Unlike the open dialog, the browser is looked for with the form as its owner.
    return dialogs::clickForDialog(onScreen(gui::centre(folderButton)), program_->processId(), form_);
}

HWND PickerTest::treeOf(HWND browser)
{
    return dialogs::descendant(browser, "SysTreeView32");
}

void PickerTest::confirmItem(const FindItem& find) const
{
    HWND browser = openBrowser();
    ASSERT_NE(browser, nullptr) << "no folder browser";
    HWND tree = treeOf(browser);
    ASSERT_NE(tree, nullptr) << "the browser has no folder tree";
    // The search runs on the live tree, since an HTREEITEM means something only within its own
    // tree window.
    HTREEITEM item = find(tree);
    ASSERT_NE(item, nullptr) << "the item is not in the tree";
    ASSERT_TRUE(dialogs::selectItem(tree, item));
    ASSERT_TRUE(dialogs::confirmAndWait(browser)) << "the browser did not close";
}

void PickerTest::pickFolder(const std::string& path) const
{
    confirmItem([&](HWND tree) { return dialogs::folderItem(tree, path); });
}
