#pragma once

// The fixture of the pickers' tests: the "..." buttons of the input-file and folder
// fields, the dialogs they run, and whole picks through them as a user makes them.

#include <functional>
#include <string>

#include "DialogDriver.h"
#include "SlicerTest.h"

using FindItem = std::function<HTREEITEM(HWND tree)>;

class PickerTest : public SlicerTest {
protected:
    // A failed test leaves no dialog up for the next one.
    void TearDown() override;

    // Clicks the input file's "..." button; the open dialog it runs, owned by the
    // application's window.
    HWND openDialog() const;
    // Types a name or a path into the dialog's name box and confirms it; the dialog has
    // closed once this returns true.
    ::testing::AssertionResult confirmName(HWND dialog, const std::string& name) const;
    // Types a folder's path into the name box, which opens the folder.
    ::testing::AssertionResult openFolder(HWND dialog, const std::string& folder) const;
    // One whole pick of `path`, typed in full.
    void pick(const std::string& path) const;
    // One whole pick of a file by its name alone, in its folder opened first.
    void pickIn(const std::string& folder, const std::string& name) const;

    // Clicks the folder's "..." button; the browser it opens, owned by the main window.
    HWND openBrowser() const;
    static HWND treeOf(HWND browser);
    // One whole pick: opens the browser, selects the item that `find` gives and confirms it.
    void confirmItem(const FindItem& find) const;
    void pickFolder(const std::string& path) const;
};
