/*
 * Paints a button from its flags for hovering and holding, which the mouse methods change through
 * setState. That keeps the flags in step with the screen: a repaint is asked for only when one of
 * them really changes, so a stream of mouse moves costs nothing.
 */
#include "toolkit/SpeedButton.h"

#include "toolkit/Layout.h"

void TSpeedButton::paint(HDC dc)
{
    RECT bounds = boundsRect();
    // Moves over the button set heldInside_ even with nothing held, so it means pressed only
    // together with held_.
    const bool sunken = held_ && heldInside_;
    if (sunken)
        ::DrawEdge(dc, &bounds, BDR_SUNKENOUTER, BF_RECT);
    else if (hot_ || !flat_)
        ::DrawEdge(dc, &bounds, flat_ ? BDR_RAISEDINNER : EDGE_RAISED, BF_RECT);
    RECT text = bounds;
    if (sunken)
        ::OffsetRect(&text, 1, 1);
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    ::DrawTextA(dc, caption_.c_str(), int(caption_.size()), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void TSpeedButton::mouseEnter() { setState(true, held_, heldInside_); }
void TSpeedButton::mouseLeave() { setState(false, held_, heldInside_); }
void TSpeedButton::mouseDown() { setState(true, true, true); }
// Dragging a held button off its bounds raises it while held_ stays set, so coming back sinks it
// again.
void TSpeedButton::mouseMove(bool inside) { setState(inside, held_, inside); }
// Stays hot only when released over the button.
void TSpeedButton::mouseUp() { setState(heldInside_, false, false); }

void TSpeedButton::setState(bool hot, bool held, bool heldInside)
{
    if (hot == hot_ && held == held_ && heldInside == heldInside_)
        return;
    hot_ = hot;
    held_ = held;
    heldInside_ = heldInside;
    invalidate();
}

bool TSpeedButton::setProperty(const LayoutProperty& property, LayoutBinding& binding)
{
    if (property.name == "Caption")
        caption_ = property.asText();
    else if (property.name == "Flat")
        flat_ = property.asBoolean();
    else
        return TGraphicControl::setProperty(property, binding);
    return true;
}
