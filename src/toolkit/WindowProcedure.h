#pragma once

#include <windows.h>

// What one window of ours hears: every message, inside the event guard. The window is
// passed along since the first messages come before CreateWindowEx has returned it.
class MessageHandler {
public:
    virtual LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;

protected:
    ~MessageHandler() = default;
};

// The window procedure of our own window classes. CreateWindowEx is given the handler as
// its creation parameter; WM_NCCREATE binds it to the window and every later message goes
// to it. The handler calls DefWindowProcA for what it leaves to the system.
LRESULT CALLBACK ownWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Puts a window of a system class (EDIT, BUTTON, msctls_updown32) under `handler`, which
// calls DefSubclassProc for what it leaves to the class. The binding ends with the window.
void subclassWindow(HWND window, MessageHandler& handler);
