/*
 * Draws the caption in the form's font colour and, with AutoSize, sizes the label by measuring the
 * same text under the same format flags that paint uses.
 */
#include "toolkit/Label.h"

#include "toolkit/Form.h"
#include "toolkit/Handles.h"
#include "toolkit/Layout.h"

void TLabel::paint(HDC dc)
{
    RECT bounds = boundsRect();
    ::SetTextColor(dc, parent_.font().color());
    ::DrawTextA(dc, caption_.c_str(), int(caption_.size()), &bounds, textFormat);
}

void TLabel::loaded()
{
    if (!autoSize_)
        return;
    // Caption and AutoSize may be set in either order, so measuring waits until both are final.
    WindowDc screen(nullptr);
    SelectedObject font(screen.get(), parent_.font().handle());
    // The rectangle starts at 0,0, so its measured right and bottom are the width and height.
    RECT measured{0, 0, 0, 0};
    ::DrawTextA(screen.get(), caption_.c_str(), int(caption_.size()), &measured, textFormat | DT_CALCRECT);
    width_ = measured.right;
    height_ = measured.bottom;
}

bool TLabel::setProperty(const LayoutProperty& property, LayoutBinding& binding)
{
    if (property.name == "Caption")
        caption_ = property.asText();
    else if (property.name == "AutoSize")
        autoSize_ = property.asBoolean();
    else
        return TGraphicControl::setProperty(property, binding);
    return true;
}
