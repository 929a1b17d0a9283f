/*
 * Keeps a control's bounds and click handler as the layout sets them, and answers hit tests and
 * repaints from those bounds.
 */
#include "toolkit/Control.h"

#include "toolkit/Form.h"
#include "toolkit/Layout.h"

TControl::TControl(TForm& parent) : TComponent(&parent), parent_(parent) {}

bool TControl::contains(POINT point) const
{
    const RECT bounds = boundsRect();
    // PtInRect leaves out the right and bottom edges: with Left 10 and Width 20, x from 10 to 29
    // is inside and 30 is not.
    return ::PtInRect(&bounds, point) != FALSE;
}

void TControl::click()
{
    if (onClick_)
        onClick_(this);
}

bool TControl::setProperty(const LayoutProperty& property, LayoutBinding& binding)
{
    const Text& name = property.name;
    if (name == "Left")
        left_ = property.asNumber();
    else if (name == "Top")
        top_ = property.asNumber();
    else if (name == "Width")
        width_ = property.asNumber();
    else if (name == "Height")
        height_ = property.asNumber();
    else if (name == "OnClick")
        onClick_ = binding.handler(property);
    else
        return TComponent::setProperty(property, binding);
    return true;
}

void TGraphicControl::invalidate()
{
    // Asking for parent_.handle() without this test would create the form's window merely to
    // repaint it.
    if (parent_.handleAllocated()) {
        const RECT bounds = boundsRect();
        ::InvalidateRect(parent_.handle(), &bounds, TRUE);
    }
}
