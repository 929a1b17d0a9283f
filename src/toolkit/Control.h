#pragma once

#include <windows.h>

#include "toolkit/Component.h"

class TForm;

// Something placed on a form: its bounds in the form's client area and its click.
// The form is its owner and its parent.
class TControl : public TComponent {
public:
    explicit TControl(TForm& parent);

    TForm& parent() const { return parent_; }
    RECT boundsRect() const { return RECT{left_, top_, left_ + width_, top_ + height_}; }
    bool contains(POINT point) const;

    // Runs the bound OnClick handler, if any.
    virtual void click();

    // Takes Left, Top, Width, Height and OnClick.
    bool setProperty(const LayoutProperty& property, LayoutBinding& binding) override;

protected:
    TForm& parent_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    TNotifyEvent onClick_;
};

// A control without a window of its own: its form paints it and hands it the mouse.
// It never takes the keyboard focus.
class TGraphicControl : public TControl {
public:
    using TControl::TControl;

    virtual void paint(HDC dc) = 0;
    // Asks the form to paint it again.
    void invalidate();

    // The form's mouse, for those that want it (hot while hovered, pressed while held).
    virtual bool wantsMouse() const { return false; }
    virtual void mouseEnter() {}
    virtual void mouseLeave() {}
    virtual void mouseDown() {}
    virtual void mouseMove(bool /*inside*/) {}
    // The release ends the press; a release inside then clicks.
    virtual void mouseUp() {}
};
