/*
 * Gathers the calling thread's windows through a callback that receives the excluded window and
 * the result list as one pair, passed by address in its LPARAM.
 */
#include "toolkit/ThreadWindows.h"

#include <utility>

namespace {

using Search = std::pair<HWND, std::vector<HWND>*>;

BOOL CALLBACK collectVisibleWindow(HWND window, LPARAM context)
{
    auto& search = *reinterpret_cast<Search*>(context);
    if (window == search.first || !::IsWindowVisible(window))
        return TRUE;
    // Nothing may be thrown through the system's enumeration.
    try {
        search.second->push_back(window);
    } catch (...) {
        return FALSE;
    }
    return TRUE;
}

}  // namespace

std::vector<HWND> visibleThreadWindows(HWND except)
{
    std::vector<HWND> windows;
    // May live on the stack: EnumThreadWindows returns only after its last callback.
    Search search{except, &windows};
    ::EnumThreadWindows(::GetCurrentThreadId(), collectVisibleWindow, reinterpret_cast<LPARAM>(&search));
    return windows;
}
