#pragma once

#include <windows.h>

#include "toolkit/Control.h"
#include "toolkit/WindowProcedure.h"

// A control with a window of a system class. Its window is made with its form's, under the
// control's own message handler, and tells the form when it takes the focus.
class TWinControl : public TControl, protected MessageHandler {
public:
    explicit TWinControl(TForm& parent);
    ~TWinControl() override;

    HWND handle();  // makes the window first when there is none
    bool handleAllocated() const { return handle_ != nullptr; }
    bool hasWindow(HWND window) const { return handle_ && handle_ == window; }
    void createHandle();

    int tabOrder() const { return tabOrder_; }
    // A tab stop whose window is visible and enabled.
    bool canFocus() const;

    // What the form hears from this control's window.
    virtual void command(WORD /*code*/) {}
    virtual LRESULT notify(const NMHDR& /*header*/) { return 0; }
    virtual void scrolled(int /*code*/, int /*position*/) {}

    // The form gives it the focus by Tab, Shift+Tab or as the first control.
    virtual void enteredByKeyboard() {}
    // Paints what the control draws around its window on the form (a frame), if anything.
    virtual void paintFrame(HDC /*dc*/) {}

    // Takes TabOrder and TabStop.
    bool setProperty(const LayoutProperty& property, LayoutBinding& binding) override;

protected:
    struct WindowClass {
        const char* name;
        DWORD style;
        DWORD exStyle;
        Text text;
    };
    virtual WindowClass windowClass() const = 0;
    // Where the window lies on the form: the bounds, or less what the form paints around it.
    virtual RECT windowRect() const { return boundsRect(); }
    // Runs once the window is made and has the form's font.
    virtual void setUpWindow() {}

    // Decodes the messages; each class adds those it handles and leaves the rest here.
    virtual LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT defaultProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    HWND handle_ = nullptr;
    int tabOrder_ = 0;
    bool tabStop_ = true;

private:
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) final;
    LRESULT onSetFocus(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onNcDestroy(UINT message, WPARAM wParam, LPARAM lParam);

    int id_;
};
