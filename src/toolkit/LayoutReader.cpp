/*
 * Parses layout text into a Layout, one line at a time, and later checks the kind of each value
 * when it is asked for. readLayout cuts off a line, skips it when blank or a comment, and gives it
 * to a LineReader, whose position only moves forward as pieces are taken. An indented line adds a
 * property to the form or component opened last; any other line must open one. The first misfit
 * throws with its line number, so a caller never gets half a layout.
 */
#include "toolkit/Layout.h"

#include <limits>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isNamePart(char c) { return isNameStart(c) || isDigit(c); }

// Walks one line; every failure names that line.
class LineReader {
public:
    LineReader(const Text& line, int number) : line_(line), number_(number) {}

    [[noreturn]] void fail(const Text& what) const { throw ELayoutError(number_, what); }

    bool atEnd() const { return at_ == line_.size(); }
    // The '\0' given at the end matches none of the character tests, so the scanning loops stop
    // there without a check of their own.
    char peek() const { return atEnd() ? '\0' : line_[at_]; }

    void skipBlanks()
    {
        while (!atEnd() && isBlank(line_[at_]))
            ++at_;
    }

    // A name; with `dotted`, parts joined by dots (Font.Name).
    Text name(const char* what, bool dotted = false)
    {
        if (!isNameStart(peek()))
            fail(Text(what) + " expected");
        const std::size_t start = at_;
        // Each pass takes one part: for Font.Name it reads Font, steps over the dot and goes round
        // for Name. "Font." and "Font.9" fail, as a part must start with a letter or underscore.
        // Without `dotted` the dot is left for the caller to deal with.
        for (;;) {
            while (isNamePart(peek()))
                ++at_;
            if (!dotted || peek() != '.')
                break;
            ++at_;
            if (!isNameStart(peek()))
                fail(Text("bad ") + what);
        }
        return line_.substr(start, at_ - start);
    }

    void expect(char c, const char* what)
    {
        if (peek() != c)
            fail(Text(what) + " expected");
        ++at_;
    }

    void expectEnd()
    {
        skipBlanks();
        if (!atEnd())
            fail("unexpected text: " + line_.substr(at_));
    }

    // The first character alone decides the kind, so blanks must be skipped before the call. True
    // and False are stored as plain names here and become booleans only in asBoolean().
    void value(LayoutProperty& property)
    {
        const char c = peek();
        if (c == '"') {
            property.kind = LayoutProperty::Kind::Text;
            property.text = quotedText();
        } else if (c == '-' || isDigit(c)) {
            property.kind = LayoutProperty::Kind::Number;
            property.number = number();
        } else if (c == '[') {
            property.kind = LayoutProperty::Kind::Set;
            property.names = set();
        } else if (isNameStart(c)) {
            property.kind = LayoutProperty::Kind::Name;
            property.text = name("value");
        } else {
            fail("value expected");
        }
    }

private:
    Text quotedText()
    {
        ++at_;  // the opening quote
        Text text;
        for (;;) {
            if (atEnd())
                fail("text not closed");
            char c = line_[at_++];
            if (c == '"')
                return text;
            if (c == '\\') {
                c = peek();
                if (c != '"' && c != '\\')
                    fail("unknown escape in text");
                ++at_;
            }
            text += c;
        }
    }

    std::int32_t number()
    {
        const bool negative = peek() == '-';
        if (negative)
            ++at_;
        if (!isDigit(peek()))
            fail("number expected");
        // Counted in 64 bits and checked per digit, so no length of digits overflows.
        std::int64_t value = 0;
        // The negative range reaches one further: -2147483648 is accepted, while 2147483648 is too
        // large.
        const std::int64_t limit = std::int64_t(std::numeric_limits<std::int32_t>::max()) + (negative ? 1 : 0);
        while (isDigit(peek())) {
            value = value * 10 + (line_[at_++] - '0');
            if (value > limit)
                fail("number too large");
        }
        // Catches 12ab, where a name runs on from the digits. Other leftovers, such as the .5 of
        // 12.5, are caught by expectEnd().
        if (isNamePart(peek()))
            fail("bad number");
        return std::int32_t(negative ? -value : value);
    }

    // "[]" gives an empty set, but after a comma another member is required, so "[biSystemMenu,]"
    // fails. Repeated members are kept as they stand.
    std::vector<Text> set()
    {
        ++at_;  // the opening bracket
        std::vector<Text> names;
        skipBlanks();
        if (peek() != ']') {
            for (;;) {
                skipBlanks();
                names.push_back(name("set member"));
                skipBlanks();
                if (peek() != ',')
                    break;
                ++at_;
            }
        }
        expect(']', "',' or ']'");
        return names;
    }

    // Held by reference, so the line must outlive its reader; readLayout makes both afresh in each
    // pass of its loop.
    const Text& line_;
    int number_;
    std::size_t at_ = 0;
};

// "form NAME CLASS" or "component NAME CLASS".
LayoutComponent readHeader(LineReader& reader, int line)
{
    LayoutComponent component;
    component.line = line;
    reader.skipBlanks();
    component.name = reader.name("name");
    reader.skipBlanks();
    component.className = reader.name("class name");
    reader.expectEnd();
    return component;
}

// "    NAME: VALUE".
LayoutProperty readProperty(LineReader& reader, int line)
{
    LayoutProperty property;
    property.line = line;
    reader.skipBlanks();
    property.name = reader.name("property name", true);
    reader.expect(':', "':'");
    reader.skipBlanks();
    reader.value(property);
    reader.expectEnd();
    return property;
}

// Returns the line starting at `at` and moves `at` past its newline. The last line has none, so
// `at` ends one beyond the size, which stops the loop in readLayout: for "a\nb", of size 3, it
// goes 0, 2, 4.
Text lineAt(const Text& text, std::size_t& at)
{
    std::size_t end = text.find('\n', at);
    if (end == Text::npos)
        end = text.size();
    Text line = text.substr(at, end - at);
    at = end + 1;
    // Lines ending in CR LF lose the CR too, or it would count as unexpected text after a value.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// A # starts a comment only as the first character that is not blank; after a value it is
// unexpected text.
bool isEmptyOrComment(const Text& line)
{
    const std::size_t first = line.find_first_not_of(" \t");
    return first == Text::npos || line[first] == '#';
}

const char* kindName(LayoutProperty::Kind kind)
{
    switch (kind) {
    case LayoutProperty::Kind::Number: return "a number";
    case LayoutProperty::Kind::Text: return "a text";
    case LayoutProperty::Kind::Name: return "a name";
    case LayoutProperty::Kind::Set: return "a set";
    }
    return "a value";
}

// The kind is checked when a class asks for the value, since the reader does not know what each
// property takes. The stored line number lets the error still point into the layout.
void requireKind(const LayoutProperty& property, LayoutProperty::Kind kind)
{
    if (property.kind != kind)
        throw ELayoutError(property.line, property.name + " takes " + kindName(kind));
}

}  // namespace

std::int32_t LayoutProperty::asNumber() const
{
    requireKind(*this, Kind::Number);
    return number;
}

const Text& LayoutProperty::asText() const
{
    requireKind(*this, Kind::Text);
    return text;
}

const Text& LayoutProperty::asName() const
{
    requireKind(*this, Kind::Name);
    return text;
}

// The spelling must match exactly, so true is refused, and so is "True" in quotes, which is a text
// and not a name.
bool LayoutProperty::asBoolean() const
{
    return asChoice<bool>({{"True", true}, {"False", false}});
}

const std::vector<Text>& LayoutProperty::asSet() const
{
    requireKind(*this, Kind::Set);
    return names;
}

Layout readLayout(const Text& source)
{
    std::size_t at = 0;
    Layout layout;
    LayoutComponent* current = nullptr;
    bool haveForm = false;
    // The comparison includes the size itself, so an empty source still gives one empty line and
    // ends in the "no form line" error.
    for (int number = 1; at <= source.size(); ++number) {
        const Text line = lineAt(source, at);
        if (isEmptyOrComment(line))
            continue;
        LineReader reader(line, number);
        // line[0] exists because empty lines were skipped above. One leading blank or tab is
        // enough to make a property line; the depth of indentation has no meaning.
        if (isBlank(line[0])) {
            if (!current)
                reader.fail("property outside a form or component");
            current->properties.push_back(readProperty(reader, number));
            continue;
        }
        const Text keyword = reader.name("'form' or 'component'");
        if (keyword == "form") {
            if (haveForm)
                reader.fail("second form line");
            layout.form = readHeader(reader, number);
            haveForm = true;
            current = &layout.form;
        } else if (keyword == "component") {
            if (!haveForm)
                reader.fail("component before the form line");
            layout.components.push_back(readHeader(reader, number));
            // Adding to the vector may move its elements, so the pointer is taken anew after each
            // addition and the former one is not used again.
            current = &layout.components.back();
        } else {
            reader.fail("unknown line kind " + keyword);
        }
    }
    if (!haveForm)
        throw ELayoutError(1, "no form line");
    return layout;
}
