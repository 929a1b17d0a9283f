#pragma once

// Finds and reads a message box as a user sees it, from another thread or process: a
// "#32770" dialog with its owner, caption, text (the static of id 0xFFFF), buttons and
// icon, all texts as the system's 8-bit code page bytes. Win32 only.

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace boxreader {

struct Button {
    int id;
    std::string text;
};

struct MessageBoxContents {
    std::string windowClass;  // "#32770" for a box
    HWND owner = nullptr;
    std::string caption;
    std::string text;
    std::vector<Button> buttons;  // the visible push buttons, in z-order
    HICON icon = nullptr;         // what the icon static holds; null when there is none
};

inline std::string className(HWND window)
{
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

// WM_GETTEXT with a timeout, since GetWindowText gives only a creation caption across
// processes and a hung target must not hang the test.
inline std::string windowText(HWND window)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length))
        return {};
    std::string text(length + 1, '\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]),
                             SMTO_ABORTIFHUNG, 2000, &copied))
        return {};
    text.resize(std::min<std::size_t>(copied, length));
    return text;
}

// Which windows a search takes, by their thread and process.
using WindowFilter = std::function<bool(DWORD thread, DWORD process)>;

struct DialogSearch {
    WindowFilter accept;
    std::vector<HWND> found;
};

inline BOOL CALLBACK collectVisibleDialog(HWND window, LPARAM data)
{
    auto& search = *reinterpret_cast<DialogSearch*>(data);
    DWORD process = 0;
    const DWORD thread = GetWindowThreadProcessId(window, &process);
    if (IsWindowVisible(window) && className(window) == "#32770" && search.accept(thread, process))
        search.found.push_back(window);
    return TRUE;
}

// The visible top-level "#32770" windows that the filter takes.
inline std::vector<HWND> visibleDialogs(WindowFilter accept)
{
    DialogSearch search{std::move(accept), {}};
    EnumWindows(collectVisibleDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

inline WindowFilter ofThread(DWORD threadId)
{
    return [threadId](DWORD thread, DWORD) { return thread == threadId; };
}

inline WindowFilter ofProcess(DWORD processId)
{
    return [processId](DWORD, DWORD process) { return process == processId; };
}

// Waits for a box that the filter takes and that is not among `known`; null on timeout.
inline HWND waitForNewBox(const WindowFilter& accept, const std::vector<HWND>& known,
                          std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    do {
        for (HWND box : visibleDialogs(accept)) {
            if (std::find(known.begin(), known.end(), box) == known.end())
                return box;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < end);
    return nullptr;
}

inline HWND waitForBoxOfThread(DWORD threadId, const std::vector<HWND>& known = {},
                               std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    return waitForNewBox(ofThread(threadId), known, timeout);
}

inline HWND waitForBoxOfProcess(DWORD processId, const std::vector<HWND>& known = {},
                                std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    return waitForNewBox(ofProcess(processId), known, timeout);
}

inline MessageBoxContents readMessageBox(HWND box)
{
    MessageBoxContents contents;
    contents.windowClass = className(box);
    contents.owner = GetWindow(box, GW_OWNER);
    contents.caption = windowText(box);
    if (HWND text = GetDlgItem(box, 0xFFFF))
        contents.text = windowText(text);
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const LONG style = GetWindowLongA(child, GWL_STYLE);
        const std::string kind = className(child);
        if (kind == "Button" && IsWindowVisible(child)) {
            const LONG type = style & BS_TYPEMASK;
            if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON)
                contents.buttons.push_back({GetDlgCtrlID(child), windowText(child)});
        } else if (kind == "Static" && (style & SS_TYPEMASK) == SS_ICON) {
            DWORD_PTR icon = 0;
            SendMessageTimeoutA(child, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, 2000, &icon);
            contents.icon = reinterpret_cast<HICON>(icon);
        }
    }
    return contents;
}

// Presses OK the way a click does; posted, since a sent BM_CLICK can take seconds.
inline void pressOk(HWND box)
{
    PostMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
}

// Waits until the box is gone; false on timeout.
inline bool waitUntilClosed(HWND box, std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (IsWindow(box) && IsWindowVisible(box)) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace boxreader
