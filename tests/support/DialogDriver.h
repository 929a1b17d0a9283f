#pragma once

// Drives the system's open-file dialog and the shell's folder browser of another process
// as a user would, and reads what they show. Messages whose parameters point at a buffer
// get one allocated in the dialog's own process. Every wait is bounded.

#include <windows.h>
#include <commctrl.h>

#include <cstddef>
#include <string>
#include <vector>

#include "GuiDriver.h"

namespace dialogs {

// Memory in the process that owns a window, freed when it goes; for the messages that
// read or write through a pointer, which the system does not carry across processes.
class RemoteMemory {
public:
    RemoteMemory(HWND windowOfProcess, std::size_t size);
    ~RemoteMemory();
    RemoteMemory(const RemoteMemory&) = delete;
    RemoteMemory& operator=(const RemoteMemory&) = delete;

    bool valid() const { return address_ != nullptr; }
    LPARAM at(std::size_t offset = 0) const { return reinterpret_cast<LPARAM>(static_cast<char*>(address_) + offset); }
    bool write(const void* data, std::size_t size, std::size_t offset = 0) const;
    bool read(void* data, std::size_t size, std::size_t offset = 0) const;
    // The zero-terminated 8-bit text at `offset`, at most `capacity` bytes read.
    std::string readText(std::size_t offset, std::size_t capacity) const;

private:
    gui::OwnedHandle process_;
    void* address_ = nullptr;
};

// Sends with a timeout, so that a hung dialog fails the test instead of hanging it.
LRESULT sendTo(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Waits for a visible top-level "#32770" of the process that `owner` owns; null on timeout.
HWND waitForDialogOwnedBy(DWORD processId, HWND owner, gui::Milliseconds timeout = gui::defaultTimeout);
// Clicks at `screen` (a button that opens a dialog) and waits for that dialog.
HWND clickForDialog(POINT screen, DWORD processId, HWND owner);
// Presses OK or Cancel of a dialog (posted, as a click would) and waits until it is gone.
bool confirmAndWait(HWND dialog);
bool cancelAndWait(HWND dialog);
// Cancels every dialog the process still shows, so that a failed test leaves none.
void closeLeftOverDialogs(DWORD processId);

// The first descendant of this class, depth first; null when there is none.
HWND descendant(HWND parent, const std::string& windowClass);
// Whether a visible descendant of this class holds exactly this text.
bool showsText(HWND parent, const std::string& windowClass, const std::string& text);

// Gives an edit of another process `text` the way a user ends it: all but the last
// character set, then the last one typed at its end, so that the edit marks itself as
// changed by the user. Whether it then holds `text`.
bool typeEnding(HWND edit, const std::string& text);
// Whether the user's typing is still the edit's last change: setting its text clears the mark.
bool changedByTyping(HWND edit);

// The open-file dialog.
// The file-name box: the edit inside the combo of id 0x47C.
HWND fileNameBox(HWND dialog);
// The folder whose files the dialog lists.
std::string folderShown(HWND dialog);
// The names its file list shows, folders among them.
std::vector<std::string> listedNames(HWND dialog);
// Puts `text` into the file-name box and presses OK: confirms a file, or opens a folder.
void enterFileName(HWND dialog, const std::string& text);

// The folder browser's tree.
std::vector<HTREEITEM> rootItems(HWND tree);
HTREEITEM selectedItem(HWND tree);
std::string itemText(HWND tree, HTREEITEM item);
// Expands the item and gives its children.
std::vector<HTREEITEM> childItems(HWND tree, HTREEITEM item);
// The child of `parent` with this text; null when there is none.
HTREEITEM childNamed(HWND tree, HTREEITEM parent, const std::string& text);
bool selectItem(HWND tree, HTREEITEM item);
// The item of a folder given by its full path ("C:\a\b" or a drive root "C:\"), reached
// from the desktop through the computer item and the drive, as a user opens it.
HTREEITEM folderItem(HWND tree, const std::string& path);

// Shell names as this process sees them, which the dialogs of the same session share.
std::string displayNameOfPath(const std::string& path);
std::string displayNameOfSpecialFolder(int csidl);
bool specialFolderHasPath(int csidl);

}  // namespace dialogs
