// Typed text shown through markup: only the markup characters and the escape character are
// escaped, and a range is taken by bytes.
#include "core/text/markupescape.h"

#include <gtest/gtest.h>

TEST(MarkupEscape, EscapesTheMarkupAndEscapeCharactersOnly) {
    struct Case {
        char const* text;
        char const* escaped;
    } const cases[] = {
        {"", ""},
        {"Ann", "Ann"},
        {"<b>", "\\<b\\>"},
        {"a\\b", "a\\\\b"},
        {"%1% & \"x\"", "%1% & \"x\""},
        {"\xc3\xa9<", "\xc3\xa9\\<"},
    };
    for (Case const& c : cases) EXPECT_STREQ(c.escaped, EscapeMarkup(str(c.text)).c_str()) << c.text;
}

TEST(MarkupEscape, ARangeIsClampedToTheText) {
    str const text("x<y>z");
    EXPECT_STREQ("\\<y", EscapeMarkup(text, 1, 3).c_str());
    EXPECT_STREQ("\\>z", EscapeMarkup(text, 3, 99).c_str());
    EXPECT_STREQ("", EscapeMarkup(text, 4, 2).c_str());
}
