#include "toolkit/Form.h"

#include <windowsx.h>

#include <algorithm>

#include "toolkit/Application.h"
#include "toolkit/ComponentClasses.h"
#include "toolkit/Control.h"
#include "toolkit/Layout.h"
#include "toolkit/LayoutLoader.h"
#include "toolkit/LayoutResource.h"
#include "toolkit/SystemColors.h"
#include "toolkit/SystemError.h"
#include "toolkit/WinControl.h"

TForm::TForm(TApplication* application) : TComponent(nullptr), application_(application) {}

TForm::~TForm()
{
    // The window goes first, taking its controls' windows with it, while every control
    // object still lives to hear its last messages.
    if (handle_)
        ::DestroyWindow(handle_);
    activeControl_ = nullptr;
    hot_ = pressed_ = nullptr;
    // Controls hold a reference to this form, so they go while its members still exist.
    destroyComponents();
}

void TForm::loadLayout()
{
    // published() is pure virtual in TForm, so this must not run from TForm's own constructor; a
    // derived constructor can call it.
    applyLayout(readLayout(layoutResourceText(className())), *this, componentClasses(), published());
}

HWND TForm::handle()
{
    createHandle();
    return handle_;
}

void TForm::createHandle()
{
    if (handle_)
        return;
    registerWindowClass();
    const DWORD style = windowStyle();
    // Owned by the application's window, which is the program's taskbar entry.
    const DWORD exStyle = 0;
    RECT outer{0, 0, clientWidth_, clientHeight_};
    ::AdjustWindowRectEx(&outer, style, FALSE, exStyle);
    const HWND owner = application_ ? application_->handle() : nullptr;
    // The window procedure binds the form at WM_NCCREATE, which sets handle_.
    if (!::CreateWindowExA(exStyle, className(), caption_.c_str(), style, left_, top_, outer.right - outer.left,
                           outer.bottom - outer.top, owner, nullptr, ::GetModuleHandleA(nullptr),
                           static_cast<MessageHandler*>(this)))
        raiseLastSystemError();
    fitClientSize();

    // In tab order, so that a control that attaches to another finds its window made.
    std::vector<TWinControl*> windowed = controls<TWinControl>();
    std::stable_sort(windowed.begin(), windowed.end(),
                     [](TWinControl* a, TWinControl* b) { return a->tabOrder() < b->tabOrder(); });
    for (TWinControl* control : windowed)
        control->createHandle();
}

void TForm::registerWindowClass() const
{
    const HINSTANCE instance = ::GetModuleHandleA(nullptr);
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof existing;
    // Another form of the same class may have registered the name already, and registering it
    // twice would fail. The first registration, with its icon, then serves both.
    if (::GetClassInfoExA(instance, className(), &existing))
        return;
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // No CS_DBLCLKS: a quick second click on a flat button is a second press.
    windowClass.lpfnWndProc = ownWindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = application_ ? application_->icon() : nullptr;
    windowClass.hCursor = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
    windowClass.lpszClassName = className();
    if (!::RegisterClassExA(&windowClass))
        raiseLastSystemError();
}

DWORD TForm::windowStyle() const
{
    // WS_CLIPCHILDREN keeps the form's painting out of its controls' windows. WS_VISIBLE is left
    // out, so the window stays hidden until it is shown.
    DWORD style = WS_CLIPCHILDREN;
    switch (border_) {
    case Border::None: style |= WS_POPUP; break;
    case Border::Single: style |= WS_CAPTION; break;
    case Border::Sizeable: style |= WS_CAPTION | WS_THICKFRAME; break;
    }
    // Windows shows the minimize and maximize boxes only together with WS_SYSMENU, so without it
    // their flags are passed over.
    if (border_ != Border::None && systemMenu_) {
        style |= WS_SYSMENU;
        if (minimizeBox_)
            style |= WS_MINIMIZEBOX;
        if (maximizeBox_)
            style |= WS_MAXIMIZEBOX;
    }
    return style;
}

// The frame the system gives the window may differ from what AdjustWindowRectEx computed
// (a caption or menu of another height): the client size is what the layout fixes.
void TForm::fitClientSize()
{
    RECT client, outer;
    ::GetClientRect(handle_, &client);
    // A client rectangle starts at 0, 0, so right and bottom are its size. The outer size is
    // corrected by the difference: 200 wanted and 190 found makes the window 10 taller.
    if (client.right == clientWidth_ && client.bottom == clientHeight_)
        return;
    ::GetWindowRect(handle_, &outer);
    ::SetWindowPos(handle_, nullptr, 0, 0, outer.right - outer.left + clientWidth_ - client.right,
                   outer.bottom - outer.top + clientHeight_ - client.bottom,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::show(int showCommand)
{
    ::ShowWindow(handle(), showCommand);
}

// The main form's minimise box minimises the program, whose entry is the application's
// window; restoring the main form while the entry is minimised (its icon, where there is no
// taskbar) restores the program.
bool TForm::onSystemCommand(WPARAM command)
{
    if (!application_ || application_->mainForm() != this)
        return false;
    if (command == SC_MINIMIZE) {
        application_->minimize();
        return true;
    }
    if (command == SC_RESTORE && application_->entryMinimized()) {
        application_->restore();
        return true;
    }
    return false;
}

void TForm::close()
{
    // No handler asks whether the form may close or changes the action from hiding.
    if (application_ && application_->mainForm() == this)
        application_->terminate();
    else if (handle_)
        ::ShowWindow(handle_, SW_HIDE);
}

bool TForm::setProperty(const LayoutProperty& property, LayoutBinding& binding)
{
    // Position, size, caption and border are read when the window is made; setting them later does
    // not change an existing window.
    const Text& name = property.name;
    if (font_.setProperty(property))
        return true;
    if (name == "Left") {
        left_ = property.asNumber();
    } else if (name == "Top") {
        top_ = property.asNumber();
    } else if (name == "ClientWidth") {
        clientWidth_ = property.asNumber();
    } else if (name == "ClientHeight") {
        clientHeight_ = property.asNumber();
    } else if (name == "Caption") {
        caption_ = property.asText();
    } else if (name == "Color") {
        colorIndex_ = systemColorIndex(property);
    } else if (name == "BorderStyle") {
        border_ = property.asChoice<Border>(
            {{"bsNone", Border::None}, {"bsSingle", Border::Single}, {"bsSizeable", Border::Sizeable}});
    } else if (name == "BorderIcons") {
        // All three default to true and the set names those that stay, so biSystemMenu alone turns
        // both boxes off.
        systemMenu_ = minimizeBox_ = maximizeBox_ = false;
        for (const Text& icon : property.asSet()) {
            bool* flag = icon == "biSystemMenu" ? &systemMenu_ : icon == "biMinimize" ? &minimizeBox_
                       : icon == "biMaximize" ? &maximizeBox_ : nullptr;
            if (!flag)
                throw ELayoutError(property.line, "BorderIcons cannot hold " + icon);
            *flag = true;
        }
    } else if (name == "Scaled" || name == "OldCreateOrder") {
        // This class library never scales a layout and runs no creation event.
        property.asBoolean();
    } else if (name == "PixelsPerInch" || name == "TextHeight") {
        // What the layout was made at; without scaling it changes nothing.
        property.asNumber();
    } else {
        return TComponent::setProperty(property, binding);
    }
    return true;
}

LRESULT TForm::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Must come before windowProc, which passes handle_ on to DefWindowProcA.
    if (message == WM_NCCREATE)
        handle_ = window;
    const LRESULT result = windowProc(message, wParam, lParam);
    // Must come after windowProc, which still needs handle_. Once it is null, the destructor does
    // not destroy the window a second time.
    if (message == WM_NCDESTROY)
        handle_ = nullptr;
    return result;
}

LRESULT TForm::windowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ACTIVATE:
        if (onActivate(LOWORD(wParam), HIWORD(wParam) != 0))
            return 0;
        break;
    case WM_SETFOCUS:
        restoreFocus();
        return 0;
    case WM_CLOSE:
        close();
        return 0;
    case WM_SYSCOMMAND:
        if (onSystemCommand(wParam & 0xFFF0))
            return 0;
        break;
    case WM_ERASEBKGND:
        onEraseBackground(reinterpret_cast<HDC>(wParam));
        return 1;
    case WM_PAINT:
        onPaint();
        return 0;
    case WM_COMMAND:
        if (lParam)
            return onCommand(HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        break;
    case WM_NOTIFY:
        return onNotify(*reinterpret_cast<const NMHDR*>(lParam));
    case WM_VSCROLL:
    case WM_HSCROLL:
        onScroll(LOWORD(wParam), short(HIWORD(wParam)), reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_MOUSEMOVE:
        onMouseMove(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_MOUSELEAVE:
        onMouseLeave();
        return 0;
    case WM_LBUTTONDOWN:
        onLeftButtonDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_LBUTTONUP:
        onLeftButtonUp(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_CANCELMODE:
        onCancelMode();
        break;
    case WM_CAPTURECHANGED:
        onCaptureChanged(reinterpret_cast<HWND>(lParam));
        return 0;
    }
    return ::DefWindowProcA(handle_, message, wParam, lParam);
}

void TForm::onEraseBackground(HDC dc)
{
    // The brush used below belongs to the system and must not be deleted.
    RECT client;
    ::GetClientRect(handle_, &client);
    ::FillRect(dc, &client, ::GetSysColorBrush(colorIndex_));
}

void TForm::onPaint()
{
    // Declared before the selected font, so it is destroyed after it: the old font is back in the
    // context when EndPaint runs.
    PaintDc paint(handle_);
    const HDC dc = paint.get();
    SelectedObject font(dc, font_.handle());
    ::SetBkMode(dc, TRANSPARENT);
    for (TGraphicControl* control : controls<TGraphicControl>()) {
        RECT bounds = control->boundsRect(), overlap;
        // An empty overlap gives zero, which skips controls outside the area to repaint and those
        // without width or height.
        if (::IntersectRect(&overlap, &bounds, &paint.area()))
            control->paint(dc);
    }
    // Frames around windows lie over the graphic controls, as the windows themselves do.
    for (TWinControl* control : controls<TWinControl>())
        control->paintFrame(dc);
}

LRESULT TForm::onCommand(WORD code, HWND window)
{
    if (TWinControl* control = controlOfWindow(window))
        control->command(code);
    return 0;
}

LRESULT TForm::onNotify(const NMHDR& header)
{
    TWinControl* control = controlOfWindow(header.hwndFrom);
    // The control's answer goes back to the sender, because some notifications act on it.
    return control ? control->notify(header) : 0;
}

void TForm::onScroll(int code, int position, HWND window)
{
    if (TWinControl* control = controlOfWindow(window))
        control->scrolled(code, position);
}

TWinControl* TForm::controlOfWindow(HWND window) const
{
    // GetFocus gives null when no window of this thread has the focus, and the form's own scroll
    // bars send null too.
    if (!window)
        return nullptr;
    for (TWinControl* control : controls<TWinControl>()) {
        if (control->hasWindow(window))
            return control;
    }
    return nullptr;
}
