/*
 * Collects a layout's font settings and makes a GDI font from them on demand. Each accepted
 * setting discards the font made before, so the next call of handle() builds one from the current
 * values. The TFont keeps ownership of the handle it gives out.
 */
#include "toolkit/Font.h"

#include "toolkit/Layout.h"
#include "toolkit/SystemColors.h"
#include "toolkit/SystemError.h"

namespace {

constexpr const char prefix[] = "Font.";

}  // namespace

bool TFont::setProperty(const LayoutProperty& property)
{
    // sizeof counts the terminating zero, hence the minus one: five characters are compared and
    // then cut off, so "Font.Height" leaves "Height".
    if (property.name.compare(0, sizeof prefix - 1, prefix) != 0)
        return false;
    const Text name = property.name.substr(sizeof prefix - 1);
    if (name == "Charset") {
        charset_ = property.asChoice<int>({{"DEFAULT_CHARSET", DEFAULT_CHARSET},
                                           {"ANSI_CHARSET", ANSI_CHARSET},
                                           {"RUSSIAN_CHARSET", RUSSIAN_CHARSET}});
    } else if (name == "Color") {
        colorIndex_ = systemColorIndex(property);
    } else if (name == "Height") {
        height_ = property.asNumber();
    } else if (name == "Name") {
        name_ = property.asText();
    } else if (name == "Style") {
        // The set names just the styles that are on, so the others must be cleared first: fsBold
        // alone, set after fsItalic, leaves only bold.
        bold_ = italic_ = underline_ = strikeOut_ = false;
        for (const Text& style : property.asSet()) {
            bool* flag = style == "fsBold" ? &bold_ : style == "fsItalic" ? &italic_
                       : style == "fsUnderline" ? &underline_ : style == "fsStrikeOut" ? &strikeOut_ : nullptr;
            if (!flag)
                throw ELayoutError(property.line, "Font.Style cannot hold " + style);
            *flag = true;
        }
    } else {
        return false;
    }
    handle_.reset();
    return true;
}

HFONT TFont::handle()
{
    if (!handle_) {
        handle_ = GdiObject<HFONT>(::CreateFontA(height_, 0, 0, 0, bold_ ? FW_BOLD : FW_NORMAL, italic_, underline_,
                                                 strikeOut_, DWORD(charset_), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                                 DEFAULT_QUALITY, DEFAULT_PITCH, name_.c_str()));
        if (!handle_)
            raiseLastSystemError();
    }
    return handle_.get();
}
