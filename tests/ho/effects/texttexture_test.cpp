// Text textures on the headless engine: their sizes, that the text is in them in its colour
// on a transparent ground, and that a call while another render target is open still gives a
// texture, with nothing drawn in it.
#include "effects/texttexture.h"

#include <gtest/gtest.h>

#include "core/math/color32.h"
#include "core/platform/platform.h"
#include "core/render/renderer.h"
#include "core/texture/texture.h"
#include "ho/support/gamedriver.h"

namespace {

struct Ink {
    int pixels = 0;      // alpha of 128 or more
    int clear = 0;       // alpha 0
    int off = 0;         // inked pixels far from the colour asked for
    int left = 1 << 30;  // leftmost inked column
    int top = 1 << 30;   // topmost inked row
};

// What the texture holds, against the colour the text was asked in.
Ink Look(boost::shared_ptr<TTexture> const& texture, TColor32 colour) {
    Ink ink;
    TColor32* texels = nullptr;
    unsigned int pitch = 0;
    if (!texture || !texture->Lock(&texels, &pitch)) return ink;
    for (unsigned y = 0; y < texture->GetHeight(); ++y)
        for (unsigned x = 0; x < texture->GetWidth(); ++x) {
            TColor32 const p = texels[y * pitch + x];
            if (p.Alpha() == 0) ++ink.clear;
            if (p.Alpha() < 128) continue;
            ++ink.pixels;
            ink.left = std::min(ink.left, static_cast<int>(x));
            ink.top = std::min(ink.top, static_cast<int>(y));
            if (p.Alpha() == 255 && std::abs(p.Red() - colour.Red()) + std::abs(p.Green() - colour.Green()) +
                                            std::abs(p.Blue() - colour.Blue()) >
                                        90)
                ++ink.off;
        }
    texture->Unlock();
    return ink;
}

TEST(TextTextureTest, SizesColoursAndARefusedPass) {
    TGameDriver game;
    game.RunEngine([](TGameDriver& g) {
        g.Platform()->SetDisplay(1024, 768, false);
        TColor const red(0.9f, 0.1f, 0.1f, 1.0f);
        str const font("fonts/georgia.mvec");

        // Sized to the text: the same size whether laid out at the corner or centred.
        auto corner = GetTextTexture("Skip the puzzle", 20, red, 0, font);
        auto centred = GetTextTexture("Skip the puzzle", 20, red, 5, font);
        ASSERT_TRUE(corner);
        ASSERT_TRUE(centred);
        EXPECT_GT(corner->GetWidth(), 80u);
        EXPECT_LT(corner->GetWidth(), 300u);
        EXPECT_GE(corner->GetHeight(), 15u);
        EXPECT_LE(corner->GetHeight(), 40u);
        EXPECT_NEAR(corner->GetWidth(), centred->GetWidth(), 1.0);
        EXPECT_EQ(corner->GetHeight(), centred->GetHeight());
        for (auto const& texture : {corner, centred}) {
            Ink const ink = Look(texture, TColor32(red));
            EXPECT_GT(ink.pixels, 50);
            EXPECT_GT(ink.clear, ink.pixels);
            EXPECT_EQ(0, ink.off);
            EXPECT_LT(ink.left, 6);
        }

        // The rectangle form: the rectangle's size; the text at its top-left corner.
        auto boxed = GetTextTexture("Skip", TRect(0, 0, 200, 40), 16, red, 0, font);
        auto moved = GetTextTexture("Skip", TRect(10, 10, 210, 50), 16, red, 0, font);
        ASSERT_TRUE(boxed);
        ASSERT_TRUE(moved);
        EXPECT_EQ(200u, boxed->GetWidth());
        EXPECT_EQ(40u, boxed->GetHeight());
        EXPECT_EQ(200u, moved->GetWidth());
        EXPECT_EQ(40u, moved->GetHeight());
        Ink const at0 = Look(boxed, TColor32(red));
        Ink const at10 = Look(moved, TColor32(red));
        EXPECT_GT(at0.pixels, 20);
        EXPECT_EQ(0, at0.off);
        EXPECT_NEAR(at0.left + 10, at10.left, 1);
        EXPECT_NEAR(at0.top + 10, at10.top, 1);

        // No text: a one-pixel clear texture, so callers always have one.
        auto empty = GetTextTexture("", 20, red, 0, font);
        ASSERT_TRUE(empty);
        EXPECT_EQ(1u, empty->GetWidth());
        EXPECT_EQ(1u, empty->GetHeight());

        // Inside another render target both passes are refused: a texture with nothing in it.
        auto other = TTexture::Create(8, 8, true);
        ASSERT_TRUE(TRenderer::GetInstance()->BeginRenderTarget(other, TRenderer::kTargetWithAlpha));
        auto refused = GetTextTexture("Skip", TRect(0, 0, 60, 20), 16, red, 0, font);
        TRenderer::GetInstance()->EndRenderTarget();
        ASSERT_TRUE(refused);
        EXPECT_EQ(60u, refused->GetWidth());
        EXPECT_EQ(0, Look(refused, TColor32(red)).pixels);
    });
}

}  // namespace
