// Rectangles and hit tests of sprites: by rectangle, and by alpha read from texture pixels
// kept in memory, on a rotated and scaled sprite.
#include <cmath>

#include "core/platform/platform.h"
#include "spritefixture.h"

namespace {

TRect const kNoRect(10000000, 10000000, -10000000, -10000000);

TEST_F(SpriteTest, RectanglesMeasureWhatWouldBeDrawn) {
    struct Case {
        char const* name;
        unsigned int width, height;
        TDrawSpec spec;
        TRect expected;
    };
    TDrawSpec centred(TVec2(50, 50));
    TDrawSpec corner(TVec2(50, 50), 1, 1, TDrawSpec::kUseCenter);
    TDrawSpec source(TVec2(50, 50), 1, 1, TDrawSpec::kUseSourceRect);
    source.mSourceRect = TURect(2, 2, 6, 8);
    TDrawSpec scaled(TVec2(0, 0), 1, 1.5f);
    TDrawSpec turned(TVec2(100, 100), 1, 2.0f);
    turned.mMatrix.Rotate(static_cast<float>(M_PI / 2));
    Case const cases[] = {
        {"centred on the position", 10, 10, centred, TRect(45, 45, 55, 55)},
        {"centre point on the position", 10, 10, corner, TRect(50, 50, 60, 60)},
        {"source rectangle", 10, 10, source, TRect(48, 47, 52, 53)},
        {"truncated toward zero", 3, 3, scaled, TRect(-2, -2, 2, 2)},
        {"rotated and scaled", 20, 10, turned, TRect(90, 80, 110, 120)},
    };
    for (Case const& c : cases) {
        auto sprite = TSprite::Create(0, MakeMemTexture("s", c.width, c.height));
        sprite->mDrawSpec = c.spec;
        EXPECT_EQ(sprite->GetRect(TDrawSpec(), -1), c.expected) << c.name;
    }
}

TEST_F(SpriteTest, RectanglesUniteChildrenDownToTheDepthAndIgnoreVisibility) {
    auto root = TSprite::Create(0, boost::shared_ptr<TTexture>());
    EXPECT_EQ(root->GetRect(TDrawSpec(), -1), kNoRect);
    auto child = Sprite("child", 0);
    child->mDrawSpec = TDrawSpec(TVec2(100, 0));
    auto grandchild = Sprite("grandchild", -1);
    grandchild->mDrawSpec = TDrawSpec(TVec2(0, 30));
    child->AddChild(grandchild);
    root->AddChild(child);
    root->SetVisible(false);
    child->SetVisible(false);
    TDrawSpec const place(TVec2(1, 2));
    EXPECT_EQ(root->GetRect(place, 0), kNoRect);
    EXPECT_EQ(root->GetRect(place, 1), TRect(96, -3, 106, 7));
    EXPECT_EQ(root->GetRect(place, -1), TRect(96, -3, 106, 37));
}

// A 20 x 10 image: the left half opaque, the right half transparent but for texel (15, 2)
// at alpha 128. The sprite stands at (100, 100), scaled by 2 and turned a quarter, so it
// covers (90, 80)-(110, 120) with the image's left half on top.
class SpriteHitTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        mTexture = MakeMemTexture("image", 20, 10, TColor32(200, 10, 10, 255));
        for (unsigned int y = 0; y < 10; ++y)
            for (unsigned int x = 10; x < 20; ++x) SetTexel(mTexture, x, y, TColor32(200, 10, 10, 0));
        SetTexel(mTexture, 15, 2, TColor32(0, 0, 0, 128));
        mSprite = TSprite::Create(0, mTexture);
        mSprite->mDrawSpec = TDrawSpec(TVec2(100, 100), 1, 2.0f);
        mSprite->mDrawSpec.mMatrix.Rotate(static_cast<float>(M_PI / 2));
    }

    bool Hit(int x, int y, int threshold) {
        return mSprite->HitTest(TPoint(x, y), TDrawSpec(), threshold, -1);
    }

    boost::shared_ptr<TTexture> mTexture;
    boost::shared_ptr<TSprite> mSprite;
};

TEST_F(SpriteHitTest, OpaqueAndTransparentPixelsOfARotatedScaledSprite) {
    struct Case {
        int x, y, threshold;
        bool hit;
        char const* what;
    } const cases[] = {
        {100, 90, 10, true, "opaque pixel"},
        {100, 110, 10, false, "transparent pixel"},
        {100, 110, 0, true, "threshold 0 hits anywhere inside"},
        {100, 110, -1, true, "negative threshold: the rectangle alone"},
        {104, 110, 128, true, "half-transparent pixel at its alpha"},
        {104, 110, 129, false, "half-transparent pixel above its alpha"},
        {90, 90, 10, true, "left edge is inside"},
        {100, 80, 10, true, "top edge is inside"},
        {110, 90, -1, false, "right edge is outside"},
        {100, 120, -1, false, "bottom edge is outside"},
        {89, 90, 0, false, "left of the rectangle"},
    };
    for (Case const& c : cases) EXPECT_EQ(Hit(c.x, c.y, c.threshold), c.hit) << c.what;
}

TEST_F(SpriteHitTest, AlphaFlipsAndPlacementTakePart) {
    // The sprite's alpha scales what it covers: 128 at half alpha leaves 64.
    mSprite->mDrawSpec.mAlpha = 0.5f;
    EXPECT_TRUE(Hit(104, 110, 64));
    EXPECT_FALSE(Hit(104, 110, 65));
    EXPECT_TRUE(Hit(100, 90, 127));
    EXPECT_FALSE(Hit(100, 90, 128));
    mSprite->mDrawSpec.mAlpha = 1;

    // Mirrored left-right in its own space, the transparent half comes on top.
    mSprite->mDrawSpec.mFlags = TDrawSpec::kFlipHorizontal;
    EXPECT_FALSE(Hit(100, 90, 10));
    EXPECT_TRUE(Hit(100, 110, 10));
    mSprite->mDrawSpec.mFlags = 0;

    // Under a parent placed 1000 pixels to the right.
    EXPECT_TRUE(mSprite->HitTest(TPoint(1100, 90), TDrawSpec(TVec2(1000, 0)), 10, -1));
    EXPECT_FALSE(mSprite->HitTest(TPoint(1100, 110), TDrawSpec(TVec2(1000, 0)), 10, -1));

    mSprite->SetVisible(false);
    EXPECT_FALSE(Hit(100, 90, -1));
}

TEST_F(SpriteHitTest, ChildrenCoverWhatTheParentLeavesTransparent) {
    auto patch = Sprite("patch", 0, 4);  // opaque 4 x 4, on the transparent half
    patch->mDrawSpec = TDrawSpec(TVec2(5, 0));
    mSprite->AddChild(patch);
    // 5 along the parent's x axis is (100, 110) on the screen, with the parent's scale.
    EXPECT_TRUE(Hit(100, 110, 10));
    EXPECT_FALSE(mSprite->HitTest(TPoint(100, 110), TDrawSpec(), 10, 0));
    patch->SetVisible(false);
    EXPECT_FALSE(Hit(100, 110, 10));
}

TEST_F(SpriteHitTest, SpritesWithoutATextureAreTestedOnlyWhenTheSettingAsks) {
    auto group = TSprite::Create(0, boost::shared_ptr<TTexture>());
    group->AddChild(mSprite);
    EXPECT_FALSE(group->HitTest(TPoint(100, 90), TDrawSpec(), 10, -1));
    TPlatform::SetConfig(TPlatform::kSpriteAlwaysTestChildren, "1");
    EXPECT_TRUE(group->HitTest(TPoint(100, 90), TDrawSpec(), 10, -1));
    EXPECT_FALSE(group->HitTest(TPoint(100, 110), TDrawSpec(), 10, -1));
    TPlatform::SetConfig(TPlatform::kSpriteAlwaysTestChildren, "0");
    EXPECT_FALSE(group->HitTest(TPoint(100, 90), TDrawSpec(), -1, -1));
}

TEST_F(SpriteHitTest, BlendModesCombineCoverageAsTheAlphaPassDoes) {
    // Two half-alpha sprites over the transparent pixel (100, 110).
    auto over = TSprite::Create(0, MakeMemTexture("over", 40, 40, TColor32(0, 0, 0, 255)));
    over->mDrawSpec = TDrawSpec(TVec2(0, 0), 0.5f);
    auto base = TSprite::Create(0, MakeMemTexture("base", 40, 40, TColor32(0, 0, 0, 255)));
    base->mDrawSpec = TDrawSpec(TVec2(0, 0), 0.5f);
    mSprite->AddChild(base);
    mSprite->AddChild(over);
    struct Case {
        int mode;
        int alpha;
    } const cases[] = {{-1, 254}, {0, 254}, {1, 127}, {2, 254}, {3, 254}, {4, 63}};
    for (Case const& c : cases) {
        over->mDrawSpec.mBlendMode = c.mode;
        EXPECT_TRUE(Hit(100, 110, c.alpha)) << "mode " << c.mode;
        EXPECT_FALSE(Hit(100, 110, c.alpha + 1)) << "mode " << c.mode;
    }
}

TEST_F(SpriteHitTest, PixelsOnlyOnTheCardNeedThePickTarget) {
    // Without a way to make the pick target, a pixel test of such a texture misses.
    Mem(*mTexture).inMemory = false;
    EXPECT_FALSE(Hit(100, 90, 10));
    EXPECT_TRUE(Hit(100, 90, -1));
    EXPECT_FALSE(gPickTarget);
    // A texture without alpha needs no pixels at all.
    Mem(*mTexture).alpha = false;
    EXPECT_TRUE(Hit(100, 110, 255));
}

}  // namespace
