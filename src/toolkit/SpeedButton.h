#pragma once

#include "toolkit/Control.h"

// A button painted by the form that never takes the focus. Flat, it shows a frame only
// while the pointer is over it (raised) or it is held down (sunken); it clicks when the
// button is released over it.
class TSpeedButton : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    const char* className() const override { return "TSpeedButton"; }

    void paint(HDC dc) override;

    bool wantsMouse() const override { return true; }
    void mouseEnter() override;
    void mouseLeave() override;
    void mouseDown() override;
    void mouseMove(bool inside) override;
    void mouseUp() override;

    // Takes Caption and Flat.
    bool setProperty(const LayoutProperty& property, LayoutBinding& binding) override;

private:
    void setState(bool hot, bool held, bool heldInside);

    Text caption_;
    bool flat_ = false;
    bool hot_ = false;         // the pointer is over it
    bool held_ = false;        // the mouse button went down on it and is still down
    bool heldInside_ = false;  // and the pointer is over it meanwhile
};
