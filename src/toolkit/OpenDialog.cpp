#include "toolkit/OpenDialog.h"

#include <windows.h>
#include <commdlg.h>

#include "toolkit/Application.h"
#include "toolkit/DialogPlacement.h"
#include "toolkit/FileFilter.h"
#include "toolkit/Form.h"
#include "toolkit/Layout.h"

namespace {

// Centres the dialog across the monitor of the main window, a third of the free height above.
void placeDialog(HWND dialog)
{
    TForm* form = Application->mainForm();
    const HWND reference = form && form->handleAllocated() ? form->handle() : Application->handle();
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!::GetMonitorInfoA(::MonitorFromWindow(reference, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    RECT size;
    ::GetWindowRect(dialog, &size);
    const RECT& area = monitor.rcMonitor;
    const DialogPlace place = dialogPlace(Rect{area.left, area.top, area.right, area.bottom},
                                          size.right - size.left, size.bottom - size.top);
    ::SetWindowPos(dialog, nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The hook's window is a child of the explorer-style dialog, which is its parent.
UINT_PTR CALLBACK dialogHook(HWND child, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_NOTIFY && reinterpret_cast<const OFNOTIFYA*>(lParam)->hdr.code == CDN_INITDONE)
        guarded([&] { placeDialog(::GetParent(child)); });
    return 0;
}

// A click on the disabled windows while the dialog ran a loop of its own for its windows
// alone can still wait in the queue (Wine keeps it); handed over once they are enabled
// again it would act after the dialog. Taken while they are still disabled, it is dropped.
void dropWaitingClicks()
{
    MSG message;
    while (::PeekMessageA(&message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
    }
    while (::PeekMessageA(&message, nullptr, WM_NCMOUSEMOVE, WM_NCMBUTTONDBLCLK, PM_REMOVE)) {
    }
}

}  // namespace

bool TOpenDialog::execute()
{
    const Text filter = systemFilter(filter_);
    char file[MAX_PATH] = {};
    fileName_.copy(file, MAX_PATH - 1);

    OPENFILENAMEA request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = Application->handle();
    request.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    request.nFilterIndex = DWORD(filterIndex_);
    request.lpstrFile = file;
    request.nMaxFile = MAX_PATH;
    request.lpstrInitialDir = initialDir_.c_str();
    // No title at all rather than an empty one, which some systems show as an empty caption
    // in place of their own.
    request.lpstrTitle = title_.empty() ? nullptr : title_.c_str();
    request.lpstrDefExt = defaultExt_.empty() ? nullptr : defaultExt_.c_str();
    request.Flags = flags();
    request.lpfnHook = dialogHook;

    BOOL confirmed;
    {
        ThreadWindowsDisabled disabled;
        confirmed = ::GetOpenFileNameA(&request);
        dropWaitingClicks();
    }
    if (!confirmed)
        return false;
    fileName_ = file;
    filterIndex_ = int(request.nFilterIndex);
    readOnly_ = (request.Flags & OFN_READONLY) != 0;
    extensionDifferent_ = (request.Flags & OFN_EXTENSIONDIFFERENT) != 0;
    return true;
}

unsigned long TOpenDialog::flags() const
{
    DWORD flags = OFN_EXPLORER | OFN_ENABLEHOOK;
    if (hideReadOnly_)
        flags |= OFN_HIDEREADONLY;
    if (enableSizing_)
        flags |= OFN_ENABLESIZING;
    if (readOnly_)
        flags |= OFN_READONLY;
    return flags;
}

bool TOpenDialog::setProperty(const LayoutProperty& property, LayoutBinding& binding)
{
    const Text& name = property.name;
    if (name == "Filter")
        filter_ = property.asText();
    else if (name == "FilterIndex")
        filterIndex_ = property.asNumber();
    else if (name == "FileName")
        fileName_ = property.asText();
    else if (name == "InitialDir")
        initialDir_ = property.asText();
    else if (name == "Title")
        title_ = property.asText();
    else if (name == "DefaultExt")
        defaultExt_ = property.asText();
    else if (name == "Left" || name == "Top")
        property.asNumber();
    else
        return TComponent::setProperty(property, binding);
    return true;
}
