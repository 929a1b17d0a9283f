/*
 * Makes a child window of a system class on first demand, routes its messages back to the control
 * and forgets the handle when the window dies. The derived class supplies the window class, may
 * narrow the place, and finishes the setup once handle, subclass and font are in place. Messages
 * pass from handleMessage to the virtual windowProc, which picks out focus and destruction and
 * leaves the rest to the system class through defaultProc.
 */
#include "toolkit/WinControl.h"

#include <commctrl.h>

#include "toolkit/Form.h"
#include "toolkit/Layout.h"
#include "toolkit/SystemError.h"

namespace {

// The common controls' classes, the up-down's and (from version 6) the standard ones.
void registerCommonControls()
{
    // The initialiser of a local static runs once, so only the first window made pays for the
    // registration.
    static const bool registered = [] {
        INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES};
        return ::InitCommonControlsEx(&classes) != FALSE;
    }();
    (void)registered;
}

}  // namespace

TWinControl::TWinControl(TForm& parent) : TControl(parent), id_(parent.newControlId()) {}

TWinControl::~TWinControl()
{
    // Normally gone with the form's window already.
    if (handle_)
        ::DestroyWindow(handle_);
}

HWND TWinControl::handle()
{
    createHandle();
    return handle_;
}

void TWinControl::createHandle()
{
    if (handle_)
        return;
    registerCommonControls();
    const WindowClass wanted = windowClass();
    const RECT place = windowRect();
    // For a child window the menu argument carries the control's id, hence the cast of id_ to
    // HMENU.
    const HWND window = ::CreateWindowExA(wanted.exStyle, wanted.name, wanted.text.c_str(), wanted.style | WS_CHILD,
                                          place.left, place.top, place.right - place.left, place.bottom - place.top,
                                          parent_.handle(), reinterpret_cast<HMENU>(INT_PTR(id_)),
                                          ::GetModuleHandleA(nullptr), nullptr);
    if (!window)
        raiseLastSystemError();
    // Stored before the subclassing, because from then on messages reach windowProc, and
    // defaultProc and send both work on handle_.
    handle_ = window;
    subclassWindow(window, *this);
    send(WM_SETFONT, reinterpret_cast<WPARAM>(parent_.font().handle()), FALSE);
    setUpWindow();
}

bool TWinControl::canFocus() const
{
    return tabStop_ && handle_ && ::IsWindowVisible(handle_) && ::IsWindowEnabled(handle_);
}

bool TWinControl::setProperty(const LayoutProperty& property, LayoutBinding& binding)
{
    if (property.name == "TabOrder")
        tabOrder_ = property.asNumber();
    else if (property.name == "TabStop")
        tabStop_ = property.asBoolean();
    else
        return TControl::setProperty(property, binding);
    return true;
}

// The window argument goes unused: the subclass is attached only after handle_ is set, so handle_
// already names the same window.
LRESULT TWinControl::handleMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam)
{
    return windowProc(message, wParam, lParam);
}

LRESULT TWinControl::windowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETFOCUS:
        return onSetFocus(message, wParam, lParam);
    case WM_NCDESTROY:
        return onNcDestroy(message, wParam, lParam);
    }
    return defaultProc(message, wParam, lParam);
}

LRESULT TWinControl::onSetFocus(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The system class takes the focus in first; the form is told afterwards.
    const LRESULT result = defaultProc(message, wParam, lParam);
    parent_.controlFocused(*this);
    return result;
}

LRESULT TWinControl::onNcDestroy(UINT message, WPARAM wParam, LPARAM lParam)
{
    // defaultProc still needs handle_, so it is cleared only after this last message has been
    // passed on. A null handle_ also keeps the destructor from destroying the window twice.
    const LRESULT result = defaultProc(message, wParam, lParam);
    handle_ = nullptr;
    return result;
}

LRESULT TWinControl::defaultProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefSubclassProc(handle_, message, wParam, lParam);
}

LRESULT TWinControl::send(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessageA(handle_, message, wParam, lParam);
}
