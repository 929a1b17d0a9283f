/*
 * Checks the text errorDisplayText returns for a message. The first test feeds it a table of
 * endings on both sides of the dividing byte, and the second goes through the upper half of the
 * byte range with messages of a single byte.
 */
#include <gtest/gtest.h>

#include "toolkit/ErrorText.h"

namespace {

// The period goes after every last byte above '.' (0x2E), compared unsigned.
TEST(ErrorDisplayText, AddsOnePeriodOnlyAfterBytesAbovePeriod)
{
    struct Case {
        const char* name;
        Text message;
        Text expected;
    };
    // Only the last byte decides: "a.b" still gets a period, since its own one is inside. The last
    // case passes its lengths, because a plain literal would end at the zero byte.
    const Case cases[] = {
        {"empty stays empty", "", ""},
        {"period", "Done.", "Done."},
        {"only a period", ".", "."},
        {"exclamation mark", "Stop!", "Stop!"},
        {"closing parenthesis", "(x)", "(x)"},
        {"hyphen", "a-", "a-"},
        {"space", "a ", "a "},
        {"line feed", "a\n", "a\n"},
        {"carriage return", "a\r", "a\r"},
        {"tab", "a\t", "a\t"},
        {"slash, first byte above the period", "a/", "a/."},
        {"question mark", "Why?", "Why?."},
        {"digit", "Code: 5", "Code: 5."},
        {"letter", "Stream read error", "Stream read error."},
        {"trailing backslash", "Cannot open file C:\\dir\\", "Cannot open file C:\\dir\\."},
        {"first Cyrillic byte", "\xC0", "\xC0."},
        {"last Cyrillic byte", "\xFF", "\xFF."},
        {"Cyrillic word in code page 1251", "Ошибка", "Ошибка."},
        {"period inside, letter at the end", "a.b", "a.b."},
        {"embedded zero byte before the end", Text("a\0b", 3), Text("a\0b.", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorDisplayText(c.message), c.expected);
    }
}

// A signed char comparison would see 0xC0..0xFF as negative and drop the period.
TEST(ErrorDisplayText, CyrillicLastLetterIsNotTakenAsNegative)
{
    // The counter is an int because an unsigned char would wrap from 0xFF to 0 and the loop would
    // not end.
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        SCOPED_TRACE(byte);
        const Text message(1, char(byte));
        EXPECT_EQ(errorDisplayText(message), message + ".");
    }
}

}  // namespace
