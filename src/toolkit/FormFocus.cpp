// The form's keyboard: the tab cycle, Enter and the default button, and the focus it
// gives back when the window is activated.

#include "toolkit/Form.h"

#include "toolkit/Button.h"
#include "toolkit/TabCycle.h"
#include "toolkit/WinControl.h"

namespace {

bool keyHeld(int key) { return ::GetKeyState(key) < 0; }

}  // namespace

bool TForm::preTranslateMessage(const MSG& message)
{
    if (!handle_ || (message.hwnd != handle_ && !::IsChild(handle_, message.hwnd)))
        return false;
    switch (message.message) {
    case WM_KEYDOWN:
        return onDialogKey(message.wParam);
    case WM_SYSCHAR:
        // Alt with a letter: no caption has an accelerator and there is no menu, so the
        // system's menu search would only beep. Alt+Space still opens the window menu.
        return message.wParam != ' ';
    }
    return false;
}

bool TForm::onDialogKey(WPARAM key)
{
    const bool shift = keyHeld(VK_SHIFT), control = keyHeld(VK_CONTROL), alt = keyHeld(VK_MENU);
    switch (key) {
    case VK_TAB:
        if (control || alt)
            return false;
        selectNext(!shift);
        return true;
    case VK_RETURN:
        if (shift || control || alt)
            return false;
        pressActiveButton();
        return true;
    case VK_ESCAPE:
        // No button answers Esc, and it must not reach a control either.
        return true;
    }
    return false;
}

void TForm::selectNext(bool forward)
{
    const std::vector<TWinControl*> windowed = controls<TWinControl>();
    std::vector<TabPlace> places;
    int current = -1;
    TWinControl* from = focusedControl();
    if (!from)
        from = activeControl_;
    for (TWinControl* control : windowed) {
        if (control == from)
            current = int(places.size());
        places.push_back(TabPlace{control->tabOrder(), control->canFocus()});
    }
    const int next = nextTabPlace(places, current, forward);
    if (next >= 0)
        focusByKeyboard(*windowed[std::size_t(next)]);
}

void TForm::focusByKeyboard(TWinControl& control)
{
    ::SetFocus(control.handle());
    control.enteredByKeyboard();
}

// The active button is the focused push button, else the default one.
void TForm::pressActiveButton()
{
    TButton* target = dynamic_cast<TButton*>(focusedControl());
    if (!target) {
        for (TButton* button : controls<TButton>()) {
            if (button->isDefault()) {
                target = button;
                break;
            }
        }
    }
    if (target && target->canFocus())
        target->click();
}

void TForm::controlFocused(TWinControl& control)
{
    activeControl_ = &control;
    // The default frame is on the focused push button, else on the default button.
    TButton* focusedButton = dynamic_cast<TButton*>(&control);
    for (TButton* button : controls<TButton>())
        button->setDefaultFrame(focusedButton ? button == focusedButton : button->isDefault());
}

TWinControl* TForm::focusedControl() const
{
    return controlOfWindow(::GetFocus());
}

// True when it has set the focus itself, so the system need not.
bool TForm::onActivate(WORD state, bool minimized)
{
    if (state == WA_INACTIVE || minimized)
        return false;
    restoreFocus();
    return true;
}

void TForm::restoreFocus()
{
    if (activeControl_ && activeControl_->canFocus()) {
        ::SetFocus(activeControl_->handle());
        return;
    }
    // No control had the focus yet: the first of the cycle gets it, as by Tab.
    activeControl_ = nullptr;
    selectNext(true);
}
