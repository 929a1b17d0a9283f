// The application's forms and its run: taking a form over, showing the main window by the
// process's show command, the loop, the end.

#include "toolkit/Application.h"

#include <memory>
#include <utility>
#include <vector>

#include "toolkit/Form.h"
#include "toolkit/ThreadWindows.h"

namespace {

// The show command the process was started with; SW_SHOWNORMAL when none was given.
int startupShowCommand()
{
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    ::GetStartupInfoA(&startup);
    return (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : SW_SHOWNORMAL;
}

bool canActivate(HWND window)
{
    return window && ::IsWindow(window) && ::IsWindowVisible(window) && !::IsIconic(window) && ::IsWindowEnabled(window);
}

}  // namespace

void TApplication::adoptForm(TForm* form)
{
    std::unique_ptr<TForm> owned(form);
    owned->loadLayout();
    if (!mainForm_) {
        // The main form before its window, which is then made as the program's taskbar entry.
        mainForm_ = form;
        try {
            owned->createHandle();  // hidden until run() shows it
        } catch (...) {
            mainForm_ = nullptr;
            throw;
        }
    }
    forms_.push_back(owned.release());
}

void TApplication::run()
{
    if (!mainForm_)
        return;
    switch (startupShowCommand()) {
    case SW_SHOWMAXIMIZED:
        mainForm_->show(SW_SHOWMAXIMIZED);
        showEntry();
        break;
    case SW_SHOWMINNOACTIVE:
        // The program starts minimised; the main window comes with the first restore.
        ::ShowWindow(handle_, SW_SHOWMINNOACTIVE);
        minimizedWithEntry_.assign(1, mainForm_->handle());
        break;
    default:
        mainForm_->show(SW_SHOWNORMAL);
        showEntry();
        break;
    }
    while (processMessage()) {
    }
}

// After the main window, which thus opens active as the first window of the program, and
// without taking the activation from it. A plain show would be open to the system's use
// of the start-up show command.
void TApplication::showEntry()
{
    ::SetWindowPos(handle_, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Windows hides the windows that the entry owns as it minimises it; Wine leaves them shown,
// and they are minimised after it. Hidden instead, a window would come back to an X window
// manager as a new one, which it would neither focus nor keep off its taskbar.
void TApplication::minimize()
{
    if (::IsIconic(handle_))
        return;
    activeBeforeMinimize_ = ::GetActiveWindow();
    ::ShowWindow(handle_, SW_MINIMIZE);
    minimizedWithEntry_ = visibleThreadWindows(handle_);
    for (HWND window : minimizedWithEntry_)
        ::ShowWindow(window, SW_SHOWMINNOACTIVE);
}

void TApplication::restore()
{
    ::ShowWindow(handle_, SW_RESTORE);
    // Bottom first, so that each comes back above those that were below it.
    const std::vector<HWND> minimized = std::move(minimizedWithEntry_);
    minimizedWithEntry_.clear();
    for (auto window = minimized.rbegin(); window != minimized.rend(); ++window) {
        if (::IsWindow(*window))
            ::ShowWindow(*window, SW_SHOWNOACTIVATE);
    }
    HWND target = activeBeforeMinimize_;
    activeBeforeMinimize_ = nullptr;
    if (!canActivate(target) || target == handle_)
        target = ::GetLastActivePopup(handle_);
    if ((!canActivate(target) || target == handle_) && mainForm_)
        target = mainForm_->handle();
    if (canActivate(target))
        ::SetActiveWindow(target);
}

bool TApplication::entryMinimized() const
{
    return ::IsIconic(handle_);
}

void TApplication::activateLastActive()
{
    if (entryMinimized())
        return;
    const HWND target = ::GetLastActivePopup(handle_);
    if (target != handle_ && canActivate(target))
        ::SetActiveWindow(target);
}

void TApplication::terminate()
{
    ::PostQuitMessage(0);
}

bool TApplication::preTranslateMessage(MSG& message)
{
    return mainForm_ && mainForm_->preTranslateMessage(message);
}

void TApplication::destroyForms()
{
    // In the order they were made: the main form, with its controls, first.
    mainForm_ = nullptr;
    for (TForm* form : forms_)
        delete form;
    forms_.clear();
}
