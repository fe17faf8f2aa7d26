// Text kept as a picture and drawn as one quad against the same text drawn as spans: both read
// back from a headless context over a patterned background.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/text/qzminivecdraw.h"
#include "core/text/textgraphic.h"
#include "core/text/textline.h"
#include "core/text/textspanrecorder.h"
#include "gl/support/gltestfixture.h"

namespace {

// One text and the way to draw it. The test tables fill it by position, so the order of the fields
// matters.
struct Drawing {
    char const* what;
    char const* text;
    TVec2 pos;
    float scale = 1.0f;
    float alpha = 1.0f;
    float degrees = 0.0f;
    bool highlight = false;  // roll over the link "go"
};

// Draws the same text with the picture cache off and on and compares the pixels. The cache switch
// is static and so outlives a test; setup and teardown both turn it on.
class GLTextCoverage : public GLTest {
protected:
    // The compared region in display pixels, right and bottom exclusive: 600 x 240.
    static constexpr int kLeft = 20, kTop = 20, kRight = 620, kBottom = 260;

    void SetUp() override {
        GLTest::SetUp();
        TTextGraphic::StartTextSystem();
        TTextGraphic::mCoverageCacheEnabled = true;
    }
    void TearDown() override {
        // A test that stops at a failed assertion may have left the cache off.
        TTextGraphic::mCoverageCacheEnabled = true;
        TTextGraphic::ShutDownTextSystem();
    }

    // The caller must hand the result to TTextGraphic::Destroy before the text system shuts down.
    static TTextGraphic* Make(Drawing const& d) {
        TTextGraphic* text = TTextGraphic::Create(d.text, 560, 200, 0, "fonts/default.mvec", 24,
                                                  TColor(1.0f, 0.9f, 0.2f, 1.0f));
        if (d.degrees != 0.0f) text->SetRotation(d.degrees, 100, 20);
        if (d.highlight) {
            // The link is the second run of the first line: roll over its middle.
            for (TTextRun const& run : text->GetLines()[0]->mRuns) {
                if (run.mLinkId == "go") {
                    // Run positions are relative to their line, so the line's offset is added to
                    // reach the text's own coordinates; y = 5 lies within the first line.
                    TPoint over((run.mX0 + run.mX1) / 2 + static_cast<int>(text->GetLines()[0]->mOffset), 5);
                    text->Rollover(&over, 0);
                }
            }
        }
        return text;
    }

    // One frame: stripes of colour, then the text; the region read back before the frame ends.
    std::vector<uint32_t> Frame(TTextGraphic* text, Drawing const& d,
                                TRenderer::EBlendMode blend = TRenderer::kBlendNormal) {
        // Each call is one whole frame with the same background, so two results differ only
        // through the text. How often a drawing has been repeated counts too: a picture is used
        // from the third equal frame on.
        R()->BeginDraw(false);
        mGL.ClearTo(0.1f, 0.2f, 0.3f, 1.0f);
        {
            TBegin2d block;
            R()->SetTexture(boost::shared_ptr<TTexture>());
            // Ten stripes cover x 0 to 640 and y 0 to 300, more than the region. Their differing
            // colours show up blending errors that a plain background could hide.
            for (int i = 0; i < 10; ++i)
                DrawQuad(
                    static_cast<float>(i * 64), 0, static_cast<float>(i * 64 + 64), 300,
                    TColor32(static_cast<unsigned char>(25 * i), static_cast<unsigned char>(200 - 15 * i),
                             static_cast<unsigned char>(90 + 10 * i), 255));
            R()->SetBlendMode(blend);
            text->Draw(d.pos, 300, d.scale, 0, d.alpha);
            // Back to normal, so that the additive mode of one frame does not reach the next.
            R()->SetBlendMode(TRenderer::kBlendNormal);
        }
        // A row is 600 * 4 = 2400 bytes, a multiple of four, so the default pack alignment adds no
        // padding.
        std::vector<unsigned char> rgba(size_t(kRight - kLeft) * (kBottom - kTop) * 4);
        glFinish();
        // OpenGL row 768 - 260 = 508 is display row 259, the lowest of the region.
        glReadPixels(kLeft, kHeight - kBottom, kRight - kLeft, kBottom - kTop, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba.data());
        R()->EndDraw(true);
        // Rows from the top, each pixel 0xRRGGBBAA.
        std::vector<uint32_t> region;
        for (int row = kBottom - kTop - 1; row >= 0; --row) {
            for (int col = 0; col < kRight - kLeft; ++col) {
                unsigned char const* p = &rgba[(size_t(row) * (kRight - kLeft) + col) * 4];
                region.push_back(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
            }
        }
        return region;
    }

    // How many spans of the drawing cover each pixel of the region.
    std::vector<int> SpanCounts(TTextGraphic* text, Drawing const& d) {
        // Draws the text once more with a recorder in place of the glyph screen. The recorder is
        // local, so the old screen must be put back before this returns.
        TQzMiniVecDraw* draw = TQzMiniVecDraw::GetInstance();
        TGlyphScreen* screen = draw->GetScreen();
        TTextSpanRecorder recorder;
        draw->SetScreen(&recorder);
        R()->BeginDraw(false);
        {
            TBegin2d block;
            text->Draw(d.pos, 300, d.scale, 0, d.alpha);
        }
        R()->EndDraw(false);
        draw->SetScreen(screen);
        std::vector<int> counts(size_t(kRight - kLeft) * (kBottom - kTop), 0);
        for (TRecordedSpan const& span : recorder.GetSpans()) {
            if (span.y < kTop || span.y >= kBottom) continue;
            // x1 is exclusive and the span is clipped to the region: a span from 10 to 30 on row
            // 20 raises the counts at indices 0 to 9.
            for (int x = std::max(span.x0, kLeft); x < std::min(span.x1, kRight); ++x)
                ++counts[size_t(span.y - kTop) * (kRight - kLeft) + (x - kLeft)];
        }
        return counts;
    }

    // Pixels under one span or none are equal; where spans overlap, blending them into the
    // picture first rounds differently by a step or two, and the window's own alpha (which
    // nothing shows) differs.
    static void ExpectSamePicture(std::vector<uint32_t> const& spans, std::vector<uint32_t> const& kept,
                                  std::vector<int> const& counts, char const* what) {
        ASSERT_EQ(spans.size(), kept.size());
        int differing = 0, lit = 0;
        for (size_t i = 0; i < spans.size(); ++i) {
            // Turns the index back into display coordinates for the messages: i = 605 is pixel
            // 25,21.
            int const x = kLeft + static_cast<int>(i % (kRight - kLeft));
            int const y = kTop + static_cast<int>(i / (kRight - kLeft));
            if (counts[i] > 0) ++lit;
            if (spans[i] == kept[i]) continue;
            // With at most one span there is no rounding to excuse, so the whole value must match,
            // alpha included. Only the first five mismatches are printed, but all are counted for
            // the check at the end.
            if (counts[i] <= 1) {
                if (++differing <= 5)
                    ADD_FAILURE() << what << ": pixel " << x << "," << y << " spans 0x" << std::hex
                                  << spans[i] << ", picture 0x" << kept[i];
                continue;
            }
            // Starts at 8 to leave out the alpha byte; red, green and blue may each be off by up
            // to 3.
            for (int shift = 8; shift < 32; shift += 8) {
                int const a = static_cast<int>((spans[i] >> shift) & 0xFF);
                int const b = static_cast<int>((kept[i] >> shift) & 0xFF);
                EXPECT_LE(std::abs(a - b), 3)
                    << what << ": overlapped pixel " << x << "," << y << " channel shift " << shift;
            }
        }
        EXPECT_EQ(0, differing) << what;
        // Without this, a text that drew nothing in the region would compare equal and pass.
        EXPECT_GT(lit, 50) << what << ": the text is not in the region";
    }
};

// For each drawing, the frame made with the cache off is the reference. With the cache on, the
// first two frames must still be spans and match it exactly; the third must come from the picture
// and match within the tolerance for overlaps.
TEST_F(GLTextCoverage, TheKeptPictureGivesTheSpansPixels) {
    Drawing const drawings[] = {
        {"plain", "Hello, World: quick brown fox", TVec2(40, 40)},
        {"quarter pixels", "Hello, World: quick brown fox", TVec2(40.25f, 40.75f)},
        {"scaled and faded", "Scaled <i>italic</i> text", TVec2(33.5f, 52.0f), 1.5f, 0.6f},
        {"outlined, bold, underlined",
         "<outline color='#000080' size='2'>Out</outline> <b>bold</b> <u>under</u>", TVec2(40, 60)},
        {"turned", "Turned text", TVec2(60, 40), 1.0f, 1.0f, 20.0f},
        {"link highlighted", "A <a id='go' color='#ff00ff'>link</a> here<cursor>", TVec2(40, 40), 1.0f, 1.0f,
         0.0f, true},
        {"two lines", "First line<br>second <font size='40' color='#40ff40'>big</font> line", TVec2(44, 30)},
    };
    for (Drawing const& d : drawings) {
        TTextGraphic* text = Make(d);
        TTextGraphic::mCoverageCacheEnabled = false;
        std::vector<uint32_t> spans = Frame(text, d);
        EXPECT_FALSE(text->IsDrawnFromPicture()) << d.what;
        TTextGraphic::mCoverageCacheEnabled = true;
        std::vector<uint32_t> first = Frame(text, d);
        std::vector<uint32_t> second = Frame(text, d);  // the same drawing again: its picture is kept
        EXPECT_FALSE(text->IsDrawnFromPicture()) << d.what;
        std::vector<uint32_t> kept = Frame(text, d);
        EXPECT_TRUE(text->IsDrawnFromPicture()) << d.what;
        EXPECT_EQ(spans, first) << d.what;
        EXPECT_EQ(spans, second) << d.what;
        // The counting draw comes after the checks of IsDrawnFromPicture, since it draws the same
        // text object again.
        ExpectSamePicture(spans, kept, SpanCounts(text, d), d.what);
        TTextGraphic::Destroy(text);
    }
}

// A picture fits any position with the same fraction of a pixel. From x = 40.5, a move by 7 gives
// 47.5 and reuses it; a move by 0.25 gives 40.75, where the glyph edges fall differently, and
// needs spans.
TEST_F(GLTextCoverage, WholePixelMovesReuseThePictureAndQuarterPixelMovesDrawSpans) {
    Drawing d{"moved", "Moving text, 1234", TVec2(40.5f, 40.25f)};
    TTextGraphic* text = Make(d);
    // Three equal frames: the first two draw spans and the third uses the picture.
    Frame(text, d);
    Frame(text, d);
    Frame(text, d);
    ASSERT_TRUE(text->IsDrawnFromPicture());
    struct Move {
        float dx, dy;
        bool fromPicture;
    } const moves[] = {{7, 0, true}, {-3, 11, true}, {0.25f, 0, false}, {0, 0.5f, false}};
    for (Move const& m : moves) {
        Drawing moved = d;
        moved.pos = TVec2(d.pos.x + m.dx, d.pos.y + m.dy);
        std::vector<uint32_t> picture = Frame(text, moved);
        EXPECT_EQ(m.fromPicture, text->IsDrawnFromPicture()) << m.dx << "," << m.dy;
        // The reference for the moved position is drawn with the cache off, then the cache is
        // turned on again for the frames that follow.
        TTextGraphic::mCoverageCacheEnabled = false;
        std::vector<uint32_t> spans = Frame(text, moved);
        TTextGraphic::mCoverageCacheEnabled = true;
        ExpectSamePicture(spans, picture, SpanCounts(text, moved), "moved");
        // A single frame at the old position is enough, which shows that neither the move nor the
        // uncached frame cost the text its picture. It also gives the next move the same starting
        // point.
        Frame(text, d);  // back where the picture was made
        EXPECT_TRUE(text->IsDrawnFromPicture());
    }
    TTextGraphic::Destroy(text);
}

TEST_F(GLTextCoverage, ChangesDrawSpansUntilTheyStop) {
    Drawing d{"changing", "Fading text", TVec2(40, 40)};
    TTextGraphic* text = Make(d);
    // A fade changes the drawing every frame: no picture is made.
    for (int i = 0; i < 5; ++i) {
        // Alpha runs 0.5, 0.6, 0.7, 0.8, 0.9, so no two frames in a row are equal.
        d.alpha = 0.5f + 0.1f * i;
        Frame(text, d);
        EXPECT_FALSE(text->IsDrawnFromPicture()) << i;
    }
    // d.alpha is still 0.9 from the last pass of the loop, so that frame counts as the first of
    // three equal ones and two more are enough.
    Frame(text, d);
    Frame(text, d);
    ASSERT_TRUE(text->IsDrawnFromPicture());
    // New text, colour or highlight: spans again, then a new picture.
    text->SetText("Other text");
    // The first frame after the change draws spans and serves as the reference for the picture
    // used two frames later.
    std::vector<uint32_t> changed = Frame(text, d);
    EXPECT_FALSE(text->IsDrawnFromPicture());
    Frame(text, d);
    std::vector<uint32_t> kept = Frame(text, d);
    EXPECT_TRUE(text->IsDrawnFromPicture());
    ExpectSamePicture(changed, kept, SpanCounts(text, d), "new text");
    text->SetColor(TColor(0.2f, 1.0f, 1.0f, 1.0f));
    // The colour is part of what the picture holds, so one frame after the change must be spans
    // again.
    Frame(text, d);
    EXPECT_FALSE(text->IsDrawnFromPicture());
    TTextGraphic::Destroy(text);
}

// Three equal frames would bring in the picture under normal blending. Under additive blending
// each must stay spans and equal the uncached frame exactly.
TEST_F(GLTextCoverage, OtherBlendModesDrawSpans) {
    Drawing d{"additive", "Glowing text", TVec2(40, 40)};
    TTextGraphic* text = Make(d);
    TTextGraphic::mCoverageCacheEnabled = false;
    std::vector<uint32_t> spans = Frame(text, d, TRenderer::kBlendAdditiveAlpha);
    TTextGraphic::mCoverageCacheEnabled = true;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(spans, Frame(text, d, TRenderer::kBlendAdditiveAlpha)) << i;
        EXPECT_FALSE(text->IsDrawnFromPicture());
    }
    TTextGraphic::Destroy(text);
}

}  // namespace
