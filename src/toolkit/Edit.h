#pragma once

#include "toolkit/WinControl.h"

// A single-line edit field ("EDIT"). With BorderStyle bsNone it has no border of its own;
// with BevelKind bkFlat the form paints a flat two-pixel frame inside its bounds and the
// edit's window takes the rest. Entered by the keyboard, it selects its whole text.
class TEdit : public TWinControl {
public:
    using TWinControl::TWinControl;
    const char* className() const override { return "TEdit"; }

    Text text() const;
    // Nothing happens when the field holds that text already.
    void setText(const Text& text);

    void enteredByKeyboard() override;
    void paintFrame(HDC dc) override;

    // Takes Text, BevelKind and BorderStyle.
    bool setProperty(const LayoutProperty& property, LayoutBinding& binding) override;

protected:
    WindowClass windowClass() const override;
    RECT windowRect() const override;
    void setUpWindow() override;

private:
    static constexpr int flatFrame = 2;  // one pixel each for the inner and outer bevel

    Text text_;  // until the window exists
    bool flat_ = false;
    bool border_ = true;
};
