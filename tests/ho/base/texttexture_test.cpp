// Text textures on the headless engine: their sizes, that the text is in them in its colour
// on a transparent ground, and that a call while another render target is open still gives a
// texture, with nothing drawn in it.
#include "base/texttexture.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/math/color32.h"
#include "core/platform/platform.h"
#include "core/render/renderer.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "ho/support/gamedriver.h"

namespace {

// A texture of one colour; clear outside the rectangle (left, top, right, bottom) when given.
boost::shared_ptr<TTexture> Solid(unsigned w, unsigned h, TColor32 colour,
                                  TRect opaque = TRect(0, 0, 1 << 20, 1 << 20)) {
    auto texture = TTexture::Create(w, h, true);
    TColor32* texels = nullptr;
    unsigned int pitch = 0;
    // Without a texture, or when the lock is refused, the result goes back as it is, null or
    // unfilled, so a null check by the caller proves only that the texture exists.
    if (!texture || !texture->Lock(&texels, &pitch)) return texture;
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x) {
            // The right and bottom edges are exclusive: with TRect(0, 0, 100, 40) on a 160 x 40
            // texture, column 99 gets the colour and column 100 stays clear. The default rectangle
            // reaches 1 << 20, beyond the sizes used here, so everything is filled.
            bool const inside = int(x) >= opaque.left && int(x) < opaque.right && int(y) >= opaque.top &&
                                int(y) < opaque.bottom;
            // The pitch counts texels, not bytes, because it steps a TColor32 pointer; it may
            // differ from w, so rows must be addressed through it.
            texels[y * pitch + x] = inside ? colour : TColor32(0, 0, 0, 0);
        }
    texture->Unlock();
    return texture;
}

// The texture's texels, read once.
struct Texels {
    // Copies the texels out under one lock, row by row and without the padding a pitch may add, so
    // reading needs no further lock. If there is no texture or the lock fails, the copy stays
    // empty and the width 0.
    explicit Texels(boost::shared_ptr<TTexture> const& texture) {
        TColor32* texels = nullptr;
        unsigned int pitch = 0;
        if (!texture || !texture->Lock(&texels, &pitch)) return;
        width = texture->GetWidth();
        for (unsigned y = 0; y < texture->GetHeight(); ++y)
            all.insert(all.end(), texels + y * pitch, texels + y * pitch + width);
        texture->Unlock();
    }
    // Only the final index is checked, not x alone: at width 160, (160, 0) would read texel (0,
    // 1), so callers keep x below the width. An index past the end, or a copy that failed, reads
    // as clear; a check for alpha 0 therefore needs a separate check that the texture exists.
    TColor32 operator()(unsigned x, unsigned y) const {
        size_t const at = static_cast<size_t>(y) * width + x;
        return at < all.size() ? all[at] : TColor32(0, 0, 0, 0);
    }
    std::vector<TColor32> all;
    unsigned width = 0;
};

// Locks and copies the whole texture for a single texel, which suits a few samples; loops over
// many texels keep one Texels instead.
TColor32 Texel(boost::shared_ptr<TTexture> const& texture, unsigned x, unsigned y) {
    return Texels(texture)(x, y);
}

// Totals gathered by Look. Alphas from 1 to 127, the faint edges of glyphs, count neither as inked
// nor as clear, so the two counts need not add up to the area.
struct Ink {
    int pixels = 0;      // alpha of 128 or more
    int clear = 0;       // alpha 0
    int off = 0;         // inked pixels far from the colour asked for
    // Both minimums start far above any column or row and keep that value when nothing is inked,
    // so they mean something only when pixels is above 0.
    int left = 1 << 30;  // leftmost inked column
    int top = 1 << 30;   // topmost inked row
};

// What the texture holds, against the colour the text was asked in.
Ink Look(boost::shared_ptr<TTexture> const& texture, TColor32 colour) {
    // A missing texture or a failed lock returns these starting values, with pixels at 0, which
    // looks the same as an undrawn texture. Tests that expect no ink check the texture and its
    // width first.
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
            // The colour distance is the sum of the three channel differences: 30 + 30 + 30 is
            // still accepted, 31 + 30 + 30 is off. Only fully opaque pixels are judged, so blended
            // edge pixels cannot raise the count.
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
        // A fatal failure inside a helper ends only that helper. The macro also ends this lambda,
        // so nothing below runs without a display.
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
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
        // Centring may shift the measured width by a rounding step, so one column of difference is
        // allowed; the height must agree exactly.
        EXPECT_NEAR(corner->GetWidth(), centred->GetWidth(), 1.0);
        EXPECT_EQ(corner->GetHeight(), centred->GetHeight());
        for (auto const& texture : {corner, centred}) {
            Ink const ink = Look(texture, TColor32(red));
            EXPECT_GT(ink.pixels, 50);
            // A filled ground would leave almost no texel at alpha 0, so more clear than inked
            // texels shows the ground is transparent.
            EXPECT_GT(ink.clear, ink.pixels);
            EXPECT_EQ(0, ink.off);
            // Holds for the centred text too: the texture is cropped to the text, leaving no wide
            // margin on the left.
            EXPECT_LT(ink.left, 6);
        }

        // The rectangle form: the rectangle's size; the text at its top-left corner.
        auto boxed = GetTextTexture("Skip", TRect(0, 0, 200, 40), 16, red, 0, font);
        // The size is right minus left by bottom minus top, again 200 x 40, but the rectangle's
        // corner still counts as a position inside the texture, so the text lands 10 texels
        // further right and down.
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
        // The target is closed before the first assertion, since a failing ASSERT returns from the
        // lambda and would leave it open.
        TRenderer::GetInstance()->EndRenderTarget();
        ASSERT_TRUE(refused);
        EXPECT_EQ(60u, refused->GetWidth());
        EXPECT_EQ(0, Look(refused, TColor32(red)).pixels);
    });
}

TEST(TextTextureTest, RightBottomFormFitsRectanglesAwayFromTheOriginAndBeyondTheDisplay) {
    TGameDriver game;
    game.RunEngine([](TGameDriver& g) {
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        TColor const red(0.9f, 0.1f, 0.1f, 1.0f);
        str const font("fonts/georgia.mvec");

        auto atOrigin = GetTextTexture2("Skip", TRect(0, 0, 200, 40), 16, red, 0, font);
        // Here the right and bottom edges themselves give the size, 210 x 50, where GetTextTexture
        // gives 200 x 40 for the same rectangle. The room added on the left and top holds the
        // offset, so the ink counts must match exactly.
        auto moved = GetTextTexture2("Skip", TRect(10, 10, 210, 50), 16, red, 0, font);
        ASSERT_TRUE(atOrigin && moved);
        EXPECT_EQ(200u, atOrigin->GetWidth());
        EXPECT_EQ(40u, atOrigin->GetHeight());
        EXPECT_EQ(210u, moved->GetWidth());
        EXPECT_EQ(50u, moved->GetHeight());
        Ink const at0 = Look(atOrigin, TColor32(red));
        Ink const at10 = Look(moved, TColor32(red));
        EXPECT_GT(at0.pixels, 20);
        EXPECT_EQ(at0.pixels, at10.pixels);
        EXPECT_EQ(at0.left + 10, at10.left);
        EXPECT_EQ(at0.top + 10, at10.top);

        // A page-sized texture: the text placed beyond 1024 x 768 is all there, texel for texel
        // the same as the text in a small texture, and the rest of the page is clear.
        str const line("Beyond the display");
        auto page = GetTextTexture2(line, TRect(1200, 900, 1536, 1152), 24, red, 0, font);
        // The same box moved to the origin: 1536 - 1200 = 336 and 1152 - 900 = 252. Equal boxes
        // give equal layouts, which makes the two textures comparable.
        auto small = GetTextTexture2(line, TRect(0, 0, 336, 252), 24, red, 0, font);
        ASSERT_TRUE(page && small);
        EXPECT_EQ(1536u, page->GetWidth());
        EXPECT_EQ(1152u, page->GetHeight());
        Ink const wide = Look(page, TColor32(red));
        Ink const narrow = Look(small, TColor32(red));
        // Keeps the equality below from passing with two empty textures.
        EXPECT_GT(narrow.pixels, 100);
        EXPECT_EQ(narrow.pixels, wide.pixels);
        EXPECT_EQ(0, wide.off);
        EXPECT_EQ(narrow.left + 1200, wide.left);
        EXPECT_EQ(narrow.top + 900, wide.top);
        // Copied once each, because the loop compares 336 x 252 = 84672 positions and Texel would
        // lock and copy the whole page for every one.
        Texels const pageTexels(page), smallTexels(small);
        // Counts the positions whose alpha differs by more than 2 of 255, so small rounding
        // differences in blending are tolerated.
        int differing = 0;
        for (unsigned y = 0; y < 252; ++y)
            for (unsigned x = 0; x < 336; ++x)
                if (std::abs(pageTexels(x + 1200, y + 900).Alpha() - smallTexels(x, y).Alpha()) > 2)
                    ++differing;
        EXPECT_EQ(0, differing);
        EXPECT_EQ(0, pageTexels(100, 100).Alpha());
        EXPECT_EQ(0, pageTexels(1100, 850).Alpha());

        // Frames after the big target still draw to the display as before.
        auto after = GetTextTexture2("Skip", TRect(10, 10, 210, 50), 16, red, 0, font);
        // The reference count was taken from the same call before the page was drawn, so render
        // state left behind by the big target would show up as a difference.
        EXPECT_EQ(at10.pixels, Look(after, TColor32(red)).pixels);
    });
}

TEST(TextTextureTest, BackgroundFormKeepsTheBackgroundsSizeAndAlpha) {
    TGameDriver game;
    game.RunEngine([](TGameDriver& g) {
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        TColor const red(0.9f, 0.1f, 0.1f, 1.0f);
        str const font("fonts/georgia.mvec");
        // Blue on the left 100 columns, clear on the right 60.
        TColor32 const blue(20, 40, 220, 255);
        auto background = Solid(160, 40, blue, TRect(0, 0, 100, 40));

        // The check on the clear columns relies on this row of letters running past column 100; a
        // shorter text would leave them clear without proving that the background's alpha limits
        // the text.
        auto labelled = GetTextTexture("WWWWWWWWWWWWWWWWWWWW", TVec2(4, 4), background, 24, red, 0, font);
        // Empty text gives the background's size here, unlike the form sized to its text, which
        // gives one pixel.
        auto plain = GetTextTexture("", TVec2(4, 4), background, 24, red, 0, font);
        ASSERT_TRUE(labelled && plain);
        for (auto const& texture : {labelled, plain}) {
            EXPECT_EQ(160u, texture->GetWidth());
            EXPECT_EQ(40u, texture->GetHeight());
        }
        Texels const labelledTexels(labelled);
        int red_on_blue = 0, shown_on_clear = 0, blue_left = 0;
        for (unsigned y = 0; y < 40; ++y)
            for (unsigned x = 0; x < 160; ++x) {
                TColor32 const p = labelledTexels(x, y);
                if (x >= 100) {
                    if (p.Alpha() != 0) ++shown_on_clear;
                    continue;
                }
                // Blending the text's soft edges must not lower the alpha of the opaque background
                // beneath them.
                EXPECT_EQ(255, p.Alpha()) << x << "," << y;
                // The background has red 20 and blue 220, so it fails both limits and only texels
                // covered mostly by text are counted.
                if (p.Red() > 180 && p.Blue() < 80) ++red_on_blue;
                // Exact matches only: of the 100 x 40 = 4000 opaque texels, more than 500 must be
                // untouched by the text.
                if (p == blue) ++blue_left;
            }
        EXPECT_GT(red_on_blue, 50);
        EXPECT_GT(blue_left, 500);
        EXPECT_EQ(0, shown_on_clear);
        // Without text the background comes through unchanged.
        EXPECT_EQ(blue, Texel(plain, 50, 20));
        EXPECT_EQ(0, Texel(plain, 130, 20).Alpha());

        // No background: a one-pixel clear texture rather than a crash.
        auto none = GetTextTexture("Text", TVec2(0, 0), boost::shared_ptr<TTexture>(), 24, red, 0, font);
        ASSERT_TRUE(none);
        EXPECT_EQ(1u, none->GetWidth());
    });
}

TEST(TextTextureTest, SnapshotOfAScaledTreeLeavesTheSpriteAsItWas) {
    TGameDriver game;
    game.RunEngine([](TGameDriver& g) {
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        // A 200 x 100 tree: a green square and a blue one to its right, the root placed far away.
        TColor32 const green(10, 200, 30, 255);
        TColor32 const blue(20, 40, 220, 255);
        auto root = TSprite::Create(0, Solid(100, 100, green));
        auto child = TSprite::Create(0, Solid(100, 100, blue));
        // Row 2 of the matrix holds the translation. The child's is relative to the root, so the
        // two squares side by side span 200 x 100 wherever the root stands.
        child->mDrawSpec.mMatrix[2] = TVec3(100, 0, 1);
        root->AddChild(child);
        root->mDrawSpec.mMatrix[2] = TVec3(700, 500, 1);
        // A copy taken after the root is placed, so later changes to the sprite cannot reach it.
        TDrawSpec const before = root->mDrawSpec;

        auto half = GetSpriteSnapshot(root, 0.5f);
        ASSERT_TRUE(half);
        EXPECT_NEAR(100, half->GetWidth(), 1);
        EXPECT_NEAR(50, half->GetHeight(), 1);
        // At half scale (20, 25) stands for (40, 50) in the tree and (80, 25) for (160, 50). Both
        // lie well away from the seam at column 50, where filtering could mix the colours.
        EXPECT_EQ(green, Texel(half, 20, 25));
        EXPECT_EQ(blue, Texel(half, 80, 25));

        auto whole = GetSpriteSnapshot(root, 1.0f);
        ASSERT_TRUE(whole);
        EXPECT_EQ(200u, whole->GetWidth());
        EXPECT_EQ(100u, whole->GetHeight());
        // Samples one texel in from opposite corners: the root's offset of (700, 500) must not
        // shift the picture, nor may the tree be cut off.
        EXPECT_EQ(green, Texel(whole, 1, 1));
        EXPECT_EQ(blue, Texel(whole, 198, 98));

        for (int row = 0; row < 3; ++row) {
            // Compared exactly after two snapshots at different scales, so a matrix scaled there
            // and back with a rounding error would fail.
            EXPECT_EQ(before.mMatrix[row].x, root->mDrawSpec.mMatrix[row].x);
            EXPECT_EQ(before.mMatrix[row].y, root->mDrawSpec.mMatrix[row].y);
            EXPECT_EQ(before.mMatrix[row].z, root->mDrawSpec.mMatrix[row].z);
        }
        auto none = GetSpriteSnapshot(boost::shared_ptr<TSprite>(), 1.0f);
        ASSERT_TRUE(none);
        EXPECT_EQ(1u, none->GetWidth());
    });
}

TEST(TextTextureTest, EveryFormInsideAnotherRenderTargetReturnsAnUndrawnTexture) {
    TGameDriver game;
    game.RunEngine([](TGameDriver& g) {
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        TColor const red(0.9f, 0.1f, 0.1f, 1.0f);
        str const font("fonts/georgia.mvec");
        auto background = Solid(60, 20, TColor32(20, 40, 220, 255));
        auto tree = TSprite::Create(0, Solid(30, 30, TColor32(10, 200, 30, 255)));
        auto other = TTexture::Create(8, 8, true);
        ASSERT_TRUE(TRenderer::GetInstance()->BeginRenderTarget(other, TRenderer::kTargetWithAlpha));
        // The initialisers below make the calls, so the array has to be built between
        // BeginRenderTarget and EndRenderTarget.
        struct Case {
            char const* form;
            boost::shared_ptr<TTexture> texture;
            // Each form keeps its own size rule even when refused: the right edge for rectangles,
            // the background's width, or the tree's width at scale 1.
            unsigned width;
        } const cases[] = {
            {"rectangle, right and bottom", GetTextTexture2("Skip", TRect(0, 0, 60, 20), 16, red, 0, font),
             60},
            {"big rectangle", GetTextTexture2("Skip", TRect(1100, 800, 1536, 1152), 16, red, 0, font), 1536},
            {"background", GetTextTexture("Skip", TVec2(0, 0), background, 16, red, 0, font), 60},
            {"snapshot", GetSpriteSnapshot(tree, 1.0f), 30},
        };
        TRenderer::GetInstance()->EndRenderTarget();
        for (Case const& c : cases) {
            ASSERT_TRUE(c.texture) << c.form;
            EXPECT_EQ(c.width, c.texture->GetWidth()) << c.form;
            // The ink count looks at alpha alone, whatever the colour, so a blue background or a
            // green sprite drawn into the texture would fail this as well as red text.
            EXPECT_EQ(0, Look(c.texture, TColor32(red)).pixels) << c.form;
        }
    });
}

}  // namespace
