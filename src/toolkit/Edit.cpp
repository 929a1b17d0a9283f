/*
 * Keeps the field's text in text_ until the window exists; from then on the window, where the user
 * types, holds the current text. The layout's settings are stored first and shape the window when
 * it is made. A flat frame is not part of that window: windowRect leaves room for it and
 * paintFrame draws it there.
 */
#include "toolkit/Edit.h"

#include <vector>

#include "toolkit/Layout.h"

Text TEdit::text() const
{
    if (!handle_)
        return text_;
    const int length = ::GetWindowTextLengthA(handle_);
    std::vector<char> buffer(std::size_t(length) + 1, '\0');
    const int copied = ::GetWindowTextA(handle_, buffer.data(), length + 1);
    return Text(buffer.data(), std::size_t(copied));
}

void TEdit::setText(const Text& text)
{
    // Compares with what the window holds now, since text_ does not follow the user's typing.
    if (text == this->text())
        return;
    text_ = text;
    if (handle_)
        ::SetWindowTextA(handle_, text.c_str());
}

void TEdit::enteredByKeyboard()
{
    send(EM_SETSEL, 0, -1);
}

void TEdit::paintFrame(HDC dc)
{
    if (!flat_)
        return;
    RECT bounds = boundsRect();
    ::DrawEdge(dc, &bounds, BDR_RAISEDINNER | BDR_SUNKENOUTER, BF_RECT | BF_FLAT);
}

bool TEdit::setProperty(const LayoutProperty& property, LayoutBinding& binding)
{
    const Text& name = property.name;
    if (name == "Text")
        text_ = property.asText();
    else if (name == "BevelKind")
        flat_ = property.asChoice<bool>({{"bkNone", false}, {"bkFlat", true}});
    else if (name == "BorderStyle")
        border_ = property.asChoice<bool>({{"bsNone", false}, {"bsSingle", true}});
    else
        return TWinControl::setProperty(property, binding);
    return true;
}

TWinControl::WindowClass TEdit::windowClass() const
{
    DWORD style = WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL;
    if (tabStop_)
        style |= WS_TABSTOP;
    return WindowClass{"EDIT", style, border_ ? DWORD(WS_EX_CLIENTEDGE) : 0, text_};
}

RECT TEdit::windowRect() const
{
    RECT place = boundsRect();
    // Negative amounts shrink the rectangle: bounds from 10, 10 to 110, 30 give a window from 12,
    // 12 to 108, 28.
    if (flat_)
        ::InflateRect(&place, -flatFrame, -flatFrame);
    return place;
}

void TEdit::setUpWindow()
{
    // 0: no limit of the class library's own beyond the system's largest.
    send(EM_LIMITTEXT, 0, 0);
}
