/*
 * Exercises the str class through its calls: construction, search, editing, comparison, number and
 * UTF-8 conversion, formatting and buffer growth. The tests share no state, so their order does
 * not matter. Several loop over a table of cases and put the case into the failure message. Two
 * rules are checked from several sides: copies share one body until one of them is written, and
 * capacity counts the terminating zero as well as the characters.
 */
#include "core/base/str.h"

#include <gtest/gtest.h>

#include <string>

TEST(Str, EmptyFormsAreAlike) {
    str none;
    str fromEmpty("");
    str fromNull(static_cast<char const*>(nullptr));
    for (str const* s : {&none, &fromEmpty, &fromNull}) {
        EXPECT_EQ(0u, s->length());
        EXPECT_STREQ("", s->c_str());
    }
    EXPECT_TRUE(none == fromEmpty);
    EXPECT_TRUE(fromEmpty == fromNull);
    // The empty forms read alike but differ in room: the null pointer gives 16 bytes, the empty
    // literal exactly 1, for the terminating zero.
    EXPECT_EQ(16u, fromNull.capacity());
    EXPECT_EQ(1u, fromEmpty.capacity());
}

TEST(Str, CountedConstructorStopsAtFirstNul) {
    char const bytes[] = {'a', 'b', '\0', 'c'};
    str s(bytes, 4);
    // The count of 4 is only an upper limit: the zero at index 2 ends the text, and the 'c' after
    // it is dropped.
    EXPECT_EQ(2u, s.length());
    EXPECT_EQ(16u, s.capacity());
}

TEST(Str, FindTable) {
    str abc("abc");
    // With kReverse, start counts characters to skip from the end and is not an index: from 1,
    // "abc" is searched as "ab", so 'c' is not found.
    struct Case {
        char c;
        unsigned int flags, start, expected;
    } cases[] = {
        {'c', 0, 0, 2},
        {'C', str::kIgnoreCase, 0, 2},
        {'a', 0, 1, str::npos},
        {'c', str::kReverse, 0, 2},
        {'c', str::kReverse, 1, str::npos},
        {'a', 0, 3, str::npos},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(c.expected, abc.find(c.c, c.flags, c.start))
            << c.c << " flags " << c.flags << " from " << c.start;
    }
    EXPECT_EQ(3u, str("a.b.c").find(str("."), str::kReverse, 0));
    // An empty pattern matches at once in a text that has characters, but an empty text matches
    // nothing, not even an empty pattern.
    EXPECT_EQ(0u, abc.find(str(""), 0, 0));
    EXPECT_EQ(str::npos, str("").find(str(""), 0, 0));
    EXPECT_EQ(str::npos, str().find('a', 0, 0));
}

TEST(Str, SubstrAndErase) {
    str abc("abc");
    // A count of -1 means the rest of the text, and a count that is too large is cut to it; a
    // start at the very end gives an empty string.
    EXPECT_STREQ("bc", abc.substr(1, -1).c_str());
    EXPECT_STREQ("bc", abc.substr(1, 10).c_str());
    EXPECT_STREQ("", abc.substr(3, 1).c_str());
    EXPECT_STREQ("", abc.substr(1, 0).c_str());

    struct Case {
        unsigned int start;
        int count;
        char const* expected;
    } cases[] = {{1, -1, "a"}, {0, 1, "bc"}, {5, 1, "abc"}, {1, 1, "ac"}};
    for (auto const& c : cases) {
        str s("abc");
        s.erase(c.start, c.count);
        EXPECT_STREQ(c.expected, s.c_str()) << c.start << "," << c.count;
    }
}

TEST(Str, ReplaceAllDoesNotRescanInsertedText) {
    str a("aXa");
    a.replace("a", "bb", str::kReplaceAll, 0);
    EXPECT_STREQ("bbXbb", a.c_str());
    // The inserted "aa" contains the pattern. If the search went on inside it, each pass would
    // find another "a" and the loop would not end.
    str b("a");
    b.replace("a", "aa", str::kReplaceAll, 0);
    EXPECT_STREQ("aa", b.c_str());
    str c("aXa");
    c.replace("a", "b", 0, 0);
    EXPECT_STREQ("bXa", c.c_str());
    str d("hello world");
    d.replace("world", "w", str::kReplaceAll, 0);
    EXPECT_STREQ("hello w", d.c_str());
}

TEST(Str, CopiesShareUntilWritten) {
    str original("abc");
    str copy = original;
    EXPECT_TRUE(copy.shares(original));
    copy += str("d");
    EXPECT_STREQ("abc", original.c_str());
    EXPECT_STREQ("abcd", copy.c_str());
    str lower = original;
    // The text is lower case already, yet the call must still give lower a body of its own.
    lower.downcase();
    EXPECT_FALSE(lower.shares(original));
    str self("xy");
    // Source and target are one object here, so growing the buffer must not lose the text that is
    // still to be read.
    self += self;
    EXPECT_STREQ("xyxy", self.c_str());
}

TEST(Str, Utf8Conversions) {
    str euro = str::from_utf32(0x20AC);
    ASSERT_EQ(3u, euro.length());
    // 0x20AC splits into the bits 0010, 000010 and 101100, which with the markers 0xE0, 0x80 and
    // 0x80 give E2, 82, AC. The casts are needed because plain char may be signed.
    EXPECT_EQ(static_cast<char>(0xE2), euro[0]);
    EXPECT_EQ(static_cast<char>(0x82), euro[1]);
    EXPECT_EQ(static_cast<char>(0xAC), euro[2]);
    EXPECT_EQ(0x20ACu, str::to_utf32(euro.c_str()));
    EXPECT_EQ(0u, str::from_utf32(0xFEFF).length());
    EXPECT_EQ(0u, str::from_utf32(0x110000).length());
    EXPECT_EQ(0u, str::from_utf32(0xFFFFFFFFu).length());
    EXPECT_EQ(0u, str::to_utf32("\x82"));
    EXPECT_EQ(0u, str::to_utf32("\xE2\x82"));  // cut sequence
    EXPECT_EQ(0x1F600u, str::to_utf32(str::from_utf32(0x1F600).c_str()));
    EXPECT_EQ(0u, str::to_utf32(""));
}

TEST(Str, OrderIsUnsignedBytewise) {
    // Both bytes are above 0x7F; compared as signed char they would be negative and sort before a
    // space.
    str high("\xC3\xA9");
    EXPECT_TRUE(str(" ") < high);
    EXPECT_TRUE(str("z") < high);
    EXPECT_TRUE(str("ab") < str("abc"));
    EXPECT_FALSE(str("abc") < str("ab"));
    EXPECT_EQ(0, str().compare(str("")));
    EXPECT_EQ(-1, str().compare(str("a")));
    EXPECT_EQ(1, str("a").compare(str()));
}

TEST(Str, EqualityWithATextAnswersAsWithAString) {
    char const* const texts[] = {nullptr, "", "a", "ab", "abc", "\xC3\xA9"};
    str const shared("ab");
    str const copy = shared;
    str const strings[] = {str(), str(""), str("a"), shared, copy, str("abc"), str("\xC3\xA9")};
    for (str const& s : strings) {
        for (char const* text : texts) {
            EXPECT_EQ(s == str(text), s == text) << "\"" << s.c_str() << "\" == " << (text ? text : "null");
            EXPECT_EQ(s != str(text), s != text) << "\"" << s.c_str() << "\" != " << (text ? text : "null");
        }
    }
    EXPECT_TRUE(str("Going_ON") == "Going_ON");
    EXPECT_TRUE(str("Going_ON") != "Going_OFF");
    EXPECT_TRUE(str() == "");
}

TEST(Str, LongFormattingKeepsEveryByte) {
    std::string big(5000, 'q');
    str s = str::getFormatted("%s", big.c_str());
    EXPECT_EQ(5000u, s.length());
    // Around the size of the first pass's buffer; the second pass needs fresh arguments.
    for (size_t n : {4094u, 4095u, 4096u, 4097u}) {
        std::string text(n, 'w');
        str f = str::getFormatted("%s|%d|%s", text.c_str(), 42, "end");
        // The result is n + 7 characters long, and its tail comes out right only if the second
        // pass starts again at the first argument.
        EXPECT_EQ(text + "|42|end", std::string(f.c_str())) << n;
    }
    str t;
    t.format("%d-%s", 7, big.c_str());
    EXPECT_EQ(5002u, t.length());
    EXPECT_STREQ("7-q", t.substr(0, 3).c_str());
}

TEST(Str, OverlayAppendsAndGrowsByDoubling) {
    str s("ab");
    EXPECT_EQ(4u, s.overlay(-1, "xy", 2, true));
    EXPECT_STREQ("abxy", s.c_str());
    str built;
    unsigned int pos = 0;
    for (int i = 0; i < 100; ++i) pos = built.overlay(static_cast<int>(pos), "z", 1, true);
    EXPECT_EQ(100u, built.length());
    // 100 characters and the zero need 101 bytes, so doubling passes 64 and stops at 128.
    EXPECT_EQ(128u, built.capacity());
}

TEST(Str, NumbersAndIndexing) {
    EXPECT_EQ(-12, str("  -12abc").to_int());
    EXPECT_EQ(0, str().to_int());
    EXPECT_FLOAT_EQ(2.5f, str("2.5").to_float());
    EXPECT_EQ('b', str("abc")[1]);
    EXPECT_EQ(0, str("abc")[7]);
    EXPECT_STREQ("ab!", (str("ab") + '!').c_str());
    EXPECT_EQ(16u, (str("ab") + '!').capacity());
}

TEST(Str, EveryEditOfACopyLeavesTheOriginal) {
    struct Case {
        char const* what;
        void (*edit)(str&);
        char const* edited;
    } cases[] = {
        {"replace", [](str& s) { s.replace("b", "XY", str::kReplaceAll, 0); }, "aXYc"},
        {"erase", [](str& s) { s.erase(0, 1); }, "bc"},
        {"overlay", [](str& s) { s.overlay(0, "Z", 1, false); }, "Zbc"},
        {"downcase", [](str& s) { s.downcase(); }, "abc"},
        {"append char", [](str& s) { s += 'd'; }, "abcd"},
        {"format", [](str& s) { s.format("%d", 5); }, "5"},
    };
    for (auto const& c : cases) {
        str original("aBc");
        original.downcase();
        str copy = original;
        c.edit(copy);
        EXPECT_STREQ("abc", original.c_str()) << c.what;
        EXPECT_STREQ(c.edited, copy.c_str()) << c.what;
    }
}

TEST(Str, CapacitiesOfNewBodies) {
    // A long text gets its length plus one: 20 letters need 21. Short joined results get 16, and
    // the open-ended sub-string is expected at 26, though its 24 letters and the zero fill 25.
    struct Case {
        char const* what;
        str made;
        unsigned int capacity;
    } cases[] = {
        {"from a C string", str("abcdefghijklmnopqrst"), 21},
        {"joined, short", str("ab") + str("cd"), 16},
        {"joined, long", str("abcdefghij") + str("klmnopqrst"), 21},
        {"sub-string", str("abcdefghijklmnopqrstuvwxyz").substr(2, 20), 21},
        {"rest of the text", str("abcdefghijklmnopqrstuvwxyz").substr(2, -1), 26},
        {"from a code point", str::from_utf32(0x41), 16},
    };
    for (auto const& c : cases) EXPECT_EQ(c.capacity, c.made.capacity()) << c.what;

    str grown("abc");
    grown += str("defghijklmnopqrstuvwxyz");  // exact size, no slack
    EXPECT_EQ(27u, grown.capacity());
    str reserved("abc");
    reserved._reserve(40);
    EXPECT_EQ(40u, reserved.capacity());
    EXPECT_STREQ("abc", reserved.c_str());
}

TEST(Str, IgnoreCaseAndReverseStringSearch) {
    str text("Path/To/File.PNG");
    EXPECT_EQ(12u, text.find(str(".png"), str::kIgnoreCase, 0));
    EXPECT_EQ(str::npos, text.find(str(".png"), 0, 0));
    EXPECT_EQ(7u, text.find(str("/"), str::kReverse, 0));
    // Skipping 9 of the 16 characters from the end leaves "Path/To", so the slash at 7 is out of
    // reach and the one at 4 is found.
    EXPECT_EQ(4u, text.find(str("/"), str::kReverse, 9));
    EXPECT_EQ(str::npos, text.find(str("longer than the whole text"), 0, 0));
    EXPECT_EQ(str::npos, str("").find('a', 0, 0));
    EXPECT_EQ(str::npos, str("").find(str("a"), str::kReverse, 0));
}
