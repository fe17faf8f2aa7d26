// Sprites over real textures: a tree drawn through TTexture, and pixel hit tests through
// the pick texture that TTexture::Create makes.
#include <cmath>

#include "core/render/begin2d.h"
#include "core/sprite/sprite.h"
#include "core/sprite/spritetextureaccess.h"
#include "gl/texture/texturefixture.h"

namespace {

class SpriteTextureTest : public TextureTest {
protected:
    void SetUp() override {
        TextureTest::SetUp();
        SetSpriteTextureAccess(TSpriteTextureAccess());
        // 20 x 10: the left half opaque white, the right half transparent but for a 4 x 4
        // block at alpha 128 at (14, 1).
        mTexture = TTexture::Create(20, 10, true);
        ASSERT_TRUE(mTexture);
        std::vector<uint32_t> pixels(200);
        for (unsigned int y = 0; y < 10; ++y)
            for (unsigned int x = 0; x < 20; ++x)
                pixels[y * 20 + x] = x < 10                                   ? 0xFFFFFFFFu
                                     : (x >= 14 && x < 18 && y >= 1 && y < 5) ? 0x80FFFFFFu
                                                                              : 0;
        Fill(mTexture, pixels);
        // At (100, 100), scaled by 2, turned a quarter: it covers (90, 80)-(110, 120).
        mSprite = TSprite::Create(0, mTexture);
        mSprite->mDrawSpec = TDrawSpec(TVec2(100, 100), 1, 2.0f);
        mSprite->mDrawSpec.mMatrix.Rotate(static_cast<float>(M_PI / 2));
    }

    // A 4 x 4 sprite of opaque black.
    static boost::shared_ptr<TSprite> BlackSprite(int layer) {
        boost::shared_ptr<TTexture> texture = TTexture::Create(4, 4, false);
        Fill(texture, std::vector<uint32_t>(16, 0xFF000000u));
        return TSprite::Create(layer, texture);
    }

    boost::shared_ptr<TTexture> mTexture;
    boost::shared_ptr<TSprite> mSprite;
};

TEST_F(SpriteTextureTest, PixelHitTestsDrawIntoThePickTexture) {
    ASSERT_EQ(gSpriteCount, 1);
    struct Case {
        int x, y, threshold;
        bool hit;
        char const* what;
    } const cases[] = {
        {100, 90, 10, true, "opaque pixel"},
        {100, 104, 10, false, "transparent pixel"},
        {100, 104, 0, true, "threshold 0"},
        {104, 110, 120, true, "half-transparent block"},
        {104, 110, 140, false, "above the block's alpha"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(mSprite->HitTest(TPoint(c.x, c.y), TDrawSpec(), c.threshold, -1), c.hit) << c.what;
    ASSERT_TRUE(gPickTarget);
    EXPECT_EQ(gPickTarget->GetWidth(), 4u);
    EXPECT_TRUE(gPickTarget->HasAlpha());

    // A child laid over the transparent half is found there.
    auto child = BlackSprite(0);
    child->mDrawSpec = TDrawSpec(TVec2(2, 0));
    mSprite->AddChild(child);
    EXPECT_TRUE(mSprite->HitTest(TPoint(100, 104), TDrawSpec(), 250, -1));

    // The last sprite takes the pick texture with it.
    child.reset();
    mSprite.reset();
    EXPECT_EQ(gSpriteCount, 0);
    EXPECT_FALSE(gPickTarget);
}

TEST_F(SpriteTextureTest, TreeDrawsThroughTheTextures) {
    auto child = BlackSprite(-1);
    child->mDrawSpec = TDrawSpec(TVec2(2, 0));
    mSprite->AddChild(child);
    R()->BeginDraw(false);
    mGL.ClearTo(0, 0, 1, 1);
    {
        TBegin2d block;
        mSprite->Draw(TDrawSpec(), -1);
    }
    // The white half on top; beneath the transparent half, the black child (layer -1),
    // and the blue clear colour around it.
    EXPECT_EQ(Pixel(100, 90), RGBA(255, 255, 255, 255));
    EXPECT_EQ(Pixel(100, 104) >> 8, 0u);
    EXPECT_EQ(Pixel(100, 118) >> 8, RGBA(0, 0, 255, 255) >> 8);
    R()->EndDraw(true);
}

}  // namespace
