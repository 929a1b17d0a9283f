#pragma once

#include "toolkit/WinControl.h"

// A push button ("BUTTON"). It clicks on BN_CLICKED and when the form's Enter presses it;
// the form moves the default frame (BS_DEFPUSHBUTTON) as the focus moves.
class TButton : public TWinControl {
public:
    using TWinControl::TWinControl;
    const char* className() const override { return "TButton"; }

    bool isDefault() const { return default_; }
    void setDefaultFrame(bool framed);

    void command(WORD code) override;

    // Takes Caption and Default.
    bool setProperty(const LayoutProperty& property, LayoutBinding& binding) override;

protected:
    WindowClass windowClass() const override;
    void setUpWindow() override;

private:
    Text caption_;
    bool default_ = false;
    bool framed_ = false;
};
