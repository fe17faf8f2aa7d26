/*
 * Checks how TMvecFont reads font images and how TFontData finds and caches fonts. The small cases
 * build an image in memory from SampleGlyphs, damage it where needed and hand a heap copy to the
 * font; LogCapture collects the debug lines written meanwhile. The last two tests need more than
 * the code: font files made by the build, and for the converter check also an installed TrueType
 * font, which FreeType measures for comparison.
 */
#include "core/text/mvecfont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/debug.h"
#include "core/io/file.h"
#include "core/text/fontdata.h"
#include "core/text/glyphprogram.h"
#include "testpaths.h"

namespace {

// "W" from -8 up to the baseline, "g" reaching 3 below it, "_" reaching 5 (ignored for the
// descent) and a tall "\u00c9" that must be squeezed.
std::vector<TTestGlyph> SampleGlyphs() {
    // Codes must ascend, and the position in this list is the glyph index the tests use: the space
    // is 0, "W" is 1 and 0xC9 is 4.
    return {
        {' ', 0, 0, 0, 0, 4, TGlyphProgram().End().bytes},
        {'W', 0, 10, -8, 0, 11, TGlyphProgram().Box(0, -8, 10, 0).End().bytes},
        {'_', 0, 6, 4, 5, 6, TGlyphProgram().Box(0, 4, 6, 5).End().bytes},
        {'g', 0, 6, -5, 3, 7, TGlyphProgram().Box(0, -5, 6, 3).End().bytes},
        {0xC9, 0, 8, -14, 0, 9, TGlyphProgram().Box(0, -14, 8, 0).End().bytes},
    };
}

// Collects debug output for the life of the object. The sink holds this, so the object must stay
// where it was constructed. The destructor sets the sink to null and does not bring back an
// earlier one, so captures do not nest.
struct LogCapture {
    LogCapture() {
        SetDbgSink([this](char const* line) { lines += line; });
    }
    ~LogCapture() { SetDbgSink(nullptr); }
    std::string lines;
};

}  // namespace

TEST(MvecFont, MetricsAndLookups) {
    std::vector<unsigned char> image = MakeMvec(SampleGlyphs());
    TMvecFont font(CopyImage(image), image.size(), "sample");
    ASSERT_EQ(5, font.GetGlyphCount());
    EXPECT_FLOAT_EQ(8.0f, font.GetAscent());
    EXPECT_FLOAT_EQ(3.0f, font.GetDescent());  // "_" does not count
    EXPECT_EQ(1, font.GetGlyphIndex('W'));
    EXPECT_EQ(-1, font.GetGlyphIndex('x'));
    // The valid indices are 0 to 4, so 5 is the first one past the end.
    EXPECT_EQ(nullptr, font.GetGlyphData(5));
    EXPECT_EQ(nullptr, font.GetGlyphData(-1));
    EXPECT_EQ(8, font.GetGlyphData(0)[0]);  // the space is the end command alone
    EXPECT_FLOAT_EQ(11.0f, font.GetGlyphAdvance(1));
    // An index out of range gives a neutral value instead of a failure: an advance of 0 here, a
    // vertical scale of 1 below.
    EXPECT_FLOAT_EQ(0.0f, font.GetGlyphAdvance(9));
    EXPECT_FLOAT_EQ(0.8f, font.GetLinePercent());
    // L = 11 * 0.2 / 0.8 = 2.75: 0.15 / 0.2 of it above, 0.05 / 0.2 below.
    EXPECT_FLOAT_EQ(2.0625f, font.GetLeading(true));
    EXPECT_FLOAT_EQ(0.6875f, font.GetLeading(false));
    // "W" is 8 high and fits the upper room, so it keeps its full height.
    EXPECT_FLOAT_EQ(1.0f, font.GetGlyphScaleY(1));
    // Upper room 8 + 2.0625: the 14-high capital is squeezed to fit it.
    EXPECT_NEAR(10.0625f / 14.0f, font.GetGlyphScaleY(font.GetGlyphIndex(0xC9)), 1e-6);
    EXPECT_FLOAT_EQ(1.0f, font.GetGlyphScaleY(77));
}

TEST(MvecFont, MalformedImagesAreRefusedWithALogLine) {
    std::vector<unsigned char> good = MakeMvec(SampleGlyphs());
    struct Case {
        char const* what;
        std::vector<unsigned char> image;
    };
    std::vector<Case> cases;
    {
        auto bad = good;
        bad[3] = '3';
        cases.push_back({"bad magic", bad});
    }
    // The header takes 12 bytes and a record 18, so 40 bytes end inside the second record, which
    // spans 30 to 47.
    cases.push_back({"records past the end", std::vector<unsigned char>(good.begin(), good.begin() + 40)});
    // Cuts the end command and the last y coordinate off the final program.
    cases.push_back({"program cut short", std::vector<unsigned char>(good.begin(), good.end() - 3)});
    {
        auto glyphs = SampleGlyphs();
        // The path stops at (4, 4) and does not come back to its start at (0, 0).
        glyphs[1].program = TGlyphProgram().Fill(1).Move(0, 0).Line(4, 0).Line(4, 4).End().bytes;
        cases.push_back({"open contour", MakeMvec(glyphs)});
    }
    {
        auto glyphs = SampleGlyphs();
        glyphs[1].program = TGlyphProgram().Op(9).End().bytes;
        cases.push_back({"unknown opcode", MakeMvec(glyphs)});
    }
    {
        auto glyphs = SampleGlyphs();
        glyphs[1].program = TGlyphProgram().Op(1).Op(1).End().bytes;
        cases.push_back({"two new shapes", MakeMvec(glyphs)});
    }
    {
        auto glyphs = SampleGlyphs();
        // Puts "W" (0x57) before the space (0x20), so the codes no longer ascend.
        std::swap(glyphs[0], glyphs[1]);
        cases.push_back({"unsorted codes", MakeMvec(glyphs)});
    }
    {
        auto glyphs = SampleGlyphs();
        // With every top and bottom at 0, the glyphs give neither ascent nor descent.
        for (auto& g : glyphs) g.top = g.bottom = 0;
        cases.push_back({"no line height", MakeMvec(glyphs)});
    }
    {
        auto bad = good;
        // The header and the first record are skipped, and the offset is the last field of a
        // record, 14 bytes in. Its lowest and highest bytes are set, low byte first, so it stays
        // positive even as a signed number.
        bad[12 + 18 + 14] = 0xFF;  // program offset of "W" far past the end
        bad[12 + 18 + 17] = 0x7F;
        cases.push_back({"program offset past the end", bad});
    }
    for (Case const& c : cases) {
        // A new capture for each case, made before the font, so the line found below was written
        // for this image.
        LogCapture log;
        TMvecFont font(CopyImage(c.image), c.image.size(), "broken");
        EXPECT_EQ(0, font.GetGlyphCount()) << c.what;
        EXPECT_FALSE(font.IsUsable()) << c.what;
        EXPECT_EQ(-1, font.GetGlyphIndex('W')) << c.what;
        EXPECT_NE(std::string::npos, log.lines.find("broken")) << c.what;
    }
    // A null image of size 0 is accepted and gives a font without glyphs.
    TMvecFont none(nullptr, 0);
    EXPECT_EQ(0, none.GetGlyphCount());
}

TEST(MvecFont, TheBuiltInFontCoversItsRanges) {
    std::unique_ptr<TMvecFont> font(TFontData::MakeBuiltIn());
    ASSERT_TRUE(font->IsUsable());
    // Samples both ends of printable ASCII, then Latin-1, the euro sign and the trademark sign.
    for (uint32_t code : {0x20u, 0x41u, 0x7Eu, 0xA1u, 0xE9u, 0xFFu, 0x20ACu, 0x2122u}) {
        EXPECT_GE(font->GetGlyphIndex(code), 0) << std::hex << code;
    }
    EXPECT_EQ(-1, font->GetGlyphIndex(0x4E00));
    EXPECT_GT(font->GetAscent(), 0.0f);
    EXPECT_GT(font->GetDescent(), 0.0f);
}

TEST(FontData, MissingAndBrokenFontsFallBack) {
    TFontData cache;
    // Declared after the cache, so the sink is removed before the cache is destroyed.
    LogCapture log;
    TMvecFont* builtIn = cache.GetMvec("__DEFAULT");
    EXPECT_TRUE(builtIn->IsUsable());
    EXPECT_EQ(builtIn, cache.GetMvec(""));
    EXPECT_EQ(builtIn, cache.GetMvec("__DEFAULT"));  // loaded once

    TMvecFont* missing = cache.GetMvec("fonts/no-such-font.mvec");
    ASSERT_NE(nullptr, missing);
    EXPECT_TRUE(missing->IsUsable());
    EXPECT_NE(std::string::npos, log.lines.find("no-such-font"));
    EXPECT_EQ(missing, cache.GetMvec("fonts/no-such-font.mvec"));
}

TEST(FontData, SampleFontsAreMadeAtBuildTime) {
    TFile::ScanForResources();  // the build wrote them into assets/fonts/
    TFontData cache;
    for (char const* name : {"fonts/default.mvec", "fonts/times.mvec", "fonts/georgia.mvec"}) {
        TMvecFont* font = cache.GetMvec(name);
        ASSERT_TRUE(font->IsUsable()) << name;
        EXPECT_GE(font->GetGlyphIndex(0x153), 0) << name;  // the sample fonts have Latin Extended-A
    }
    // Compares one glyph index in two fonts. Different widths show that the names did not both end
    // at the same fallback font.
    EXPECT_NE(cache.GetMvec("fonts/times.mvec")->GetGlyphAdvance(33),
              cache.GetMvec("fonts/default.mvec")->GetGlyphAdvance(33));
}

// The converter's output has the advance widths FreeType reports, in 1/64 em.
TEST(MvecConverter, AdvancesMatchFreeType) {
    std::ifstream in(std::string(VELMORA_ASSETS) + "/fonts/default.mvec", std::ios::binary);
    std::vector<unsigned char> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened reads as empty, so a missing asset stops the test here.
    ASSERT_FALSE(image.empty());
    TMvecFont font(CopyImage(image), image.size(), "default");
    ASSERT_TRUE(font.IsUsable());

    FT_Library library;
    ASSERT_EQ(0, FT_Init_FreeType(&library));
    FT_Face face;
    ASSERT_EQ(0, FT_New_Face(library, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, &face));
    int checked = 0;
    for (uint32_t code = 0x20; code < 0x180; ++code) {
        FT_UInt index = FT_Get_Char_Index(face, code);
        int glyph = font.GetGlyphIndex(code);
        // FreeType returns index 0 for a character the face lacks; the converted font must lack it
        // as well.
        if (index == 0) {
            EXPECT_EQ(-1, glyph);
            continue;
        }
        ASSERT_EQ(0, FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING));
        // FT_LOAD_NO_SCALE leaves the advance in the face's own units. With 2048 units per em, an
        // advance of 1024 becomes 32.
        double expected = face->glyph->metrics.horiAdvance * 64.0 / face->units_per_EM;
        ASSERT_GE(glyph, 0) << std::hex << code;
        // Advances are stored in steps of 1/128, so rounding to the nearest step may be off by
        // half a step.
        EXPECT_NEAR(expected, font.GetGlyphAdvance(glyph), 0.5 / 128.0 + 1e-6) << std::hex << code;
        ++checked;
    }
    // The loop covers 352 codes; this keeps the test from passing when nearly all of them were
    // skipped.
    EXPECT_GT(checked, 300);
    // The face goes first, because closing the library also destroys the faces opened from it.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
