/*
 * Connects window messages to MessageHandler objects by two routes. Windows of our own classes
 * keep the handler's address in their user data, while windows of system classes get it as the
 * reference data of a subclass. Both routes go through dispatch, and both let go of the handler
 * only after it has had WM_NCDESTROY.
 */
#include "toolkit/WindowProcedure.h"

#include <commctrl.h>

#include "toolkit/Application.h"

namespace {

// Windows identifies a subclass by procedure and id together, so attaching and removing must use
// the same pair.
constexpr UINT_PTR subclassId = 1;

// The one place where a window message meets the event guard; a failed message answers 0.
LRESULT dispatch(MessageHandler& handler, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    guarded([&] { result = handler.handleMessage(window, message, wParam, lParam); });
    return result;
}

MessageHandler* boundHandler(HWND window)
{
    return reinterpret_cast<MessageHandler*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
}

LRESULT CALLBACK subclassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                   DWORD_PTR data)
{
    const LRESULT result = dispatch(*reinterpret_cast<MessageHandler*>(data), window, message, wParam, lParam);
    // Removed after the dispatch, since the handler may still call DefSubclassProc for this very
    // message.
    if (message == WM_NCDESTROY)
        ::RemoveWindowSubclass(window, subclassProcedure, subclassId);
    return result;
}

}  // namespace

LRESULT CALLBACK ownWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Binding comes before the lookup below, so the handler already receives WM_NCCREATE itself.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    // Messages before WM_NCCREATE (WM_GETMINMAXINFO) and after WM_NCDESTROY have no handler.
    MessageHandler* handler = boundHandler(window);
    if (!handler)
        return ::DefWindowProcA(window, message, wParam, lParam);
    const LRESULT result = dispatch(*handler, window, message, wParam, lParam);
    if (message == WM_NCDESTROY)
        ::SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    return result;
}

void subclassWindow(HWND window, MessageHandler& handler)
{
    ::SetWindowSubclass(window, subclassProcedure, subclassId, reinterpret_cast<DWORD_PTR>(&handler));
}
