#include "toolkit/Application.h"

#include "toolkit/ErrorText.h"
#include "toolkit/Form.h"
#include "toolkit/ThreadWindows.h"
#include "toolkit/WindowProcedure.h"

namespace {

// Named after its class, like the windows of the forms.
const char applicationWindowClass[] = "TApplication";

// Every box asks for OK and the error icon, nothing more.
constexpr UINT errorBoxStyle = MB_OK | MB_ICONSTOP;

// Moves without resizing, reordering, activating or redrawing.
constexpr UINT moveOnlyFlags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW;

// What the application's window, the program's taskbar entry, does itself. A close asked of
// it (Close on the entry) is the main form's close; the window stays, since it owns the
// forms and every box.
class ApplicationWindow final : public MessageHandler {
public:
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_CLOSE:
            if (TForm* form = Application->mainForm())
                form->close();
            return 0;
        case WM_SYSCOMMAND:
            if (onSystemCommand(window, wParam & 0xFFF0))
                return 0;
            break;
        case WM_ACTIVATE:
            DefWindowProcA(window, message, wParam, lParam);
            if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam))
                Application->activateLastActive();
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }

private:
    static bool onSystemCommand(HWND window, WPARAM command)
    {
        if (command == SC_MINIMIZE) {
            Application->minimize();
            return true;
        }
        if (command == SC_RESTORE && IsIconic(window)) {
            Application->restore();
            return true;
        }
        return false;
    }
};

ApplicationWindow applicationWindow;

HWND createApplicationWindow(HINSTANCE instance, HICON icon)
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = ownWindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = applicationWindowClass;
    RegisterClassA(&windowClass);

    // Zero by zero at the centre of the primary screen: it owns the forms and the boxes
    // and names the program, but nothing of it is ever seen.
    return CreateWindowExA(0, applicationWindowClass, "",
                           WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                           GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                           nullptr, nullptr, instance, static_cast<MessageHandler*>(&applicationWindow));
}

}  // namespace

namespace {
TApplication theApplication;
}
TApplication* Application = &theApplication;

TApplication::TApplication()
{
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    icon_ = LoadIconA(instance, "MAINICON");
    // Nothing can be shown before WinMain: if the window cannot be made, boxes go unowned.
    handle_ = createApplicationWindow(instance, icon_);
}

TApplication::~TApplication()
{
    destroyForms();
    if (handle_)
        DestroyWindow(handle_);
    UnregisterClassA(applicationWindowClass, GetModuleHandleA(nullptr));
}

void TApplication::initialize()
{
    // No unit of this program registers start-up work.
}

void TApplication::setTitle(const Text& title)
{
    SetWindowTextA(handle_, title.c_str());
}

Text TApplication::title() const
{
    Text text(std::size_t(GetWindowTextLengthA(handle_)) + 1, '\0');
    text.resize(std::size_t(GetWindowTextA(handle_, &text[0], int(text.size()))));
    return text;
}

int TApplication::messageBox(const Text& text, const Text& caption, UINT style)
{
    const ThreadWindowsDisabled disabled(handle_);
    return MessageBoxA(handle_, text.c_str(), caption.c_str(), style);
}

void TApplication::showException(const Exception& exception)
{
    char caption[256] = "";  // the title as read back: at most 255 characters
    GetWindowTextA(handle_, caption, sizeof caption);
    messageBox(errorDisplayText(exception.message()), caption, errorBoxStyle);
}

void TApplication::handleException(const Exception& exception)
{
    // A window in the middle of a drag would otherwise keep the mouse behind the box.
    if (const HWND capture = GetCapture())
        SendMessageA(capture, WM_CANCELMODE, 0, 0);
    showException(exception);
}

bool TApplication::processMessage()
{
    bool goOn = true;
    guarded([&] {
        MSG message;
        // 0 is the quit request; -1 (a bad window filter) cannot come without a filter.
        if (GetMessageA(&message, nullptr, 0, 0) <= 0) {
            goOn = false;
            return;
        }
        if (preTranslateMessage(message))
            return;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    });
    return goOn;
}

ThreadWindowsDisabled::ThreadWindowsDisabled(HWND ownerToPlace) : active_(GetActiveWindow())
{
    // The box then opens on the monitor the user works on.
    const HMONITOR activeMonitor = MonitorFromWindow(active_, MONITOR_DEFAULTTONEAREST);
    if (ownerToPlace && activeMonitor != MonitorFromWindow(ownerToPlace, MONITOR_DEFAULTTONEAREST)) {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        RECT owner;
        if (GetMonitorInfoA(activeMonitor, &monitor) && GetWindowRect(ownerToPlace, &owner)) {
            const RECT& area = monitor.rcMonitor;
            SetWindowPos(ownerToPlace, nullptr, area.left + (area.right - area.left) / 2,
                         area.top + (area.bottom - area.top) / 2, 0, 0, moveOnlyFlags);
            movedOwner_ = ownerToPlace;
            ownerPlace_ = {owner.left, owner.top};
        }
    }
    // Listed before it is disabled, so no window stays disabled unlisted.
    const std::vector<HWND> shown = visibleThreadWindows();
    disabled_.reserve(shown.size());
    for (HWND window : shown) {
        if (!IsWindowEnabled(window))
            continue;
        disabled_.insert(disabled_.begin(), window);
        EnableWindow(window, FALSE);
    }
}

ThreadWindowsDisabled::~ThreadWindowsDisabled()
{
    if (movedOwner_)
        SetWindowPos(movedOwner_, nullptr, ownerPlace_.x, ownerPlace_.y, 0, 0, moveOnlyFlags);
    // A window closed while the box was up is gone; its handle is left alone.
    for (HWND window : disabled_) {
        if (IsWindow(window))
            EnableWindow(window, TRUE);
    }
    // An activated form gives the focus back to the control that had it.
    if (active_)
        SetActiveWindow(active_);
}
