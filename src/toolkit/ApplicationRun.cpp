// The application's forms and its run: taking a form over, showing the main window by the
// process's show command, the loop, the end.

#include "toolkit/Application.h"

#include <memory>

#include "toolkit/Form.h"

namespace {

// The show command the process was started with; SW_SHOWNORMAL when none was given.
int startupShowCommand()
{
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    ::GetStartupInfoA(&startup);
    return (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : SW_SHOWNORMAL;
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
        break;
    case SW_SHOWMINNOACTIVE:
        mainForm_->show(SW_SHOWMINNOACTIVE);
        break;
    default:
        mainForm_->show(SW_SHOWNORMAL);
        break;
    }
    while (processMessage()) {
    }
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
