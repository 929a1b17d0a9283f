#pragma once

#include <windows.h>

#include <vector>

#include "toolkit/Component.h"
#include "toolkit/Font.h"
#include "toolkit/Published.h"
#include "toolkit/WindowProcedure.h"

class TApplication;
class TGraphicControl;
class TWinControl;

// A top-level window built from the layout resource named after its class; its window
// class has that name too. The form owns its components, paints those without a window,
// hands them the mouse, runs the keyboard rules of its controls and remembers which of
// them had the focus, to give it back when the window is activated again.
class TForm : public TComponent, protected MessageHandler {
public:
    explicit TForm(TApplication* application);
    ~TForm() override;
    const char* className() const override { return "TForm"; }

    // Reads the layout resource into the form: its settings, then its components.
    void loadLayout();

    HWND handle();  // makes the window, hidden, with its controls' windows, when there is none
    bool handleAllocated() const { return handle_ != nullptr; }
    void createHandle();

    TFont& font() { return font_; }
    void show(int showCommand);
    // The close operation: the form may always close and its action is to hide; the
    // application's main form ends the application instead.
    void close();

    // The form's part of each cycle of the loop: Tab and Shift+Tab move the focus, Enter
    // presses the active button, Esc and Alt+letter do nothing. True when it took the message.
    bool preTranslateMessage(const MSG& message);

    // Its controls tell it.
    void controlFocused(TWinControl& control);
    int newControlId() { return nextControlId_++; }

    bool setProperty(const LayoutProperty& property, LayoutBinding& binding) override;

protected:
    // The fields and handlers that the form's class publishes to its layout.
    virtual const PublishedNames& published() const = 0;

private:
    enum class Border { None, Single, Sizeable };

    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) final;
    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // Form.cpp
    void registerWindowClass() const;
    DWORD windowStyle() const;
    void fitClientSize();
    void onEraseBackground(HDC dc);
    void onPaint();
    bool onSystemCommand(WPARAM command);
    LRESULT onCommand(WORD code, HWND control);
    LRESULT onNotify(const NMHDR& header);
    void onScroll(int code, int position, HWND control);
    TWinControl* controlOfWindow(HWND window) const;
    template <class Control>
    std::vector<Control*> controls() const;

    // FormFocus.cpp
    bool onActivate(WORD state, bool minimized);
    void restoreFocus();
    bool onDialogKey(WPARAM key);
    void selectNext(bool forward);
    void focusByKeyboard(TWinControl& control);
    void pressActiveButton();
    TWinControl* focusedControl() const;

    // FormMouse.cpp
    void onMouseMove(POINT point);
    void onMouseLeave();
    void onLeftButtonDown(POINT point);
    void onLeftButtonUp(POINT point);
    void onCancelMode();
    void onCaptureChanged(HWND gaining);
    void endPress();
    TGraphicControl* mouseControlAt(POINT point) const;
    void setHot(TGraphicControl* control);
    void refreshHot();

    TApplication* application_;
    HWND handle_ = nullptr;
    TFont font_;
    Text caption_;
    int left_ = 0, top_ = 0, clientWidth_ = 0, clientHeight_ = 0;
    Border border_ = Border::Sizeable;
    bool systemMenu_ = true, minimizeBox_ = true, maximizeBox_ = true;
    int colorIndex_ = COLOR_BTNFACE;

    TWinControl* activeControl_ = nullptr;  // the control that had the focus last
    TGraphicControl* hot_ = nullptr;        // under the mouse
    TGraphicControl* pressed_ = nullptr;    // held down by the mouse
    bool trackingLeave_ = false;
    int nextControlId_ = 100;  // never IDOK or IDCANCEL
};

template <class Control>
std::vector<Control*> TForm::controls() const
{
    std::vector<Control*> found;
    for (TComponent* component : components()) {
        if (auto* control = dynamic_cast<Control*>(component))
            found.push_back(control);
    }
    return found;
}
