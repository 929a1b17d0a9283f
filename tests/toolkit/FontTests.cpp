// The fonts the main window is drawn with, as this system has them: the form's Tahoma and
// the symbols of the caption buttons must be the faces themselves. A stand-in of another
// width runs the labels' captions under their fields.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "toolkit/Font.h"
#include "toolkit/Handles.h"
#include "toolkit/Layout.h"
#include "toolkit/LayoutResource.h"

namespace {

// The field's text area begins inside its two-pixel frame.
constexpr int fieldTextLeft = 88 + 2;

// The face that a device context reports for the font: the one the system chose for it.
std::string faceOf(HFONT font)
{
    WindowDc screen(nullptr);
    SelectedObject selected(screen.get(), font);
    char face[LF_FACESIZE] = "";
    GetTextFaceA(screen.get(), LF_FACESIZE, face);
    return face;
}

// The main window's font as its layout gives it.
struct FormFont {
    Layout layout = readLayout(layoutResourceText("TMainForm"));
    TFont font;

    FormFont()
    {
        for (const LayoutProperty& property : layout.form.properties)
            font.setProperty(property);
    }
};

const LayoutProperty* propertyNamed(const LayoutComponent& component, const char* name)
{
    for (const LayoutProperty& property : component.properties)
        if (property.name == name)
            return &property;
    return nullptr;
}

TEST(SystemFonts, TheFormsFontIsTahomaItself)
{
    FormFont form;
    EXPECT_EQ(faceOf(form.font.handle()), "Tahoma");
}

TEST(SystemFonts, TheCaptionButtonsFindTheirSymbolFontByName)
{
    const GdiObject<HFONT> symbols(CreateFontA(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SYMBOL_CHARSET,
                                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                               DEFAULT_PITCH, "Marlett"));
    ASSERT_TRUE(symbols);
    EXPECT_EQ(faceOf(symbols.get()), "Marlett");
}

// Each label sizes itself to its caption in the form's font.
TEST(SystemFonts, EveryLabelEndsBeforeTheTextOfItsField)
{
    FormFont form;
    WindowDc screen(nullptr);
    SelectedObject selected(screen.get(), form.font.handle());
    int labels = 0;
    for (const LayoutComponent& component : form.layout.components) {
        if (component.className != "TLabel")
            continue;
        ++labels;
        SCOPED_TRACE(component.name);
        const LayoutProperty* left = propertyNamed(component, "Left");
        const LayoutProperty* caption = propertyNamed(component, "Caption");
        ASSERT_TRUE(left && caption);
        SIZE measured{};
        ASSERT_TRUE(GetTextExtentPoint32A(screen.get(), caption->asText().c_str(), int(caption->asText().size()), &measured));
        EXPECT_LE(left->asNumber() + measured.cx, fieldTextLeft) << "the caption is " << measured.cx << " pixels wide";
    }
    EXPECT_EQ(labels, 5);
}

}  // namespace
