// The input-file picker: the "..." button of the input-file field and the open-file dialog
// it runs, driven through the real dialog as a user drives it.

#include <algorithm>
#include <filesystem>
#include <functional>

#include "PieceFiles.h"
#include "PickerTest.h"

namespace {

constexpr int filterComboId = 0x470;
constexpr int readOnlyBoxId = 0x410;
constexpr int helpButtonId = 0x40E;

class OpenDialog : public PickerTest {
protected:
    std::string folder() const { return dir_.path().string(); }

    // The path the dialog offers when it opens: its folder with the name box's text.
    // Joining keeps a full path in the box whole.
    std::string offeredPath(HWND dialog) const
    {
        return (std::filesystem::path(dialogs::folderShown(dialog)) / gui::windowText(dialogs::fileNameBox(dialog))).string();
    }
};

TEST_F(OpenDialog, CancelLeavesTheInputFieldAsItWas)
{
    const std::string typed = "C:\\typed by hand.bmp";
    expectCancelKeepsField(Control::Edit1, [&] { return openDialog(); }, {
        {"empty", [] {}, ""},
        {"typed by the user", [&] { setText(Control::Edit1, typed); }, typed},
        {"filled by an earlier pick", [&] { pick(sourcePath_); }, sourcePath_},
    });
}

// A name typed alone in the dialog's folder comes back as the full path, and it replaces
// all that the field held.
TEST_F(OpenDialog, ConfirmingReplacesTheWholeFieldWithTheFullPath)
{
    setText(Control::Edit1, "C:\\some other picture.bmp");
    pickIn(folder(), "source.bmp");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(waitForText(Control::Edit1, sourcePath_));
}

TEST_F(OpenDialog, PickingThePathTheFieldHoldsLeavesTheFieldUntouched)
{
    ASSERT_TRUE(dialogs::typeEnding(control(Control::Edit1), sourcePath_));
    pick(sourcePath_);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(confirmInputHandled(Control::Edit1));
    EXPECT_TRUE(dialogs::changedByTyping(control(Control::Edit1))) << "the field was set again";
}

// The dialog neither requires the file nor completes its name.
TEST_F(OpenDialog, TypedNameComesBackAsTypedWhetherOrNotTheFileExists)
{
    // A "picture.bmp" beside a typed "picture" would be found by a dialog that added the
    // filter's extension.
    writeFile(dir_.file("picture.bmp"), sourceBmp());
    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        {"an existing file", sourcePath_},
        {"a name without an extension", dir_.file("picture")},
        {"a file that does not exist", dir_.file("missing.bmp")},
        {"a file in a folder that does not exist", dir_.file("no such folder\\missing.bmp")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pick(c.path);
    }
}

TEST_F(OpenDialog, FirstRunOffersNoNameAndLaterRunsOfferTheLastConfirmedPath)
{
    HWND dialog = openDialog();
    ASSERT_NE(dialog, nullptr) << "no open dialog";
    EXPECT_EQ(gui::windowText(dialogs::fileNameBox(dialog)), "");
    ASSERT_TRUE(confirmName(dialog, sourcePath_));
    ASSERT_TRUE(waitForText(Control::Edit1, sourcePath_));

    // The offer comes from the dialog's own memory, not from the field, and a cancelled
    // run keeps it.
    setText(Control::Edit1, dir_.file("edited by hand.bmp"));
    for (const char* run : {"after a confirmed run", "after a cancelled run"}) {
        SCOPED_TRACE(run);
        dialog = openDialog();
        ASSERT_NE(dialog, nullptr) << "no open dialog";
        EXPECT_EQ(offeredPath(dialog), sourcePath_);
        ASSERT_TRUE(dialogs::cancelAndWait(dialog));
    }
    EXPECT_EQ(text(Control::Edit1), dir_.file("edited by hand.bmp"));
}

TEST_F(OpenDialog, ListsFoldersAndOnlyBmpFiles)
{
    writeFile(dir_.file("notes.txt"), {'n', 'o', 't', 'e'});
    writeFile(dir_.file("source.bmp.txt"), sourceBmp());
    std::filesystem::create_directory(dir_.path() / "a folder");
    HWND dialog = openDialog();
    ASSERT_NE(dialog, nullptr) << "no open dialog";
    ASSERT_TRUE(openFolder(dialog, folder()));
    std::vector<std::string> listed;
    gui::waitUntil([&] {
        listed = dialogs::listedNames(dialog);
        return std::find(listed.begin(), listed.end(), "source.bmp") != listed.end();
    });
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"a folder", "source.bmp"}));
}

TEST_F(OpenDialog, OffersOneFilterTakesOneFileHasNoReadOnlyBoxAndCanBeResized)
{
    HWND dialog = openDialog();
    ASSERT_NE(dialog, nullptr) << "no open dialog";
    HWND filter = GetDlgItem(dialog, filterComboId);
    ASSERT_NE(filter, nullptr) << "no file-type list";
    EXPECT_EQ(dialogs::sendTo(filter, CB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(dialogs::sendTo(filter, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(gui::windowText(filter), "BMP (*.bmp)");

    HWND files = dialogs::descendant(dialog, "SysListView32");
    ASSERT_NE(files, nullptr) << "no file list";
    EXPECT_TRUE(GetWindowLongA(files, GWL_STYLE) & LVS_SINGLESEL) << "more than one file can be chosen";

    HWND readOnly = GetDlgItem(dialog, readOnlyBoxId);
    EXPECT_FALSE(readOnly && IsWindowVisible(readOnly)) << "the dialog shows a read-only box";
    HWND help = GetDlgItem(dialog, helpButtonId);
    EXPECT_FALSE(help && IsWindowVisible(help)) << "the dialog shows a help button";
    EXPECT_TRUE(GetWindowLongA(dialog, GWL_STYLE) & WS_THICKFRAME) << "the dialog cannot be resized";
}

TEST_F(OpenDialog, StandsCentredAcrossTheMonitorWithAThirdOfTheFreeHeightAbove)
{
    HWND dialog = openDialog();
    ASSERT_NE(dialog, nullptr) << "no open dialog";
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoA(MonitorFromWindow(form_, MONITOR_DEFAULTTONEAREST), &monitor));
    const RECT& area = monitor.rcMonitor;
    const RECT shown = gui::windowRect(dialog);
    EXPECT_EQ(shown.left, area.left + (gui::width(area) - gui::width(shown)) / 2);
    EXPECT_EQ(shown.top, area.top + (gui::height(area) - gui::height(shown)) / 3);
}

// However the dialog ends, the main window is usable again and has its focus back.
TEST_F(OpenDialog, MainWindowTakesNoInputWhileTheDialogIsUpAndIsActiveAgainAfter)
{
    struct Case {
        const char* name;
        std::function<bool(HWND dialog)> close;
    };
    const Case cases[] = {
        {"cancelled", [](HWND dialog) { return dialogs::cancelAndWait(dialog); }},
        {"confirmed", [this](HWND dialog) { return bool(confirmName(dialog, sourcePath_)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clickOn(Control::Edit1);
        ASSERT_TRUE(waitForFocus(Control::Edit1));
        HWND dialog = openDialog();
        ASSERT_NE(dialog, nullptr) << "no open dialog";
        EXPECT_EQ(GetWindow(dialog, GW_OWNER), application_);
        EXPECT_FALSE(IsWindowEnabled(form_)) << "the main window takes input under the dialog";
        // A click into another field, beside the dialog, must not move the focus.
        const POINT elsewhere = gui::centre(gui::windowRect(control(Control::Edit3)));
        const RECT underDialog = gui::windowRect(dialog);
        ASSERT_FALSE(PtInRect(&underDialog, elsewhere)) << "the dialog covers the field to click";
        gui::click(elsewhere);
        // Input is handled in order: once a key typed after the click has reached the
        // dialog's name box, the click has been handled too, while the dialog was up.
        gui::typeText("a");
        ASSERT_TRUE(gui::waitUntil([&] { return gui::windowText(dialogs::fileNameBox(dialog)) == "a"; }))
            << "the dialog's name box did not take a key";
        ASSERT_TRUE(c.close(dialog));
        EXPECT_TRUE(gui::waitUntil([&] { return IsWindowEnabled(form_) && gui::threadFocus(form_).active == form_; }))
            << "the main window is not enabled and active again";
        EXPECT_TRUE(confirmInputHandled(Control::Edit1));
    }
}

}  // namespace
