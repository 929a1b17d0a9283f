#pragma once

#include <windows.h>

#include <vector>

#include "images/Exception.h"

class TForm;

// The application object: its own hidden window (the owner of every form and box),
// the title, the message loop and the error display.
class TApplication {
public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    void initialize();
    void setTitle(const Text& title);
    Text title() const;
    HWND handle() const { return handle_; }
    HICON icon() const { return icon_; }

    // Makes a form into `reference`, which names it while it is built and is reset when
    // building fails. The first form becomes the main window, its window made hidden.
    template <class Form>
    void createForm(Form*& reference);
    TForm* mainForm() const { return mainForm_; }

    // Shows the main window by the process's show command and runs the loop until quit.
    void run();
    // The main window's close: ends the loop.
    void terminate();

    int messageBox(const Text& text, const Text& caption, UINT style);
    void showException(const Exception& exception);
    void handleException(const Exception& exception);

private:
    void adoptForm(TForm* form);
    // One guarded cycle of the loop: takes and dispatches one message; false on quit.
    bool processMessage();

    HWND handle_ = nullptr;
    HICON icon_ = nullptr;
    TForm* mainForm_ = nullptr;
    std::vector<TForm*> forms_;
};

extern TApplication* Application;

// While it lives, every visible, enabled top-level window of the thread is disabled;
// when it goes they are enabled again (those that still exist) and the window that was
// active is activated again. Used around every modal box and dialog.
class ThreadWindowsDisabled {
public:
    ThreadWindowsDisabled();
    ~ThreadWindowsDisabled();
    ThreadWindowsDisabled(const ThreadWindowsDisabled&) = delete;
    ThreadWindowsDisabled& operator=(const ThreadWindowsDisabled&) = delete;
    HWND activeWindow() const { return active_; }

private:
    HWND active_;
    std::vector<HWND> disabled_;  // newest first
};

// The event guard: runs `handler`, handing an Exception, or any other thrown value as an
// Exception, to the application's exception handler.
template <class Handler>
void guarded(Handler&& handler)
{
    try {
        handler();
    } catch (const Exception& exception) {
        Application->handleException(exception);
    } catch (...) {
        Application->handleException(Exception("Unexpected failure"));
    }
}

template <class Form>
void TApplication::createForm(Form*& reference)
{
    reference = static_cast<Form*>(::operator new(sizeof(Form)));
    try {
        new (reference) Form(this);
    } catch (...) {
        ::operator delete(reference);
        reference = nullptr;
        throw;
    }
    adoptForm(reference);
}
