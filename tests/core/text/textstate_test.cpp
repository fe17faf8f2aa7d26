/*
 * Checks TTextState, which reads a tag or a character from the text and keeps the styles, fonts,
 * alignment, outline and link in force. Parse hands it one tag and gathers the out-parameters,
 * while the state object carries the effect on to the next call, so the order of tags within a
 * test matters. The tables of tags start each row with a new state.
 */
#include "core/text/textstate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// consumed and tabPos start at -1 to reveal a parameter left alone: the table below expects tabPos
// 0 even where no tag is found, so ParseTag has to set it.
struct TParse {
    bool found = false;
    int consumed = -1;
    bool lineBreak = false;
    int pad = 0;
    bool cursor = false;
    bool alignChanged = false;
    int tabPos = -1;
};

TParse Parse(TTextState& state, char const* text) {
    TParse r;
    r.found = state.ParseTag(text, &r.consumed, &r.lineBreak, &r.pad, &r.cursor, &r.alignChanged, &r.tabPos);
    return r;
}

void ExpectColor(TColor const& c, float r, float g, float b, float a, char const* what) {
    EXPECT_NEAR(r, c.r, 1e-6) << what;
    EXPECT_NEAR(g, c.g, 1e-6) << what;
    EXPECT_NEAR(b, c.b, 1e-6) << what;
    EXPECT_NEAR(a, c.a, 1e-6) << what;
}

}  // namespace

TEST(TextState, TagsAndTheirReports) {
    // consumed counts source bytes from the opening to the closing bracket, so the x after the 13
    // bytes of the padded br is left over. Tab positions come in quarter pixels, 150 x 4 = 600,
    // and the limit applies before that factor. Unknown tags are swallowed without a report, and a
    // tag has to start at the first byte.
    struct Case {
        char const* text;
        bool found;
        int consumed;
        bool lineBreak, cursor, alignChanged;
        int pad, tabPos;
    } const cases[] = {
        {"<br>", true, 4, true, false, false, 0, 0},
        {"<br pad=\"10\">x", true, 13, true, false, false, 10, 0},
        {"<BR PAD='7'>", true, 12, true, false, false, 7, 0},
        {"<brown>", true, 7, true, false, false, 0, 0},  // begins like "br"
        {"</p>", true, 4, true, false, false, 0, 0},
        {"<p>", true, 3, false, false, false, 0, 0},
        {"<cursor>", true, 8, false, true, false, 0, 0},
        {"<center>", true, 8, false, false, true, 0, 0},
        {"</right>", true, 8, false, false, true, 0, 0},
        {"<tab pos=\"150\">", true, 15, false, false, false, 0, 600},
        {"<tab pos=\"99999999999\">", true, 23, false, false, false, 0, TTextState::kMaxTabPos * 4},
        {"<tab>", true, 5, false, false, false, 0, 0},
        {"<blink>", true, 7, false, false, false, 0, 0},
        {"<unknown tag>", true, 13, false, false, false, 0, 0},
        {"<no end", false, -1, false, false, false, 0, 0},
        {"a<b>", false, -1, false, false, false, 0, 0},
        {"", false, -1, false, false, false, 0, 0},
    };
    for (Case const& c : cases) {
        TTextState state;
        TParse r = Parse(state, c.text);
        EXPECT_EQ(c.found, r.found) << c.text;
        EXPECT_EQ(c.consumed, r.consumed) << c.text;
        EXPECT_EQ(c.lineBreak, r.lineBreak) << c.text;
        EXPECT_EQ(c.cursor, r.cursor) << c.text;
        EXPECT_EQ(c.alignChanged, r.alignChanged) << c.text;
        EXPECT_EQ(c.pad, r.pad) << c.text;
        EXPECT_EQ(c.tabPos, r.tabPos) << c.text;
    }
}

TEST(TextState, StylesNestAndCloseInAnyCase) {
    TTextState state;
    Parse(state, "<B>");
    Parse(state, "<i>");
    Parse(state, "<u>");
    EXPECT_TRUE(state.mBold && state.mItalic && state.mUnderline);
    Parse(state, "<bold>");  // acts as "b"
    Parse(state, "</I>");
    EXPECT_TRUE(state.mBold);
    EXPECT_FALSE(state.mItalic);
    // Styles are switches, not counters: B and bold both turned it on, and one closing tag turns
    // it off.
    Parse(state, "</b>");
    Parse(state, "</u>");
    EXPECT_FALSE(state.mBold || state.mUnderline);
}

TEST(TextState, FontStack) {
    TTextState state;
    state.mFonts[0].face = "fonts/default.mvec";
    state.mFonts[0].size = 20;
    state.mFonts[0].color = TColor(1, 1, 1, 1);
    // Attributes not given are taken from the entry below, so the face stays here and the size of
    // 30 stays under the next tag.
    Parse(state, "<font size=\"30\" color=\"#00ff00\">");
    ASSERT_EQ(1, state.mFontDepth);
    EXPECT_EQ(30, state.CurrentFont().size);
    EXPECT_STREQ("fonts/default.mvec", state.CurrentFont().face.c_str());
    ExpectColor(state.CurrentFont().color, 0, 1, 0, 1, "green");
    Parse(state, "<font face=\"Fonts/Times.mvec\">");
    EXPECT_STREQ("Fonts/Times.mvec", state.CurrentFont().face.c_str());
    EXPECT_EQ(30, state.CurrentFont().size);
    Parse(state, "</font>");
    Parse(state, "</font>");
    Parse(state, "</font>");  // at depth 0 it stays there
    EXPECT_EQ(0, state.mFontDepth);
    EXPECT_EQ(20, state.CurrentFont().size);

    // A face holding a blank: the part after the blank is lower-cased.
    Parse(state, "<font face=\"My Font.mvec\">");
    EXPECT_STREQ("My font.mvec", state.CurrentFont().face.c_str());
}

TEST(TextState, FontColoursWithAndWithoutAlpha) {
    // Eight digits are read as red, green, blue and alpha; hexadecimal 80 is 128, hence 128 / 255.
    // An unreadable colour gives opaque black.
    struct Case {
        char const* tag;
        float r, g, b, a;
    } const cases[] = {
        {"<font color=\"ff000080\">", 1, 0, 0, 128 / 255.0f},
        {"<font color=\"#ff000080\">", 0, 0, 128 / 255.0f, 1},  // nine characters: opaque, low three bytes
        {"<font color=\"#336699\">", 0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1},
        {"<font color=\"zz\">", 0, 0, 0, 1},
    };
    for (Case const& c : cases) {
        TTextState state;
        Parse(state, c.tag);
        ExpectColor(state.CurrentFont().color, c.r, c.g, c.b, c.a, c.tag);
    }
}

TEST(TextState, AttributeNamesAreFoundAnywhereInTheTag) {
    TTextState state;
    state.mFonts[0].size = 16;
    // "size" first occurs inside the face value: what follows it up to the next quotes is
    // read, and that is no number.
    Parse(state, "<font face=\"bigsize.mvec\" size=\"40\">");
    EXPECT_EQ(0, state.CurrentFont().size);

    // GetAttribute is passed no size, so the buffer has room for a whole tag.
    char value[TTextState::kTagBytes];
    EXPECT_TRUE(TTextState::GetAttribute("<a id='x1'>", "id", value));
    EXPECT_STREQ("x1", value);
    EXPECT_FALSE(TTextState::GetAttribute("<a id=x1>", "id", value));
    EXPECT_FALSE(TTextState::GetAttribute("<a>", "id", value));
}

TEST(TextState, Links) {
    TTextState state;
    state.mFonts[0].color = TColor(0.5f, 0.5f, 0.5f, 1);
    Parse(state, "<a id=\"Map\" color=\"#FF0000\">");
    EXPECT_STREQ("Map", state.mLinkId.c_str());
    ExpectColor(state.mLinkColor, 1, 0, 0, 1, "link colour");
    Parse(state, "</a>");
    EXPECT_TRUE(state.mLinkId.empty());
    ExpectColor(state.mLinkColor, 0.5f, 0.5f, 0.5f, 1, "font colour after the link");
    // Closing a link and opening one without a colour both take the current font's colour, so the
    // red does not linger.
    Parse(state, "<a id=\"next\">");
    ExpectColor(state.mLinkColor, 0.5f, 0.5f, 0.5f, 1, "no colour: the font's");
    Parse(state, "<anchor>");  // any tag beginning with "a" is a link
    // The tag carried no id, and the one already in force stays.
    EXPECT_STREQ("next", state.mLinkId.c_str());
}

TEST(TextState, Outline) {
    TTextState state;
    Parse(state, "<outline>");
    EXPECT_FLOAT_EQ(2.0f, state.mOutlineSize);
    ExpectColor(state.mOutlineColor, 0, 0, 0, 0, "no colour given");
    Parse(state, "<outline color=\"#0000ff\" size=\"5\">");
    EXPECT_FLOAT_EQ(5.0f, state.mOutlineSize);
    ExpectColor(state.mOutlineColor, 0, 0, 1, 1, "blue");
    Parse(state, "<outline size=\"100000\">");
    EXPECT_FLOAT_EQ(float(TTextState::kMaxOutline), state.mOutlineSize);
    // One closing tag ends the outline although several were opened: a new one replaces the last
    // and is not stacked.
    Parse(state, "</outline>");
    EXPECT_FLOAT_EQ(0.0f, state.mOutlineSize);
    ExpectColor(state.mOutlineColor, 0, 0, 0, 0, "cleared");
}

TEST(TextState, DeepNestingStaysInsideTheStacks) {
    TTextState state;
    state.mFonts[0].size = 10;
    for (int i = 1; i <= 40; ++i) {
        std::string tag = "<font size=\"" + std::to_string(10 + i) + "\">";
        Parse(state, tag.c_str());
        Parse(state, "<right>");
    }
    // The depth counts past the stored entries so that closing tags still pair up. Tag i has size
    // 10 + i; entry 31 is the last one stored, so 41 stays in force through tags 32 to 40.
    EXPECT_EQ(40, state.mFontDepth);
    EXPECT_EQ(40, state.mAlignDepth);
    EXPECT_EQ(41, state.CurrentFont().size);  // the deepest stored entry
    EXPECT_EQ(2, state.CurrentAlign());
    // 45 closings for 40 openings show the floor at 0. The center tag closes what right opened,
    // since alignments are not matched by name.
    for (int i = 0; i < 45; ++i) {
        Parse(state, "</font>");
        Parse(state, "</center>");
    }
    EXPECT_EQ(0, state.mFontDepth);
    EXPECT_EQ(0, state.mAlignDepth);
    EXPECT_EQ(-1, state.CurrentAlign());
}

TEST(TextState, OverLongTagsKeep128Bytes) {
    // The tag opens with 12 bytes, one of them a dropped blank, so 11 of these and 117 of the x
    // are kept. No closing bracket is reached, yet the tag counts as found.
    std::string tag = "<font face=\"" + std::string(200, 'x') + "\">rest";
    TTextState state;
    TParse r = Parse(state, tag.c_str());
    EXPECT_TRUE(r.found);
    EXPECT_EQ(129, r.consumed);  // 128 kept plus the dropped blank; the rest is read as text
    EXPECT_EQ(1, state.mFontDepth);

    // Blanks outside quotes are dropped but still consumed.
    std::string spaced = "<" + std::string(300, ' ') + "b>";
    TTextState other;
    TParse s = Parse(other, spaced.c_str());
    EXPECT_EQ(static_cast<int>(spaced.size()), s.consumed);
    EXPECT_TRUE(other.mBold);
}

TEST(TextState, CharactersAndEscapes) {
    // C3 A9 gives 3 x 64 + 0x29 = 0xE9. The cut-short E2 82 uses the bits it has, 2 x 64 + 2 =
    // 0x82, and takes two bytes. Entities are not decoded here, so the ampersand comes back as one
    // character.
    struct Case {
        char const* text;
        size_t length;
        uint32_t code;
        int bytes;
        bool escaped;
    } const cases[] = {
        {"A", 1, 'A', 1, false},
        {"\xC3\xA9", 2, 0xE9, 2, false},
        {"\xE2\x82\xAC", 3, 0x20AC, 3, false},
        {"\xF0\x9F\x98\x80", 4, 0x1F600, 4, false},
        {"\xE2\x82", 2, (0x2u << 6) | 0x2, 2, false},  // cut short: never past the end
        {"\x80", 1, 0x80, 1, false},
        {"\\<", 2, '<', 2, true},
        {"\\\\", 2, '\\', 2, true},
        {"\\ ", 2, ' ', 2, true},
        {"\\", 1, 0, 1, true},
        {"&amp;", 5, '&', 1, false},
        {"", 0, 0, 0, false},
    };
    for (Case const& c : cases) {
        // 1234 is expected in no row, so it shows that the code is written even for empty text.
        uint32_t code = 1234;
        bool escaped = false;
        int n = TTextState::ReadChar(c.text, c.length, 0, &code, &escaped);
        EXPECT_EQ(c.bytes, n) << c.text;
        EXPECT_EQ(c.code, code) << c.text;
        EXPECT_EQ(c.escaped, escaped) << c.text;
    }
}
