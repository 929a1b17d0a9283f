#include "toolkit/UpDown.h"

#include <commctrl.h>

#include "toolkit/Layout.h"

namespace {

// The window's rectangle in its parent's client coordinates.
RECT placeInParent(HWND window)
{
    RECT place;
    ::GetWindowRect(window, &place);
    ::MapWindowPoints(nullptr, ::GetParent(window), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

}  // namespace

TUpDown::TUpDown(TForm& parent) : TWinControl(parent)
{
    tabStop_ = false;
}

std::int16_t TUpDown::position()
{
    // An empty edit is no number either, but some controls take it over as 0 without
    // flagging it: it keeps the last accepted position without asking.
    if (handle_ && !(associate_ && ::GetWindowTextLengthA(associate_->handle()) == 0))
        position_ = std::int16_t(LOWORD(send(UDM_GETPOS)));  // the high half only flags a refused text
    return position_;
}

void TUpDown::scrolled(int code, int position)
{
    if (code == SB_THUMBPOSITION)
        position_ = std::int16_t(position);
}

bool TUpDown::setProperty(const LayoutProperty& property, LayoutBinding& binding)
{
    const Text& name = property.name;
    if (name == "Associate") {
        associate_ = dynamic_cast<TWinControl*>(&binding.component(property));
        if (!associate_)
            throw ELayoutError(property.line, "Associate takes a control with a window");
    } else if (name == "Min") {
        min_ = std::int16_t(property.asNumber());
    } else if (name == "Max") {
        max_ = std::int16_t(property.asNumber());
    } else if (name == "Position") {
        position_ = std::int16_t(property.asNumber());
    } else if (name == "Increment") {
        increment_ = property.asNumber();
    } else if (name == "Wrap") {
        wrap_ = property.asBoolean();
    } else {
        return TWinControl::setProperty(property, binding);
    }
    return true;
}

TWinControl::WindowClass TUpDown::windowClass() const
{
    // Thousands separators stay on (no UDS_NOTHOUSANDS); no tab stop.
    DWORD style = WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS;
    if (wrap_)
        style |= UDS_WRAP;
    return WindowClass{UPDOWN_CLASSA, style, 0, Text()};
}

void TUpDown::setUpWindow()
{
    if (associate_)
        attachAssociate();
    // Back to the designed place and width: attaching aligned the arrows to the edit's
    // window, which lies inside the edit's frame.
    ::SetWindowPos(handle_, nullptr, left_, top_, width_, height_, SWP_NOZORDER | SWP_NOACTIVATE);
    send(UDM_SETRANGE, 0, MAKELPARAM(max_, min_));
    send(UDM_SETPOS, 0, MAKELPARAM(position_, 0));
    // One step per press however long an arrow is held: a table of one entry.
    UDACCEL acceleration{};
    send(UDM_GETACCEL, 1, reinterpret_cast<LPARAM>(&acceleration));
    acceleration.nInc = UINT(increment_);
    send(UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&acceleration));
}

// Attaching narrows the edit by the arrows' width. Widening it first by what one attach
// takes and moving it back by what that attach moved, then attaching again, leaves the
// edit at its own place and width with the arrows against its right edge.
void TUpDown::attachAssociate()
{
    const HWND buddy = associate_->handle();
    const RECT before = placeInParent(buddy);
    send(UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy));
    const RECT after = placeInParent(buddy);
    const int width = 2 * (before.right - before.left) - (after.right - after.left);
    const int left = 2 * before.left - after.left;
    ::SetWindowPos(buddy, nullptr, left, before.top, width, before.bottom - before.top, SWP_NOZORDER | SWP_NOACTIVATE);
    send(UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy));
}

LRESULT TUpDown::windowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The class takes double clicks; the second click of one is a press like the first.
    if (message == WM_LBUTTONDBLCLK)
        return defaultProc(WM_LBUTTONDOWN, wParam, lParam);
    return TWinControl::windowProc(message, wParam, lParam);
}
