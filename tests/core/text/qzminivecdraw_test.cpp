/*
 * Tests the glyph rasteriser TQzMiniVecDraw through its two outputs, a locked pixel block and a
 * screen that receives spans. Programs come from TGlyphProgram and are drawn between Start and
 * Stop; a null buffer passed to Start sends the spans to the screen set before. The fixture fixes
 * scale and colour, so pixel positions can be worked out by hand. Counters for rasterised and
 * cached glyphs show whether a draw was computed anew or replayed from the cache.
 */
#include "core/text/qzminivecdraw.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/text/glyphprogram.h"

namespace {

// A BGRA pixel block for the rasteriser to draw into.
struct TPixels {
    TPixels(int w, int h, uint32_t fill = 0) : width(w), height(h), data(size_t(w) * h, fill) {}
    // A view into data, not a copy, so it is valid only while this object lives. The pitch is in
    // bytes: a block 24 wide has a pitch of 96.
    TPixelBuffer Buffer() {
        TPixelBuffer b;
        b.pixels = reinterpret_cast<unsigned char*>(data.data());
        b.width = width;
        b.height = height;
        b.pitch = width * 4;
        return b;
    }
    TColor32 At(int x, int y) const { return TColor32(data[size_t(y) * width + x]); }
    int width, height;
    std::vector<uint32_t> data;
};

// Records screen spans.
class TSpanLog : public TGlyphScreen {
public:
    void Begin() override { ++begins; }
    // Vertices of successive calls are appended, so the log covers the whole test.
    void DrawSpans(TSpanVertex const* v, unsigned int count) override {
        spans.insert(spans.end(), v, v + count);
    }
    int begins = 0;
    std::vector<TSpanVertex> spans;
};

class QzMiniVecDraw : public ::testing::Test {
protected:
    QzMiniVecDraw() {
        draw.Calibrate();
        draw.mScaleX = draw.mScaleY = 4.0f;  // one font unit is one pixel
        // Colour 1 is the one that Box selects with Fill(1).
        draw.SetColor(1, TColor(1, 0, 0, 1), 1.0f);
    }
    // The buffer descriptor is a local, so Start, Draw and Stop all have to happen in here while
    // it exists.
    void DrawInto(TPixels* pixels, std::vector<unsigned char> const& program, float x, float y) {
        TPixelBuffer buffer = pixels->Buffer();
        draw.Start(x, y, &buffer);
        draw.Draw(program.data(), 0, 0);
        draw.Stop();
    }
    TQzMiniVecDraw draw;
};

}  // namespace

TEST_F(QzMiniVecDraw, FillsABoxWithFullCoverageInsideAndNothingOutside) {
    TPixels pixels(24, 24);
    std::vector<unsigned char> box = TGlyphProgram().Box(2, 2, 10, 10).End().bytes;
    DrawInto(&pixels, box, 4, 4);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
            TColor32 p = pixels.At(x, y);
            // Edges count on the sub-rows below their top: the first pixel row of the box
            // has 3 of its 4 sub-rows, the row under the box the fourth.
            bool inside = x >= 6 && x < 14 && y >= 7 && y < 14;
            // The box spans 2 to 10 and is drawn at 4, so it covers 6 to 14. Column 14 and the
            // partly covered rows 6 and 14 belong to neither group and are not checked.
            bool outside = x < 6 || x > 14 || y < 6 || y > 14;
            if (inside) {
                EXPECT_EQ(255, p.Red()) << x << "," << y;
            }
            if (outside) {
                EXPECT_EQ(0u, p.argb) << x << "," << y;
            }
        }
    }
}

TEST_F(QzMiniVecDraw, GlyphsAreCachedPerPhaseAndReplayedInTheCurrentColour) {
    std::vector<unsigned char> w = TGlyphProgram()
                                       .Fill(1)
                                       .Move(0, -8)
                                       .Line(3, 0)
                                       .Line(5, -6)
                                       .Line(7, 0)
                                       .Line(10, -8)
                                       .Line(0, -8)
                                       .End()
                                       .bytes;
    TPixels a(32, 16), b(32, 16), c(32, 16);
    DrawInto(&a, w, 2, 12);
    EXPECT_EQ(1u, draw.GetRasterisedCount());
    // Half a pixel to the right changes the phase, so the same program at the same scale needs a
    // second entry.
    DrawInto(&b, w, 2.5f, 12);  // phase 2
    EXPECT_EQ(2u, draw.GetRasterisedCount());
    EXPECT_EQ(2u, draw.GetCachedGlyphCount());

    draw.SetColor(1, TColor(0, 0, 1, 1), 1.0f);
    // Same position as the first draw, so a and c can be compared pixel by pixel: the red of one
    // must equal the blue of the other.
    DrawInto(&c, w, 2, 12);
    EXPECT_EQ(2u, draw.GetRasterisedCount());  // replayed
    int lit = 0;
    for (size_t i = 0; i < a.data.size(); ++i) {
        TColor32 red(a.data[i]), blue(c.data[i]);
        EXPECT_EQ(red.Red(), blue.Blue());
        EXPECT_EQ(0, blue.Red());
        lit += red.Red() > 0;
    }
    // Two blank images would match as well, so some pixels must really be lit.
    EXPECT_GT(lit, 20);
}

TEST_F(QzMiniVecDraw, EveryKeyFieldMakesItsOwnCacheEntry) {
    std::vector<unsigned char> box = TGlyphProgram().Box(0, -4, 4, 0).End().bytes;
    TSpanLog log;
    draw.SetScreen(&log);
    // The settings below add up and are not reset, so each draw differs from the one before it
    // only in what was just changed.
    unsigned long expected = 0;
    auto drawOnce = [&]() {
        draw.Start(10, 10, nullptr);
        draw.Draw(box.data(), 0, 0);
        draw.Stop();
    };
    drawOnce();
    EXPECT_EQ(++expected, draw.GetRasterisedCount());
    // The first stroke has to come before the second, which has no effect on its own.
    draw.mStroke[0] = 1.0f;
    drawOnce();
    EXPECT_EQ(++expected, draw.GetRasterisedCount());
    draw.mStroke[1] = 1.0f;
    drawOnce();
    EXPECT_EQ(++expected, draw.GetRasterisedCount());
    draw.mItalic = true;
    drawOnce();
    EXPECT_EQ(++expected, draw.GetRasterisedCount());
    // Cosine and sine change together to form a quarter turn, which counts as one new key.
    draw.mCos = 0.0f;
    draw.mSin = 1.0f;
    drawOnce();
    EXPECT_EQ(++expected, draw.GetRasterisedCount());
    draw.mScaleX = 5.0f;
    drawOnce();
    EXPECT_EQ(++expected, draw.GetRasterisedCount());
    // Nothing has changed since the last draw, so the count must stay where it is.
    drawOnce();
    EXPECT_EQ(expected, draw.GetRasterisedCount());
    EXPECT_GT(log.begins, 0);
    EXPECT_FALSE(log.spans.empty());
    // Span vertices come in pairs, so an odd number would mean a broken span.
    EXPECT_EQ(0u, log.spans.size() % 2);
}

TEST_F(QzMiniVecDraw, TheCacheIsBounded) {
    std::vector<unsigned char> dot = TGlyphProgram().Box(0, -1, 1, 0).End().bytes;
    TSpanLog log;
    draw.SetScreen(&log);
    draw.Start(0, 0, nullptr);
    // Goes 100 past the limit. A step of 1e-6 is larger than the spacing of floats near 1, so each
    // turn gives a different key, and all draws fall between one Start and one Stop.
    for (size_t i = 0; i < TQzMiniVecDraw::kMaxCachedGlyphs + 100; ++i) {
        draw.mCos = 1.0f - static_cast<float>(i) * 1e-6f;  // a slowly turning text
        draw.mSin = static_cast<float>(i) * 1e-6f;
        draw.Draw(dot.data(), 0, 0);
    }
    draw.Stop();
    EXPECT_LE(draw.GetCachedGlyphCount(), TQzMiniVecDraw::kMaxCachedGlyphs);
}

TEST_F(QzMiniVecDraw, SpaceAndHorizontalLinesDrawNothing) {
    std::vector<unsigned char> space = TGlyphProgram().End().bytes;
    // Runs out along the baseline and back, so the contour is closed but has no area.
    std::vector<unsigned char> flat = TGlyphProgram().Fill(1).Move(0, 0).Line(8, 0).Line(0, 0).End().bytes;
    TPixels pixels(16, 16);
    DrawInto(&pixels, space, 4, 4);
    DrawInto(&pixels, flat, 4, 4);
    for (uint32_t p : pixels.data) EXPECT_EQ(0u, p);
    // Empty results are cached too; the third draw then replays the space instead of rasterising
    // it again.
    EXPECT_EQ(2u, draw.GetCachedGlyphCount());
    DrawInto(&pixels, space, 4, 4);
    EXPECT_EQ(2u, draw.GetRasterisedCount());
}

TEST_F(QzMiniVecDraw, TheSecondStrokeIsUnusedWithoutTheFirst) {
    std::vector<unsigned char> box = TGlyphProgram().Box(2, 2, 6, 6).End().bytes;
    TPixels plain(16, 16), withSecond(16, 16), outlined(16, 16);
    // Colours 255 and 254 are those of the strokes. Both get the same green, so the checks do not
    // depend on which stroke covers a pixel.
    draw.SetColor(255, TColor(0, 1, 0, 1), 1.0f);
    draw.SetColor(254, TColor(0, 1, 0, 1), 1.0f);
    DrawInto(&plain, box, 2, 2);
    draw.mStroke[1] = 1.0f;
    DrawInto(&withSecond, box, 2, 2);
    EXPECT_EQ(plain.data, withSecond.data);
    draw.mStroke[0] = 1.0f;
    DrawInto(&outlined, box, 2, 2);
    EXPECT_NE(plain.data, outlined.data);
    // The box is drawn at 2 and spans 4 to 8, so column 3 lies just outside its left edge.
    EXPECT_GE(outlined.At(3, 5).Green(), 250);  // the stroke band left of the box
    EXPECT_EQ(255, outlined.At(6, 6).Red());    // the fill covers the strokes
}

TEST_F(QzMiniVecDraw, AlphaAccumulateOverTransparentTakesTheSpanColour) {
    std::vector<unsigned char> box = TGlyphProgram().Box(0, 0, 4, 4).End().bytes;
    TPixels pixels(8, 8);
    draw.mAlphaAccumulate = true;
    draw.SetColor(1, TColor(0, 0, 1, 0.5f), 1.0f);
    DrawInto(&pixels, box, 2, 2);
    // The box covers 2 to 6 and its first row is only partly covered, so the pixel is taken one
    // row further down.
    TColor32 p = pixels.At(3, 3);
    EXPECT_EQ(255, p.Blue());
    // Half of 255 is 127.5, which is cut to 127. The colour itself stays at full strength because
    // nothing lies under it.
    EXPECT_EQ(127, p.Alpha());
    EXPECT_EQ(0u, pixels.At(0, 0).argb);

    // Blending over keeps the pixel's alpha.
    TPixels opaque(8, 8, 0xFF000000u);
    draw.mAlphaAccumulate = false;
    DrawInto(&opaque, box, 2, 2);
    EXPECT_EQ(255, opaque.At(3, 3).Alpha());
    // The same span over opaque black mixes to half blue.
    EXPECT_EQ(127, opaque.At(3, 3).Blue());
}

TEST_F(QzMiniVecDraw, SpansClipToThePixelBlockAndReachItsLastColumn) {
    std::vector<unsigned char> wide = TGlyphProgram().Box(-20, 0, 40, 4).End().bytes;
    TPixels pixels(10, 10);
    // The box runs from -20 to 40 while the block is 10 wide, so both of its sides are cut off and
    // the first and last columns must still be filled.
    DrawInto(&pixels, wide, 0, 2);
    EXPECT_EQ(255, pixels.At(0, 3).Red());
    EXPECT_EQ(255, pixels.At(9, 3).Red());
    // Far outside the block or the coverage rows: nothing written, nothing broken.
    std::vector<unsigned char> far = TGlyphProgram().Box(-250, -250, 250, 250).End().bytes;
    // Ten pixels per font unit, so the box reaches 2500 pixels to each side of a 4 by 4 block. 250
    // is close to the largest coordinate a program can hold.
    draw.mScaleX = draw.mScaleY = 40.0f;
    TPixels small(4, 4);
    DrawInto(&small, far, 2, 2);
    EXPECT_EQ(255, small.At(1, 1).Red());
}

TEST_F(QzMiniVecDraw, UnlockedTargetsAndBadTransformsAreHarmless) {
    std::vector<unsigned char> box = TGlyphProgram().Box(0, 0, 4, 4).End().bytes;
    TPixelBuffer none;  // the texture could not be locked
    draw.Start(0, 0, &none);
    draw.Draw(box.data(), 0, 0);
    draw.Stop();
    // A zero and then a not-a-number scale: both draws must leave the block untouched.
    draw.mScaleY = 0.0f;
    TPixels pixels(8, 8);
    DrawInto(&pixels, box, 0, 0);
    draw.mScaleY = std::numeric_limits<float>::quiet_NaN();
    DrawInto(&pixels, box, 0, 0);
    for (uint32_t p : pixels.data) EXPECT_EQ(0u, p);
    // Has an opcode of 0 and no end command, so the rasteriser has to stop at the bad opcode and
    // must not look for the end.
    std::vector<unsigned char> invalid = TGlyphProgram().Fill(1).Op(0).bytes;
    // The scale is made valid again, so an empty block can only be due to the program.
    draw.mScaleY = 4.0f;
    DrawInto(&pixels, invalid, 0, 0);
    for (uint32_t p : pixels.data) EXPECT_EQ(0u, p);
}
