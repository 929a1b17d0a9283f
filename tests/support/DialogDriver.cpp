/*
 * Finds the dialogs of another process, posts or sends messages to their controls and polls until
 * the effect shows. A message that works through a pointer takes one path: the record is written
 * into a RemoteMemory, its remote address is sent, and the answer is read back from there. Tree
 * walks are chains of item handles, and folderItem descends them by comparing displayed names.
 * Failures come back as null, false or empty, not as exceptions.
 */
#include "DialogDriver.h"

#include <commdlg.h>
#include <shlobj.h>

#include <memory>

namespace dialogs {

namespace {

constexpr UINT messageTimeoutMs = 5000;
constexpr gui::Milliseconds closeTimeout{10000};
constexpr gui::Milliseconds treeTimeout{5000};
// Room for one path or item text in a remote buffer, behind the record that points at it.
constexpr std::size_t textOffset = 256;
constexpr std::size_t textCapacity = MAX_PATH;
constexpr std::size_t remoteSize = textOffset + textCapacity;
constexpr int fileNameComboId = 0x47C;

// The shell allocates item lists with the COM task allocator, so they must go back through
// CoTaskMemFree rather than delete.
struct ItemListFree {
    void operator()(ITEMIDLIST* list) const { CoTaskMemFree(list); }
};
using ItemList = std::unique_ptr<ITEMIDLIST, ItemListFree>;

ItemList specialFolder(int csidl)
{
    ITEMIDLIST* list = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &list)))
        return nullptr;
    return ItemList(list);
}

// Posted, as a click on the button would come: a sent command would wait for the dialog.
void press(HWND dialog, int command)
{
    // The last parameter carries the button's handle, as in the notification a real button sends
    // to its parent.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, command)));
}

bool pressAndWait(HWND dialog, int command)
{
    press(dialog, command);
    // False means that the dialog was still there after closeTimeout.
    return boxreader::waitUntilClosed(dialog, closeTimeout);
}

// Visits a window before its own children. The visitor cannot stop the walk, so callers that want
// the first match must ignore later ones themselves.
template <class Visit>
void forEachDescendant(HWND parent, const Visit& visit)
{
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        visit(child);
        forEachDescendant(child, visit);
    }
}

// Items are plain handles passed by value, so no remote buffer is needed. A timed-out send gives
// null too, which ends a walk just as the last item does.
HTREEITEM nextItem(HWND tree, HTREEITEM item, UINT relation)
{
    return reinterpret_cast<HTREEITEM>(sendTo(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

std::vector<HTREEITEM> siblingsFrom(HWND tree, HTREEITEM first)
{
    std::vector<HTREEITEM> items;
    for (HTREEITEM item = first; item; item = nextItem(tree, item, TVGN_NEXT))
        items.push_back(item);
    return items;
}

}  // namespace

RemoteMemory::RemoteMemory(HWND windowOfProcess, std::size_t size)
{
    // The id stays 0 for a window that no longer exists; opening the process then fails, address_
    // stays null and valid() reports it.
    DWORD processId = 0;
    GetWindowThreadProcessId(windowOfProcess, &processId);
    process_ = gui::OwnedHandle(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId));
    if (process_.get())
        address_ = VirtualAllocEx(process_.get(), nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

RemoteMemory::~RemoteMemory()
{
    // The body runs before process_ is destroyed, so the handle is still open here. MEM_RELEASE
    // demands a size of 0 and frees the whole block.
    if (address_)
        VirtualFreeEx(process_.get(), address_, 0, MEM_RELEASE);
}

bool RemoteMemory::write(const void* data, std::size_t size, std::size_t offset) const
{
    return valid() && WriteProcessMemory(process_.get(), reinterpret_cast<void*>(at(offset)), data, size, nullptr);
}

bool RemoteMemory::read(void* data, std::size_t size, std::size_t offset) const
{
    return valid() && ReadProcessMemory(process_.get(), reinterpret_cast<const void*>(at(offset)), data, size, nullptr);
}

std::string RemoteMemory::readText(std::size_t offset, std::size_t capacity) const
{
    // The read fails as a whole if part of the range is unreadable, so offset plus capacity must
    // stay within the block. Text without a terminator keeps its full capacity.
    std::string text(capacity, '\0');
    if (!read(&text[0], capacity, offset))
        return {};
    const std::size_t end = text.find('\0');
    if (end != std::string::npos)
        text.resize(end);
    return text;
}

LRESULT sendTo(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A timeout yields 0, which callers cannot tell from a real answer of 0; they treat both as
    // "none" or "failed".
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(window, message, wParam, lParam, SMTO_ABORTIFHUNG, messageTimeoutMs, &result))
        return 0;
    return LRESULT(result);
}

HWND waitForDialogOwnedBy(DWORD processId, HWND owner, gui::Milliseconds timeout)
{
    // Polled because the dialog appears some time after the click. The owner check passes over
    // other dialogs of the process; if several match, the last one listed is returned.
    HWND found = nullptr;
    gui::waitUntil([&] {
        for (HWND dialog : boxreader::visibleDialogs(boxreader::ofProcess(processId)))
            if (GetWindow(dialog, GW_OWNER) == owner)
                found = dialog;
        return found != nullptr;
    }, timeout);
    return found;
}

HWND clickForDialog(POINT screen, DWORD processId, HWND owner)
{
    gui::click(screen);
    return waitForDialogOwnedBy(processId, owner);
}

bool confirmAndWait(HWND dialog)
{
    return pressAndWait(dialog, IDOK);
}

bool cancelAndWait(HWND dialog)
{
    return pressAndWait(dialog, IDCANCEL);
}

void closeLeftOverDialogs(DWORD processId)
{
    // Works from one list taken at the start. A dialog that stays open costs closeTimeout but does
    // not keep the rest from being cancelled.
    for (HWND dialog : boxreader::visibleDialogs(boxreader::ofProcess(processId)))
        cancelAndWait(dialog);
}

HWND descendant(HWND parent, const std::string& windowClass)
{
    HWND found = nullptr;
    forEachDescendant(parent, [&](HWND window) {
        if (!found && gui::className(window) == windowClass)
            found = window;
    });
    return found;
}

bool showsText(HWND parent, const std::string& windowClass, const std::string& text)
{
    bool shown = false;
    forEachDescendant(parent, [&](HWND window) {
        if (!shown && IsWindowVisible(window) && gui::className(window) == windowClass && gui::windowText(window) == text)
            shown = true;
    });
    return shown;
}

bool typeEnding(HWND edit, const std::string& text)
{
    // Empty text has no last character to type.
    if (text.empty())
        return false;
    // For "abc" this sets "ab", and the "c" comes from the keyboard.
    gui::setWindowText(edit, text.substr(0, text.size() - 1));
    gui::click(gui::centre(gui::windowRect(edit)));
    // Keystrokes go to whatever has the focus, so nothing is typed until the click has moved it to
    // the edit.
    if (!gui::waitUntil([&] { return gui::threadFocus(edit).focus == edit; }))
        return false;
    // The click leaves the caret where it landed, possibly in the middle of the text.
    gui::pressKey(VK_END);
    gui::typeText(text.substr(text.size() - 1));
    // Injected keys are handled later by the other process, so the result is polled.
    return gui::waitUntil([&] { return gui::windowText(edit) == text; });
}

bool changedByTyping(HWND edit)
{
    return sendTo(edit, EM_GETMODIFY, 0, 0) != 0;
}

HWND fileNameBox(HWND dialog)
{
    // GetDlgItem looks at direct children alone, while the edit is nested inside the combo, hence
    // the two steps.
    HWND combo = GetDlgItem(dialog, fileNameComboId);
    return combo ? descendant(combo, "Edit") : nullptr;
}

std::string folderShown(HWND dialog)
{
    RemoteMemory buffer(dialog, textCapacity);
    // Covers both the negative value the dialog gives on failure and the 0 of a timed-out send.
    if (sendTo(dialog, CDM_GETFOLDERPATH, textCapacity, buffer.at()) <= 0)
        return {};
    return buffer.readText(0, textCapacity);
}

std::vector<std::string> listedNames(HWND dialog)
{
    std::vector<std::string> names;
    HWND list = descendant(dialog, "SysListView32");
    RemoteMemory buffer(dialog, remoteSize);
    if (!list || !buffer.valid())
        return names;
    const int count = int(sendTo(list, LVM_GETITEMCOUNT, 0, 0));
    for (int index = 0; index < count; ++index) {
        LVITEMA item{};  // the first column: the name
        // This must be an address in the dialog's process, not in this one. The record is copied
        // byte for byte, so both processes need the same pointer size.
        item.pszText = reinterpret_cast<char*>(buffer.at(textOffset));
        item.cchTextMax = int(textCapacity);
        // Written again for every item, so that each request starts with the same text pointer and
        // capacity.
        buffer.write(&item, sizeof item);
        sendTo(list, LVM_GETITEMTEXTA, WPARAM(index), buffer.at());
        names.push_back(buffer.readText(textOffset, textCapacity));
    }
    return names;
}

void enterFileName(HWND dialog, const std::string& text)
{
    gui::setWindowText(fileNameBox(dialog), text);
    // Does not wait for the dialog to close, since it stays open when the text names a folder.
    press(dialog, IDOK);
}

std::vector<HTREEITEM> rootItems(HWND tree)
{
    return siblingsFrom(tree, nextItem(tree, nullptr, TVGN_ROOT));
}

HTREEITEM selectedItem(HWND tree)
{
    return nextItem(tree, nullptr, TVGN_CARET);
}

std::string itemText(HWND tree, HTREEITEM item)
{
    // One block serves both directions: the request lies at offset 0 and the tree writes the text
    // at textOffset, 256 bytes in.
    RemoteMemory buffer(tree, remoteSize);
    TVITEMA request{};
    request.mask = TVIF_HANDLE | TVIF_TEXT;
    request.hItem = item;
    request.pszText = reinterpret_cast<char*>(buffer.at(textOffset));
    request.cchTextMax = int(textCapacity);
    if (!buffer.write(&request, sizeof request) || !sendTo(tree, TVM_GETITEMA, 0, buffer.at()))
        return {};
    return buffer.readText(textOffset, textCapacity);
}

std::vector<HTREEITEM> childItems(HWND tree, HTREEITEM item)
{
    // The result is ignored: the item may already be expanded or have no children, and the query
    // below answers either way.
    sendTo(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
    return siblingsFrom(tree, nextItem(tree, item, TVGN_CHILD));
}

HTREEITEM childNamed(HWND tree, HTREEITEM parent, const std::string& text)
{
    HTREEITEM found = nullptr;
    // The browser fills an item's children when it is expanded.
    gui::waitUntil([&] {
        // Each poll expands and lists again, because children may arrive late. A name that does
        // not exist therefore costs the whole treeTimeout.
        for (HTREEITEM child : childItems(tree, parent))
            if (itemText(tree, child) == text)
                found = child;
        return found != nullptr;
    }, treeTimeout);
    return found;
}

bool selectItem(HWND tree, HTREEITEM item)
{
    // The caret is read back because a tree's owner can refuse a selection change.
    return sendTo(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item)) != 0 && selectedItem(tree) == item;
}

HTREEITEM folderItem(HWND tree, const std::string& path)
{
    const std::vector<HTREEITEM> roots = rootItems(tree);
    // Needs a single root and a drive path with its backslash: "C:\" passes, while "C:" and
    // "\\server\share" give null.
    if (roots.size() != 1 || path.size() < 3 || path.compare(1, 2, ":\\") != 0)
        return nullptr;
    HTREEITEM computer = childNamed(tree, roots[0], displayNameOfSpecialFolder(CSIDL_DRIVES));
    std::string reached = path.substr(0, 3);
    HTREEITEM item = computer ? childNamed(tree, computer, displayNameOfPath(reached)) : nullptr;
    // For "C:\a\b" the passes look up "C:\a" (start 3, end 4) and "C:\a\b" (start 5, end 6); start
    // 7 then ends the loop. A missing level makes item null and stops the descent.
    for (std::size_t start = 3; item && start < path.size();) {
        std::size_t end = path.find('\\', start);
        if (end == std::string::npos)
            end = path.size();
        // An empty part, from a doubled backslash, is skipped.
        if (end > start) {
            reached = path.substr(0, end);
            // The tree shows display names, which can differ from the names in the path, so the
            // shell is asked for each level.
            item = childNamed(tree, item, displayNameOfPath(reached));
        }
        start = end + 1;
    }
    return item;
}

std::string displayNameOfPath(const std::string& path)
{
    SHFILEINFOA info{};
    // Without a flag to go by attributes alone, the shell looks at the real item, so a path that
    // does not exist gives an empty name.
    if (!SHGetFileInfoA(path.c_str(), 0, &info, sizeof info, SHGFI_DISPLAYNAME))
        return {};
    return info.szDisplayName;
}

std::string displayNameOfSpecialFolder(int csidl)
{
    ItemList list = specialFolder(csidl);
    SHFILEINFOA info{};
    // SHGFI_PIDL makes the first argument an item list instead of a path, hence the cast.
    if (!list || !SHGetFileInfoA(reinterpret_cast<const char*>(list.get()), 0, &info, sizeof info, SHGFI_PIDL | SHGFI_DISPLAYNAME))
        return {};
    return info.szDisplayName;
}

bool specialFolderHasPath(int csidl)
{
    ItemList list = specialFolder(csidl);
    char path[MAX_PATH] = "";
    // Virtual folders have an item list but no file system path, so the conversion itself is the
    // test and the path is dropped.
    return list && SHGetPathFromIDListA(list.get(), path);
}

}  // namespace dialogs
