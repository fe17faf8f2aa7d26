// A line of text drawn on the screen of a headless context and read back.
#include <vector>

#include "core/render/statsoverlay.h"
#include "core/text/qzminivecdraw.h"
#include "core/text/textgraphic.h"
#include "core/text/textline.h"
#include "core/texture/texture.h"
#include "gl/support/gltestfixture.h"

namespace {

// Draws text on a black screen or into a texture and checks which pixels it lights. The screen
// tests read back before EndDraw, while the frame is still in the back buffer.
class GLText : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        TTextGraphic::StartTextSystem();
    }
    void TearDown() override { TTextGraphic::ShutDownTextSystem(); }

    // The lit pixels of a region as a bounding box; false when none is lit.
    bool LitBox(int x0, int y0, int x1, int y1, int* left, int* top, int* right, int* bottom) {
        // The region excludes x1 and y1, while the box returned includes its right and bottom
        // pixels.
        int w = x1 - x0, h = y1 - y0;
        std::vector<unsigned char> rgba(size_t(w) * h * 4);
        glFinish();
        glReadPixels(x0, kHeight - y1, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        bool any = false;
        *left = *top = 1 << 30;
        *right = *bottom = -1;
        for (int row = 0; row < h; ++row) {
            for (int col = 0; col < w; ++col) {
                unsigned char const* p = &rgba[(size_t(row) * w + col) * 4];
                // Alpha is ignored because the background is cleared to opaque black; any colour
                // at all counts as lit.
                if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
                // The readback starts with the lowest row: with y1 = 200, row 0 is display row
                // 199.
                int x = x0 + col, y = y1 - 1 - row;  // rows from the top
                any = true;
                *left = std::min(*left, x);
                *right = std::max(*right, x);
                *top = std::min(*top, y);
                *bottom = std::max(*bottom, y);
            }
        }
        return any;
    }
};

TEST_F(GLText, ALineOfTextLightsPixelsOnlyInsideItsBox) {
    TTextGraphic* text =
        TTextGraphic::Create("Hello, World", 400, 100, 0, "fonts/default.mvec", 24, TColor(1, 1, 1, 1));
    // The height check below uses the first line alone, which stands for the whole text only if it
    // did not wrap.
    ASSERT_EQ(1, text->GetLineCount());
    TTextLine const& line = *text->GetLines()[0];
    R()->BeginDraw(false);
    mGL.ClearTo(0, 0, 0, 1);
    {
        TBegin2d block;
        text->Draw(TVec2(100, 100), 100, 1.0f, 0, 1.0f);
    }
    int left, top, right, bottom;
    // The region reaches well past the text's box on all sides, so that pixels outside the box
    // would be found.
    ASSERT_TRUE(LitBox(50, 50, 600, 200, &left, &top, &right, &bottom));
    // Inside the box: from the line start to its end, within the line's height.
    EXPECT_GE(left, 100);
    EXPECT_LE(left, 104);
    // mRight is relative to the drawing position, hence the 100; the last glyph may end up to 6
    // pixels short of it or 2 past it.
    EXPECT_GE(right, 100 + text->mRight - 6);
    EXPECT_LE(right, 100 + text->mRight + 2);
    EXPECT_GE(top, 100);
    EXPECT_LE(bottom, 100 + line.mSize);
    EXPECT_GT(bottom - top, 15);  // "H" to the comma's tail
    R()->EndDraw(true);
    TTextGraphic::Destroy(text);
}

TEST_F(GLText, TheStatisticsDisplayShowsItsText) {
    R()->BeginDraw(false);
    mGL.ClearTo(0, 0, 0, 1);
    TStatsOverlay overlay;
    overlay.Draw(60.0f);
    int left, top, right, bottom;
    ASSERT_TRUE(LitBox(0, 0, 400, 100, &left, &top, &right, &bottom));
    EXPECT_LT(left, 8);
    EXPECT_GT(right, 150);  // the second column starts at the tab stop
    // Four lines take 64 rows, which leaves 8 for the margin.
    EXPECT_LT(bottom, 72);  // four lines of 16 pixels
    R()->EndDraw(true);
}

TEST_F(GLText, ScaleZeroDrawsNothing) {
    TTextGraphic* text = TTextGraphic::Create("Hello", 400, 100, 0, nullptr, 24, TColor(1, 1, 1, 1));
    R()->BeginDraw(false);
    mGL.ClearTo(0, 0, 0, 1);
    {
        TBegin2d block;
        text->Draw(TVec2(100, 100), 100, 0.0f, 0, 1.0f);
        // A negative scale must not draw a mirrored text either; the region starts at 0,0 so that
        // one up and left of the position would be seen.
        text->Draw(TVec2(100, 100), 100, -1.0f, 0, 1.0f);
    }
    int left, top, right, bottom;
    EXPECT_FALSE(LitBox(0, 0, 600, 300, &left, &top, &right, &bottom));
    R()->EndDraw(true);
    TTextGraphic::Destroy(text);
}

TEST_F(GLText, TextDrawnIntoATextureStaysInsideItsBox) {
    boost::shared_ptr<TTexture> texture = TTexture::Create(128, 64, true);
    ASSERT_TRUE(texture);
    TTextGraphic* text = TTextGraphic::Create("Hi", 100, 40, 0, nullptr, 20, TColor(1, 0, 0, 1));
    text->SetAlphaBlend();
    // Drawn straight into the texture, outside any BeginDraw and EndDraw.
    text->Draw(TVec2(10, 10), 40, 1.0f, 0, 1.0f, texture);
    TColor32* pixels = nullptr;
    unsigned int pitch = 0;
    ASSERT_TRUE(texture->Lock(&pixels, &pitch));
    int lit = 0;
    for (unsigned y = 0; y < 64; ++y) {
        for (unsigned x = 0; x < 128; ++x) {
            // The pitch counts pixels, not bytes, since it indexes a TColor32 pointer.
            TColor32 p = pixels[y * pitch + x];
            if (p.Alpha() == 0) continue;
            ++lit;
            // Holds for partly covered edge pixels too: coverage goes into alpha, and red is not
            // darkened by the transparent background.
            EXPECT_EQ(255, p.Red());  // accumulated over transparent: the text's colour
            // The box starts at 10,10 and is 20 rows high, the font size, so y runs from 10 to 29;
            // one pixel is allowed past mRight.
            EXPECT_TRUE(x >= 10 && x <= 10 + unsigned(text->mRight) + 1 && y >= 10 && y < 30)
                << x << "," << y;
        }
    }
    texture->Unlock();
    // The checks in the loop apply only to lit pixels, so an empty texture would otherwise pass.
    EXPECT_GT(lit, 30);
    TTextGraphic::Destroy(text);
}

}  // namespace
