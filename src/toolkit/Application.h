#pragma once

#include <windows.h>

#include <cstring>
#include <new>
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

    // Shows the taskbar entry and the main window by the process's show command and runs
    // the loop until quit.
    void run();
    // The main window's close: ends the loop.
    void terminate();

    // The application's window is the program's taskbar entry, named by the title; the
    // main window, which it owns, is not. Minimising minimises the entry and takes the
    // program's windows with it; restoring the entry brings them back and activates the one
    // that was active, which gives the focus back to its control.
    void minimize();
    void restore();
    bool entryMinimized() const;
    // The entry itself was activated (the taskbar, Alt+Tab): the window that was last
    // active in its place takes over.
    void activateLastActive();

    // A modal box owned by the application's window, the thread's windows disabled
    // meanwhile; returns the system's answer.
    int messageBox(const Text& text, const Text& caption, UINT style);
    // The error display: the message (with the period rule) under the title, OK and the
    // error icon. WinMain's guard calls it directly.
    void showException(const Exception& exception);
    // What the event guards call: ends a mouse capture of the thread, then shows.
    void handleException(const Exception& exception);

    // One guarded cycle of the loop: takes and dispatches one message; false on quit.
    bool processMessage();

private:
    void adoptForm(TForm* form);
    void showEntry();
    // The main form's own key handling (Tab, Enter), given each message before it is
    // dispatched; true when the form took it. Written with the forms.
    bool preTranslateMessage(MSG& message);
    // Destroys the forms that adoptForm took, before the application's window goes.
    // Written with the forms.
    void destroyForms();

    HWND handle_ = nullptr;
    HICON icon_ = nullptr;
    TForm* mainForm_ = nullptr;
    std::vector<TForm*> forms_;
    std::vector<HWND> minimizedWithEntry_;  // top of the z-order first
    HWND activeBeforeMinimize_ = nullptr;
};

// The one application object. It is a static of Application.cpp, so it and its window
// exist before WinMain runs and are destroyed after WinMain returns.
extern TApplication* Application;

// While it lives, every visible, enabled top-level window of the thread is disabled;
// when it goes they are enabled again (those that still exist) and the window that was
// active is activated again. Used around every modal box and dialog.
// Given a box's owner, it also moves the owner onto the active window's monitor while it
// lives (between noting the active window and disabling) and moves it back first.
class ThreadWindowsDisabled {
public:
    ThreadWindowsDisabled() : ThreadWindowsDisabled(nullptr) {}
    explicit ThreadWindowsDisabled(HWND ownerToPlace);
    ~ThreadWindowsDisabled();
    ThreadWindowsDisabled(const ThreadWindowsDisabled&) = delete;
    ThreadWindowsDisabled& operator=(const ThreadWindowsDisabled&) = delete;
    HWND activeWindow() const { return active_; }

private:
    HWND active_;
    HWND movedOwner_ = nullptr;  // set only when the owner was moved
    POINT ownerPlace_{};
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
    // Zeroed like every fresh object of the class library, and named before its
    // constructor runs, so that the form's own code can already reach it by its name.
    void* memory = ::operator new(sizeof(Form));
    std::memset(memory, 0, sizeof(Form));
    reference = static_cast<Form*>(memory);
    Form* form;
    try {
        form = new (memory) Form(this);
    } catch (...) {
        ::operator delete(memory);
        reference = nullptr;
        throw;
    }
    // Reads its layout and, for the first form, makes its window; destroys it on failure.
    try {
        adoptForm(form);
    } catch (...) {
        reference = nullptr;
        throw;
    }
}
