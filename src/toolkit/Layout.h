#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "images/Exception.h"
#include "images/Text.h"

// The text form of a window's layout, as its resource holds it:
//
//   # comment
//   form MainForm TMainForm          a form line: the form's name and class
//       Caption: "Slicer"            indented lines set properties, in this order
//   component Edit1 TEdit            then one line per component, name and class
//       Left: 88                     a number
//       BevelKind: bkFlat            a name
//       BorderIcons: [biSystemMenu]  a set of names
//       OnClick: Edit1Click          an event, bound to the handler of that name
//
// Texts are quoted, with \" and \\ inside. The resource is UTF-8 and is handed to the
// reader already converted to the system's code page.

// A layout that cannot be read or applied; the message names the line and what is wrong.
class ELayoutError : public Exception {
public:
    ELayoutError(int line, const Text& what) : Exception("Layout line " + std::to_string(line) + ": " + what) {}
};

// One stored property. Its accessors check the kind of value the class expects of it.
struct LayoutProperty {
    enum class Kind { Number, Text, Name, Set };

    Text name;
    int line = 0;
    Kind kind = Kind::Number;
    std::int32_t number = 0;
    Text text;                // the text, or the name
    std::vector<Text> names;  // the set's members

    std::int32_t asNumber() const;
    const Text& asText() const;
    const Text& asName() const;
    bool asBoolean() const;  // the names True and False
    const std::vector<Text>& asSet() const;

    // The value of the name among `choices`: asChoice<int>({{"bkNone", 0}, {"bkFlat", 1}}).
    template <class T>
    T asChoice(std::initializer_list<std::pair<const char*, T>> choices) const
    {
        const Text& chosen = asName();
        for (const auto& choice : choices) {
            if (chosen == choice.first)
                return choice.second;
        }
        throw ELayoutError(line, name + " cannot be " + chosen);
    }
};

// The form or one of its components: its name, class and properties in the stored order.
struct LayoutComponent {
    Text name;
    Text className;
    int line = 0;
    std::vector<LayoutProperty> properties;
};

struct Layout {
    LayoutComponent form;
    std::vector<LayoutComponent> components;
};

// Reads the whole text; a line that does not fit the format raises ELayoutError.
Layout readLayout(const Text& text);
