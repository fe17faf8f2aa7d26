/*
 * Lays out marked-up text and checks the resulting lines, runs, offsets, hit tests and drawing.
 * Make creates a graphic in the test font, whose fixed glyph width lets positions be worked out by
 * hand, and LineTexts and LineSizes reduce its lines to plain values for the tables. The legacy
 * wrap switch, the layout counter and the glyph cache belong to no single graphic, so the tests
 * restore them, compare differences or clear them first.
 */
#include "core/text/textgraphic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/random.h"
#include "core/text/fontdata.h"
#include "core/text/mvecfont.h"
#include "core/text/qzminivecdraw.h"
#include "core/text/textfont.h"
#include "core/text/textline.h"
#include "core/text/textstate.h"

namespace {

struct TGraphicDeleter {
    void operator()(TTextGraphic* g) const { TTextGraphic::Destroy(g); }
};
using TGraphicPtr = std::unique_ptr<TTextGraphic, TGraphicDeleter>;

TGraphicPtr Make(char const* text, unsigned width, unsigned flags = 0, unsigned size = 25,
                 unsigned height = 200) {
    return TGraphicPtr(
        TTextGraphic::Create(text, width, height, flags, TestFontName().c_str(), size, TColor(1, 1, 1, 1)));
}

// The text of each line's runs, as the runs delimit it.
std::vector<std::string> LineTexts(TTextGraphic const& g) {
    std::vector<std::string> out;
    std::string text = g.mText.c_str();
    for (auto const& line : g.GetLines()) {
        std::string s;
        for (TTextRun const& run : line->mRuns) {
            // mEnd is part of the run, not one past it, so an empty run has mEnd below mStart and
            // is skipped. Tags lie in no run, which is why the joined text has none.
            if (run.mEnd >= run.mStart) {
                // mEnd lies inside the last character: take it whole.
                int end = run.mEnd + 1;
                // Continuation bytes have the top bits 10. With C3 A9 at 0 and mEnd 0, end starts
                // at 1, finds A9 and moves to 2.
                while (end < static_cast<int>(text.size()) &&
                       (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
                    ++end;
                s += text.substr(run.mStart, end - run.mStart);
            }
        }
        out.push_back(s);
    }
    return out;
}

std::vector<int> LineSizes(TTextGraphic const& g) {
    std::vector<int> out;
    for (auto const& line : g.GetLines()) out.push_back(line->mSize);
    return out;
}

}  // namespace

TEST(TextGraphic, WrappingTable) {
    // At size 25 a line of n letters is 1 + 20n pixels wide: four give 81, a fifth 101, which is
    // over 100. In AA AA AAAAAA the second word ends at 101, so the line goes back to the space
    // before it. The way back to a space may cross a tag, as the last two rows show.
    struct Case {
        char const* text;
        unsigned width;
        bool legacy;
        std::vector<std::string> lines;
    } const cases[] = {
        {"AAAAAAAAAA", 100, false, {"AAAA", "AAAA", "AA"}},
        {"AAAAAAAAAA", 100, true, {"AAAAA", "AAAAA"}},  // the overflowing character stays
        {"AAA AAA", 100, false, {"AAA", "AAA"}},        // the space is lost
        {"AA AA AAAAAA", 100, false, {"AA", "AA", "AAAA", "AA"}},
        {"AAA", 10, false, {"A", "A", "A"}},     // never broken before a line's first character
        {" AAAAA", 100, false, {" AAA", "AA"}},  // a space at x = 0 is no wrap point
        {"AB\nCD", 400, false, {"AB", "CD"}},
        {"A<b>AA AA</b>A", 100, false, {"AAA", "AAA"}},
        {"A<font size=\"50\">A A</font>A", 100, false, {"AA", "AA"}},
    };
    for (Case const& c : cases) {
        // The layout is done when the graphic is created, so the switch has to be set before Make.
        // It is static and is put back after the loop for the sake of later tests.
        TTextGraphic::mLegacyLineWrap = c.legacy;
        TGraphicPtr g = Make(c.text, c.width);
        EXPECT_EQ(c.lines, LineTexts(*g)) << c.text << " in " << c.width;
    }
    TTextGraphic::mLegacyLineWrap = false;
}

TEST(TextGraphic, RunExtentsAndTabs) {
    TGraphicPtr g = Make("AAA AAA", 100);
    ASSERT_EQ(2, g->GetLineCount());
    TTextLine const& first = *g->GetLines()[0];
    ASSERT_EQ(1u, first.mRuns.size());
    EXPECT_EQ(0, first.mRuns[0].mX0);
    EXPECT_EQ(61, first.mRuns[0].mX1);  // 1 + 3 x 20 pixels
    EXPECT_EQ(25, first.mSize);
    EXPECT_EQ(79, first.mBaseline);  // 8 x (8 + 1.875) quarter pixels
    EXPECT_FLOAT_EQ(1.5f, first.mOffset);

    // The first tab puts the pen at 150, the second at 30, further left. The middle run therefore
    // has an mX1 below its mX0, and their difference, -120 here, is no width.
    TGraphicPtr tabbed = Make("A<tab pos=\"150\">A<tab pos=\"30\">A", 1000);
    ASSERT_EQ(1, tabbed->GetLineCount());
    std::vector<TTextRun> const& runs = tabbed->GetLines()[0]->mRuns;
    ASSERT_EQ(3u, runs.size());
    EXPECT_EQ(600, runs[0].mTabPos);
    EXPECT_EQ(150, runs[1].mX0);
    EXPECT_EQ(30, runs[1].mX1);  // a run ends where its tab puts the pen
    EXPECT_EQ(30, runs[2].mX0);  // a tab can move back
}

TEST(TextGraphic, AlignmentTable) {
    // In a width of 100 the left, centre and right anchors are 0, 50 and 99, and the offset takes
    // off none, half or all of the line's width. Centre wins when both flags are set. An empty
    // line has no first glyph, so just 0.5 remains. An outline moves the anchor inwards by its
    // default size of 2.
    struct Case {
        char const* text;
        unsigned flags;
        std::vector<int> anchors;
        std::vector<float> offsets;
    } const cases[] = {
        // "AA" is 41 pixels wide; every line start adds the first glyph's 1 pixel and 0.5.
        {"AA", 0, {0}, {1.5f}},
        {"AA", TTextGraphic::kCenter, {50}, {-20.5f + 1.5f}},
        {"AA", TTextGraphic::kRight, {99}, {-41.0f + 1.5f}},
        {"AA", TTextGraphic::kCenter | TTextGraphic::kRight, {50}, {-20.5f + 1.5f}},
        // A "center" tag at the start: an empty line, then centred lines until it closes.
        {"<center>AA<br>A</center>A", 0, {0, 50, 50, 0}, {0.5f, -19.0f, -9.0f, 1.5f}},
        {"<outline>AA", 0, {2}, {1.5f}},
        {"<outline>AA", TTextGraphic::kRight, {97}, {-41.0f + 1.5f}},
    };
    for (Case const& c : cases) {
        TGraphicPtr g = Make(c.text, 100, c.flags);
        ASSERT_EQ(c.anchors.size(), g->mLines.size()) << c.text;
        for (size_t i = 0; i < c.anchors.size(); ++i) {
            EXPECT_EQ(c.anchors[i], g->mLines[i]->mAnchor) << c.text << " line " << i;
            EXPECT_FLOAT_EQ(c.offsets[i], g->mLines[i]->mOffset) << c.text << " line " << i;
        }
    }
    // The empty line before a leading center tag has no height, so it does not push the text down,
    // unlike the empty line between two br tags.
    TGraphicPtr centred = Make("<center>AA</center>", 100);
    EXPECT_EQ(0, centred->GetLines()[0]->mSize);
}

TEST(TextGraphic, LineHeightsTable) {
    // A pad is added to the line that its br ends, 25 + 10 = 35, and the larger font in a line
    // sets its height.
    struct Case {
        char const* text;
        std::vector<int> sizes;
        int total;
    } const cases[] = {
        {"A", {25}, 25},
        {"A<br pad=\"10\">A", {35, 25}, 60},
        {"A<br><br>A", {25, 25, 25}, 75},  // the empty line has the font size
        {"A<br>", {25}, 25},               // a "br" at the end adds no line
        {"A<font size=\"40\">B</font>", {40}, 40},
        {"", {}, 0},
    };
    for (Case const& c : cases) {
        TGraphicPtr g = Make(c.text, 400);
        EXPECT_EQ(c.sizes, LineSizes(*g)) << c.text;
        EXPECT_EQ(c.total, g->mTotalHeight) << c.text;
    }
    TGraphicPtr empty = Make("", 100);
    EXPECT_EQ(0, empty->mLeft);

    // mTop is the anchor within the height of 200 and mYOffset the shift from it: two lines of 25
    // give -50 at the bottom and -25 in the middle. Vertical centring wins over bottom.
    TGraphicPtr bottom = Make("A<br>A", 100, TTextGraphic::kBottom, 25, 200);
    EXPECT_EQ(200, bottom->mTop);
    EXPECT_FLOAT_EQ(-50.0f, bottom->mYOffset);
    TGraphicPtr middle = Make("A<br>A", 100, TTextGraphic::kVCenter | TTextGraphic::kBottom, 25, 200);
    EXPECT_EQ(100, middle->mTop);
    EXPECT_FLOAT_EQ(-25.0f, middle->mYOffset);
}

TEST(TextGraphic, ScrollAndBounds) {
    std::string ten;
    for (int i = 0; i < 10; ++i) ten += "A<br>";
    // Ten lines of 20 make 200 in a height of 100, so five fit and five are left to scroll; the
    // limit is counted in lines.
    TGraphicPtr g = Make(ten.c_str(), 100, 0, 20, 100);
    EXPECT_EQ(10, g->GetLineCount());
    EXPECT_EQ(5, g->GetMaxScroll(1.0f, 0));
    TGraphicPtr fits = Make("A", 100, 0, 20, 100);
    EXPECT_EQ(0, fits->GetMaxScroll(1.0f, 0));

    TGraphicPtr text = Make("AA<br>AAA", 100, TTextGraphic::kRight);
    TRect bounds;
    text->GetTextBounds(&bounds, 1.0f);
    EXPECT_EQ(0, bounds.top);
    EXPECT_EQ(50, bounds.bottom);
    EXPECT_EQ(99 - 61 + 1, bounds.left);  // anchor + offset of the longer line
    EXPECT_EQ(100, bounds.right);
}

TEST(TextGraphic, LinksPickAndRollover) {
    // The link's letters span about 41 to 81: 10 lies before them, 95 in the last A, and 30 is
    // below the line's height of 25.
    TGraphicPtr g = Make("AA<a id=\"map\" color=\"#ff0000\">AA</a>A", 400);
    EXPECT_STREQ("map", g->Pick(TPoint(50, 10), 0).c_str());
    EXPECT_STREQ("", g->Pick(TPoint(10, 10), 0).c_str());
    EXPECT_STREQ("", g->Pick(TPoint(95, 10), 0).c_str());
    EXPECT_STREQ("", g->Pick(TPoint(50, 30), 0).c_str());   // below the line
    EXPECT_STREQ("", g->Pick(TPoint(300, 10), 0).c_str());  // beyond all runs

    // The result tells whether the hovered link changed, so staying on map gives false and leaving
    // it gives true.
    EXPECT_FALSE(g->Rollover(nullptr, 0));
    TPoint over(50, 10);
    EXPECT_TRUE(g->Rollover(&over, 0));
    EXPECT_STREQ("map", g->mRollover.c_str());
    EXPECT_FALSE(g->Rollover(&over, 0));
    EXPECT_TRUE(g->Rollover(nullptr, 0));
    EXPECT_TRUE(g->mRollover.empty());
}

TEST(TextGraphic, MissingCharactersFallBackAndSwitchBack) {
    // The literal is split because a hex escape runs on over following hex digits: A9 followed
    // directly by A would be read as one number.
    TGraphicPtr g = Make(
        "A\xC3\xA9"
        "A\xE4\xB8\x80"
        "A",
        1000);
    ASSERT_EQ(1, g->GetLineCount());
    std::vector<TTextRun> const& runs = g->GetLines()[0]->mRuns;
    TMvecFont* test = TFontData::GetInstance()->GetMvec(TestFontName().c_str());
    TMvecFont* fallback = TFontData::GetInstance()->GetMvec("fonts/default.mvec");
    ASSERT_NE(test, fallback);
    std::vector<std::pair<TMvecFont*, TMvecFont*>> fonts;
    for (TTextRun const& run : runs) {
        if (run.mEnd >= run.mStart) fonts.push_back({run.mFont, run.mNormalFont});
    }
    // The CJK character is in neither font: it is skipped within the run it falls into.
    ASSERT_EQ(3u, fonts.size());
    EXPECT_EQ(test, fonts[0].first);
    EXPECT_EQ(fallback, fonts[1].first);
    EXPECT_EQ(test, fonts[1].second);
    EXPECT_EQ(test, fonts[2].first);
}

TEST(TextGraphic, SettersLayOutOnlyOnChange) {
    TGraphicPtr g = Make("AA", 100);
    // The counter is static, so differences are compared, not totals. The values set next are the
    // ones Make used, and neither they nor drawing with a changed scroll may cause a layout.
    unsigned long before = TTextGraphic::mLayoutCount;
    g->SetText("AA");
    g->SetTextRect(100, 200);
    g->SetFlags(0);
    g->SetFont(TestFontName().c_str());
    g->SetLineHeight(25);
    g->SetColor(TColor(1, 1, 1, 1));
    g->mScroll = 0.5f;
    TPixelBuffer none;
    g->Draw(TVec2(10, 10), 200, 1.0f, 0, 1.0f, &none);
    EXPECT_EQ(before, TTextGraphic::mLayoutCount);
    g->SetRotation(0.0f, 0, 0);  // always lays out
    EXPECT_EQ(before + 1, TTextGraphic::mLayoutCount);
    EXPECT_FLOAT_EQ(1.0f, g->mCos);
    EXPECT_FLOAT_EQ(0.0f, g->mSin);
    g->SetColor(TColor(1, 0, 1, 1));
    g->SetFont(nullptr);
    EXPECT_STREQ("__DEFAULT", g->GetFont().c_str());
    // Three layouts: the rotation, the new colour and the change to the default font that null
    // selects.
    EXPECT_EQ(before + 3, TTextGraphic::mLayoutCount);
}

TEST(TextGraphic, DeepAndBrokenMarkupLaysOutSafely) {
    std::string deep;
    for (int i = 0; i < 50; ++i) deep += "<font size=\"" + std::to_string(20 + i) + "\"><center>";
    deep += "A";
    TGraphicPtr g = Make(deep.c_str(), 400);
    ASSERT_GE(g->GetLineCount(), 1);
    // The first 31 tags fill the entries above the base font, and the 31st has size 20 + 30; the
    // other 19 do not change the size.
    EXPECT_EQ(20 + 30, g->GetLines().back()->mSize);  // the deepest stored entry

    TGraphicPtr huge = Make("<font size=\"99999999999\">A</font><br pad=\"-99999999999\">", 400);
    // Run 0 is the empty one before the font tag, so the clamped size is in run 1.
    EXPECT_EQ(TTextState::kMaxFontSize, huge->GetLines()[0]->mRuns[1].mSize);

    // Random bytes and tag pieces: layout ends, and drawing stays inside its pixels.
    TRandom random;
    random.Seed(7);
    char const* pieces[] = {"<",
                            ">",
                            "\\",
                            "A",
                            " ",
                            "\n",
                            "<b>",
                            "</font>",
                            "<font size='9'>",
                            "<tab pos='5'>",
                            "\xC3",
                            "\xF0\x9F",
                            "<br>",
                            "<center>",
                            "</right>",
                            "<cursor>",
                            "<u>",
                            "<a id='x'>"};
    // The pixels are exactly 64 x 32 with no spare room, and the loop has no checks of its own:
    // the test passes by getting through the 200 rounds.
    std::vector<uint32_t> pixels(64 * 32);
    TPixelBuffer buffer;
    buffer.pixels = reinterpret_cast<unsigned char*>(pixels.data());
    buffer.width = 64;
    buffer.height = 32;
    buffer.pitch = 64 * 4;
    for (int round = 0; round < 200; ++round) {
        std::string text;
        int count = static_cast<int>(random.Rand32() % 30);
        for (int i = 0; i < count; ++i) text += pieces[random.Rand32() % (sizeof pieces / sizeof *pieces)];
        TGraphicPtr r = Make(text.c_str(), random.Rand32() % 120);
        r->Draw(TVec2(0, 0), 32, 1.0f, 0, 1.0f, &buffer);
    }
}

TEST(TextGraphic, DrawingAPageRasterisesEachGlyphPlacementOnce) {
    std::string page;
    for (int i = 0; i < 40; ++i) page += "the hidden harbour keeper ";
    TTextGraphic* g =
        TTextGraphic::Create(page.c_str(), 600, 2000, 0, "fonts/default.mvec", 18, TColor(0, 0, 0, 1));
    std::vector<uint32_t> pixels(640 * 400);
    TPixelBuffer buffer;
    buffer.pixels = reinterpret_cast<unsigned char*>(pixels.data());
    buffer.width = 640;
    buffer.height = 400;
    buffer.pitch = 640 * 4;
    TQzMiniVecDraw* draw = TQzMiniVecDraw::GetInstance();
    // Glyphs cached by earlier tests would lower the count, so the cache is emptied before
    // drawing.
    draw->ClearCache();
    unsigned long before = draw->GetRasterisedCount();
    g->Draw(TVec2(0, 0), 2000, 1.0f, 0, 1.0f, &buffer);
    unsigned long first = draw->GetRasterisedCount() - before;
    // 13 distinct characters at no more than 4 x 4 sub-pixel phases, far fewer than the 1,040 drawn.
    EXPECT_LE(first, 13u * 16u);
    // Equal numbers mean that no placement was rasterised twice or dropped from the cache; the
    // second drawing then adds none.
    EXPECT_EQ(first, draw->GetCachedGlyphCount());
    g->Draw(TVec2(0, 0), 2000, 1.0f, 0, 1.0f, &buffer);
    EXPECT_EQ(before + first, draw->GetRasterisedCount());
    TTextGraphic::Destroy(g);
}
