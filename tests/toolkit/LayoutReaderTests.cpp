// Reading the layout text: what each line kind yields and how a bad line is reported.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "toolkit/Layout.h"

namespace {

using Kind = LayoutProperty::Kind;

// The message of the ELayoutError that reading `text` raises; empty when none is raised.
std::string readError(const std::string& text)
{
    // The layout is thrown away, as only the error matters. An accepted text gives an empty
    // string, which matches none of the messages in the table of bad lines.
    try {
        readLayout(text);
    } catch (const ELayoutError& error) {
        return error.message();
    }
    return std::string();
}

TEST(LayoutReader, ReadsFormComponentsAndEveryKindOfValueInOrder)
{
    // Covers each kind of line and value in one text. Indented lines, by blanks or by a tab, are
    // properties of the header above them; blank lines and comment lines add nothing.
    const Layout layout = readLayout(
        "# the window\n"
        "form MainForm TMainForm\n"
        "    Left: 192\n"
        "    Font.Height: -11\n"
        "    Caption: \"Say \\\"hi\\\" \\\\ \xD0\xE0\xE7\"\n"
        "\n"
        "    BorderIcons: [biSystemMenu, biMinimize]\n"
        "    Font.Style: []\n"
        "component Edit1 TEdit\n"
        "\tBevelKind: bkFlat\n"
        "    # a comment among properties\n"
        "component Button1 TButton\n");

    EXPECT_EQ(layout.form.name, "MainForm");
    EXPECT_EQ(layout.form.className, "TMainForm");
    EXPECT_EQ(layout.form.line, 2);
    const std::vector<LayoutProperty>& form = layout.form.properties;
    // Stops the test here if the count is wrong, since the lines below index the list.
    ASSERT_EQ(form.size(), 5u);
    EXPECT_EQ(form[0].name, "Left");
    EXPECT_EQ(form[0].asNumber(), 192);
    EXPECT_EQ(form[1].name, "Font.Height");
    EXPECT_EQ(form[1].asNumber(), -11);
    // Each escaped quote or backslash becomes one character, and the bytes above 0x7F come through
    // unchanged.
    EXPECT_EQ(form[2].asText(), "Say \"hi\" \\ \xD0\xE0\xE7");
    EXPECT_EQ(form[3].asSet(), (std::vector<std::string>{"biSystemMenu", "biMinimize"}));
    EXPECT_EQ(form[3].line, 7);
    EXPECT_TRUE(form[4].asSet().empty());

    ASSERT_EQ(layout.components.size(), 2u);
    EXPECT_EQ(layout.components[0].name, "Edit1");
    EXPECT_EQ(layout.components[0].className, "TEdit");
    // The comment line under Edit1 neither becomes a property nor ends the component.
    ASSERT_EQ(layout.components[0].properties.size(), 1u);
    EXPECT_EQ(layout.components[0].properties[0].asName(), "bkFlat");
    EXPECT_EQ(layout.components[1].name, "Button1");
    EXPECT_TRUE(layout.components[1].properties.empty());
}

TEST(LayoutReader, WindowsLineEndsAreNoPartOfTheText)
{
    // A carriage return left on the last line would make its value "False\r", which is not a
    // boolean name, and asBoolean would raise an error.
    const Layout layout = readLayout("form F TF\r\n    Caption: \"x\"\r\n    Scaled: False\r\n");
    EXPECT_EQ(layout.form.name, "F");
    ASSERT_EQ(layout.form.properties.size(), 2u);
    EXPECT_EQ(layout.form.properties[0].asText(), "x");
    EXPECT_FALSE(layout.form.properties[1].asBoolean());
}

TEST(LayoutReader, NumbersAtTheLimitsOfThirtyTwoBits)
{
    // Both ends of the signed range are accepted, and so are leading zeros. The table of bad lines
    // below holds the first value beyond each end.
    const Layout layout = readLayout("form F TF\n    A: 2147483647\n    B: -2147483648\n    C: 007\n");
    EXPECT_EQ(layout.form.properties[0].asNumber(), 2147483647);
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, so the minus sign
    // would be applied to a literal of another type.
    EXPECT_EQ(layout.form.properties[1].asNumber(), -2147483647 - 1);
    EXPECT_EQ(layout.form.properties[2].asNumber(), 7);
}

TEST(LayoutReader, BadLinesNameTheirLineAndFault)
{
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"empty text", "", "Layout line 1: no form line"},
        {"only comments", "# nothing\n\n", "Layout line 1: no form line"},
        {"property before any header", "    Left: 1\nform F TF\n", "Layout line 1: property outside a form or component"},
        {"component before the form", "component E TEdit\nform F TF\n", "Layout line 1: component before the form line"},
        {"second form", "form F TF\nform G TG\n", "Layout line 2: second form line"},
        {"unknown line kind", "form F TF\nwidget E TEdit\n", "Layout line 2: unknown line kind widget"},
        {"header without a class", "form F\n", "Layout line 1: class name expected"},
        {"header with too much", "form F TF extra\n", "Layout line 1: unexpected text: extra"},
        {"header of a mark", "= F TF\n", "Layout line 1: 'form' or 'component' expected"},
        {"property without a colon", "form F TF\n    Left 1\n", "Layout line 2: ':' expected"},
        {"property with a blank before the colon", "form F TF\n    Left : 1\n", "Layout line 2: ':' expected"},
        {"property without a value", "form F TF\n    Left:\n", "Layout line 2: value expected"},
        {"property of a mark", "form F TF\n    Left: =1\n", "Layout line 2: value expected"},
        {"name with a trailing dot", "form F TF\n    Font.: 1\n", "Layout line 2: bad property name"},
        {"text not closed", "form F TF\n    Caption: \"abc\n", "Layout line 2: text not closed"},
        {"text ends in an escape", "form F TF\n    Caption: \"abc\\\n", "Layout line 2: unknown escape in text"},
        {"unknown escape", "form F TF\n    Caption: \"a\\nb\"\n", "Layout line 2: unknown escape in text"},
        {"text after a text", "form F TF\n    Caption: \"a\" \"b\"\n", "Layout line 2: unexpected text: \"b\""},
        {"comment after a value", "form F TF\n    Left: 1 # px\n", "Layout line 2: unexpected text: # px"},
        {"number too large", "form F TF\n    Left: 2147483648\n", "Layout line 2: number too large"},
        {"negative number too large", "form F TF\n    Left: -2147483649\n", "Layout line 2: number too large"},
        {"very long number", "form F TF\n    Left: 99999999999999999999999\n", "Layout line 2: number too large"},
        {"minus alone", "form F TF\n    Left: -\n", "Layout line 2: number expected"},
        {"number with letters", "form F TF\n    Left: 12px\n", "Layout line 2: bad number"},
        {"set not closed", "form F TF\n    Icons: [a, b\n", "Layout line 2: ',' or ']' expected"},
        {"set with an empty member", "form F TF\n    Icons: [a, ]\n", "Layout line 2: set member expected"},
        {"set of numbers", "form F TF\n    Icons: [1]\n", "Layout line 2: set member expected"},
        {"line after a Windows line end counted", "form F TF\r\n\r\n    Left 1\r\n", "Layout line 3: ':' expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readError(c.text), c.message);
    }
}

TEST(LayoutReader, ValueOfTheWrongKindNamesThePropertyAndWhatItTakes)
{
    // Reading succeeds for all four properties, because the reader does not know what kind a
    // property should have. The check comes when a value is asked for, and each property keeps its
    // line for that message.
    const Layout layout = readLayout("form F TF\n    Left: \"8\"\n    Caption: 8\n    Visible: Yes\n    Icons: bi\n");
    // The cases below use this reference when they run, so the layout must live until the loop
    // ends.
    const std::vector<LayoutProperty>& p = layout.form.properties;
    struct Case {
        const char* name;
        std::function<void()> read;
        std::string message;
    };
    // Two faults have two wordings. A value of another kind gives "takes a number"; a name of the
    // right kind but outside the allowed ones gives "cannot be Yes". For asChoice the allowed
    // names come from the caller's list, here a and b, so bi is refused.
    const Case cases[] = {
        {"text for a number", [&] { p[0].asNumber(); }, "Layout line 2: Left takes a number"},
        {"number for a text", [&] { p[1].asText(); }, "Layout line 3: Caption takes a text"},
        {"number for a name", [&] { p[1].asName(); }, "Layout line 3: Caption takes a name"},
        {"name that is no boolean", [&] { p[2].asBoolean(); }, "Layout line 4: Visible cannot be Yes"},
        {"name for a set", [&] { p[3].asSet(); }, "Layout line 5: Icons takes a set"},
        {"name outside the choices", [&] { p[3].asChoice<int>({{"a", 1}, {"b", 2}}); }, "Layout line 5: Icons cannot be bi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.read();
            // Reached only when the read raises nothing; without it such a case would pass
            // unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const ELayoutError& error) {
            EXPECT_EQ(error.message(), c.message);
        }
    }
}

}  // namespace
