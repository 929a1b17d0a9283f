#pragma once

#include "toolkit/Control.h"

// A caption painted by the form in the form's font and colour. With AutoSize it takes the
// size its caption measures. A click on it does nothing.
class TLabel : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    const char* className() const override { return "TLabel"; }

    void paint(HDC dc) override;
    void loaded() override;

    // Takes Caption and AutoSize.
    bool setProperty(const LayoutProperty& property, LayoutBinding& binding) override;

private:
    static constexpr UINT textFormat = DT_LEFT | DT_EXPANDTABS;

    Text caption_;
    bool autoSize_ = true;
};
