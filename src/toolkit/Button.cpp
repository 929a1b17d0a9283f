/*
 * Builds a BUTTON window from the layout's Caption and Default, keeping default_, the layout's
 * choice, apart from framed_, the frame the window shows now.
 */
#include "toolkit/Button.h"

#include "toolkit/Layout.h"

void TButton::setDefaultFrame(bool framed)
{
    // framed_ mirrors a live window's style, so a call without a window leaves it alone.
    if (framed == framed_ || !handle_)
        return;
    framed_ = framed;
    // TRUE makes the button redraw; otherwise the old border could stay on screen.
    send(BM_SETSTYLE, framed ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void TButton::command(WORD code)
{
    if (code == BN_CLICKED)
        click();
}

bool TButton::setProperty(const LayoutProperty& property, LayoutBinding& binding)
{
    if (property.name == "Caption")
        caption_ = property.asText();
    else if (property.name == "Default")
        default_ = property.asBoolean();
    else
        return TWinControl::setProperty(property, binding);
    return true;
}

TWinControl::WindowClass TButton::windowClass() const
{
    DWORD style = WS_VISIBLE | (default_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    if (tabStop_)
        style |= WS_TABSTOP;
    return WindowClass{"BUTTON", style, 0, caption_};
}

void TButton::setUpWindow()
{
    // Made as it starts: framed when it is the default button.
    framed_ = default_;
}
