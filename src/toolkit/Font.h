#pragma once

#include <windows.h>

#include "images/Text.h"
#include "toolkit/Handles.h"

struct LayoutProperty;

// A form's font, which its controls share: the stored settings, made into a system font
// when first asked for.
class TFont {
public:
    // Takes "Font.Charset", "Font.Color", "Font.Height", "Font.Name" and "Font.Style".
    bool setProperty(const LayoutProperty& property);

    HFONT handle();
    COLORREF color() const { return ::GetSysColor(colorIndex_); }

private:
    int charset_ = DEFAULT_CHARSET;
    int colorIndex_ = COLOR_WINDOWTEXT;
    int height_ = -11;  // negative: the character height, without the internal leading
    Text name_ = "Tahoma";
    bool bold_ = false, italic_ = false, underline_ = false, strikeOut_ = false;
    GdiObject<HFONT> handle_;
};
