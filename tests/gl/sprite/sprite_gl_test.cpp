// Sprite trees drawn into a headless OpenGL context and read back, and pixel hit tests
// through the pick target compared with hit tests from pixels kept in memory.
#include <boost/weak_ptr.hpp>
#include <cmath>
#include <map>

#include "core/platform/config.h"
#include "core/sprite/sprite.h"
#include "core/sprite/spritetextureaccess.h"
#include "gl/support/gltestfixture.h"

namespace {

// The fake textures the sprites draw, by address, so that a draw can hand the renderer a
// shared pointer to the texture it draws.
std::map<TTexture const*, boost::weak_ptr<TTexture>>& Registry() {
    static std::map<TTexture const*, boost::weak_ptr<TTexture>> textures;
    return textures;
}

boost::shared_ptr<TTexture> MakeSpriteTexture(unsigned int width, unsigned int height, TColor32 fill) {
    boost::shared_ptr<TTexture> texture = MakeFakeTexture(width, height, fill, true);
    Registry()[texture.get()] = texture;
    return texture;
}

// A texture quad as texture sprite drawing makes it: the source rectangle (or the whole
// image) around the position or the centre point, flips moving the corners, through the
// spec's matrix, alpha and colour, as a fan.
void DrawFakeSprite(TTexture& texture, TDrawSpec const& spec) {
    TRenderer* renderer = TRenderer::GetInstance();
    if (!renderer->In2d()) return;
    TFakeTexture const& fake = Fake(texture);
    float left = 0, top = 0, right = static_cast<float>(fake.width), bottom = static_cast<float>(fake.height);
    if (spec.mFlags & TDrawSpec::kUseSourceRect) {
        left = static_cast<float>(spec.mSourceRect.left);
        top = static_cast<float>(spec.mSourceRect.top);
        right = static_cast<float>(spec.mSourceRect.right);
        bottom = static_cast<float>(spec.mSourceRect.bottom);
    }
    TVec2 const offset =
        (spec.mFlags & TDrawSpec::kUseCenter) ? -spec.mCenter : TVec2((left - right) / 2, (top - bottom) / 2);
    float const w = right - left, h = bottom - top;
    TVec2 corners[4] = {offset, offset + TVec2(w, 0), offset + TVec2(w, h), offset + TVec2(0, h)};
    if (spec.mFlags & TDrawSpec::kFlipVertical) {
        std::swap(corners[0].y, corners[2].y);
        std::swap(corners[1].y, corners[3].y);
    }
    if (spec.mFlags & TDrawSpec::kFlipHorizontal) {
        std::swap(corners[0].x, corners[1].x);
        std::swap(corners[2].x, corners[3].x);
    }
    TVec2 const uv[2] = {TVec2(left / fake.internalWidth, top / fake.internalHeight),
                         TVec2(right / fake.internalWidth, bottom / fake.internalHeight)};
    TTransformedLitVert verts[4];
    CreateVertsFromRect(TVec2(0, 0), verts, corners, uv, spec.mMatrix, spec.mAlpha, spec.mColor);
    renderer->SetTexture(Registry()[&texture].lock());
    if (spec.mBlendMode != -1) renderer->SetBlendMode(static_cast<TRenderer::EBlendMode>(spec.mBlendMode));
    renderer->DrawVertices(TRenderer::kDrawTriangleFan, TVertexSet(verts, 4));
}

class SpriteGLTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        TConfig::Clear();
        TTextureLink link = GetTextureLink();
        link.drawSprite = DrawFakeSprite;
        SetTextureLink(link);
        TSpriteTextureAccess access;
        access.create = [](unsigned int w, unsigned int h, bool) {
            return MakeSpriteTexture(w, h, TColor32(0, 0, 0, 0));
        };
        SetSpriteTextureAccess(access);
    }

    void TearDown() override {
        R()->SetTexture(boost::shared_ptr<TTexture>());
        SetSpriteTextureAccess(TSpriteTextureAccess());
        RemoveFakeTextureLink();
        TConfig::Clear();
        Registry().clear();
    }

    // Pixel hit tests answer from the fake textures' texels instead of drawing.
    static void ReadPixelsInMemory() {
        TSpriteTextureAccess access = GetSpriteTextureAccess();
        access.peekAlpha = [](TTexture const& t, unsigned int x, unsigned int y, unsigned char* alpha) {
            TFakeTexture const& fake = Fake(t);
            *alpha = x < fake.internalWidth && y < fake.internalHeight ? fake.Texel(x, y).Alpha() : 0;
            return true;
        };
        SetSpriteTextureAccess(access);
    }
};

TEST_F(SpriteGLTest, SmallTreeDrawsTheExpectedPixels) {
    TColor32 const red(255, 0, 0, 255), blue(0, 0, 255, 255), green(0, 255, 0, 255), yellow(255, 255, 0, 255);
    // Red root; a blue child beneath it (layer -1) reaching out to the right; a green
    // child above it at half alpha reaching down; under the green one, a yellow
    // grandchild at half the size, mirrored, which takes the green one's alpha.
    auto root = TSprite::Create(0, MakeSpriteTexture(4, 4, red));
    auto under = TSprite::Create(-1, MakeSpriteTexture(4, 4, blue));
    under->mDrawSpec = TDrawSpec(TVec2(2, 0));
    auto over = TSprite::Create(1, MakeSpriteTexture(2, 2, green));
    over->mDrawSpec = TDrawSpec(TVec2(0, 2), 0.5f);
    auto grandchild = TSprite::Create(0, MakeSpriteTexture(2, 2, yellow));
    grandchild->mDrawSpec = TDrawSpec(TVec2(0, 0), 1.0f, 0.5f, TDrawSpec::kFlipHorizontal);
    over->AddChild(grandchild);
    root->AddChild(over);
    root->AddChild(under);

    R()->BeginDraw(false);
    mGL.ClearTo(0, 0, 0, 1);
    {
        TBegin2d block;
        // The place of the tree: centred on (100, 100), ten times the size.
        root->Draw(TDrawSpec(TVec2(100, 100), 1.0f, 10.0f), -1);
    }
    struct Probe {
        int x, y;
        uint32_t rgba;
        char const* what;
    } const probes[] = {
        {85, 85, RGBA(255, 0, 0, 255), "root"},
        {110, 95, RGBA(255, 0, 0, 255), "root over the child beneath it"},
        {130, 95, RGBA(0, 0, 255, 255), "the child beneath, outside the root"},
        {92, 115, RGBA(128, 127, 0, 255), "green at half alpha over red"},
        {92, 125, RGBA(0, 127, 0, 255), "green at half alpha over black"},
        {100, 117, RGBA(191, 191, 0, 255), "yellow at half alpha over green over red"},
        {100, 123, RGBA(127, 191, 0, 255), "yellow at half alpha over green over black"},
        {145, 95, RGBA(0, 0, 0, 255), "nothing"},
        {100, 131, RGBA(0, 0, 0, 255), "nothing"},
    };
    // Colour only: blending changes the frame's own alpha too.
    for (Probe const& p : probes) ExpectNear(Pixel(p.x, p.y) | 0xFF, p.rgba | 0xFF, 3, p.what);
    R()->EndDraw(true);
}

// The 20 x 10 image of the hit tests: left half opaque, right half transparent but for a
// 4 x 4 block at alpha 128 at (14, 1); drawn at (100, 100), scaled by 2, turned a quarter.
class SpritePickTest : public SpriteGLTest {
protected:
    void SetUp() override {
        SpriteGLTest::SetUp();
        mTexture = MakeSpriteTexture(20, 10, TColor32(255, 255, 255, 255));
        TFakeTexture& fake = Fake(*mTexture);
        for (unsigned int y = 0; y < 10; ++y)
            for (unsigned int x = 10; x < 20; ++x)
                fake.texels[y * 20 + x] =
                    TColor32(255, 255, 255, x >= 14 && x < 18 && y >= 1 && y < 5 ? 128 : 0);
        UploadFake(fake);
        mSprite = TSprite::Create(0, mTexture);
        mSprite->mDrawSpec = TDrawSpec(TVec2(100, 100), 1, 2.0f);
        mSprite->mDrawSpec.mMatrix.Rotate(static_cast<float>(M_PI / 2));
    }

    boost::shared_ptr<TTexture> mTexture;
    boost::shared_ptr<TSprite> mSprite;
};

TEST_F(SpritePickTest, PickTargetFindsOpaqueAndTransparentPixels) {
    struct Case {
        int x, y, threshold;
        bool hit;
        char const* what;
    } const cases[] = {
        {100, 90, 10, true, "opaque pixel"},
        {100, 104, 10, false, "transparent pixel"},
        {100, 104, 0, true, "threshold 0"},
        {104, 110, 120, true, "half-transparent block"},
        {104, 110, 140, false, "half-transparent block, above its alpha"},
        {85, 90, 0, false, "outside the rectangle"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(mSprite->HitTest(TPoint(c.x, c.y), TDrawSpec(), c.threshold, -1), c.hit) << c.what;
    EXPECT_TRUE(gPickTarget);
    // The frame after a hit test draws normally.
    R()->BeginDraw(false);
    mGL.ClearTo(0, 0, 0, 1);
    {
        TBegin2d block;
        mSprite->Draw(TDrawSpec(), -1);
    }
    ExpectNear(Pixel(100, 90), RGBA(255, 255, 255, 255), 1, "sprite after the hit tests");
    R()->EndDraw(true);
    mSprite.reset();
    EXPECT_FALSE(gPickTarget);
}

TEST_F(SpritePickTest, PixelsInMemoryAnswerAsThePickTargetDoes) {
    // A tree: a half-alpha child over the transparent half, flipped.
    auto child = TSprite::Create(0, MakeSpriteTexture(4, 4, TColor32(255, 255, 255, 255)));
    child->mDrawSpec = TDrawSpec(TVec2(6, 0), 0.5f, 1.0f, TDrawSpec::kFlipVertical);
    mSprite->AddChild(child);
    int const thresholds[] = {0, 1, 100, 127, 128, 200, 255};
    // Drawing filters the texture: between two texels that differ it blends them, where the
    // pixels in memory give the nearer one. The points lie where both texels agree.
    int const xs[] = {91, 95, 97, 101, 103};
    std::vector<int> results[2];
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) ReadPixelsInMemory();
        for (int y = 82; y < 120; y += 4)
            for (int x : xs) {
                int strongest = -1;  // the highest threshold that still hits
                for (int threshold : thresholds)
                    if (mSprite->HitTest(TPoint(x, y), TDrawSpec(), threshold, -1)) strongest = threshold;
                results[pass].push_back(strongest);
            }
    }
    ASSERT_EQ(results[0].size(), results[1].size());
    int hits = 0;
    for (size_t i = 0; i < results[0].size(); ++i) {
        EXPECT_EQ(results[1][i], results[0][i]) << "point " << i;
        if (results[0][i] > 0) ++hits;
    }
    EXPECT_GT(hits, 10);
}

}  // namespace
