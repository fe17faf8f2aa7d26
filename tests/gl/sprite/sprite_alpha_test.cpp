// Pixel hit tests on sprites of images loaded from files: the OpenGL surface keeps the
// image's alpha in memory, so the test runs on the CPU and gives the answer that drawing
// into the pick texture gives; the copy follows or drops out when the pixels change.
#include <cmath>

#include "core/render/renderer.h"
#include "core/sprite/sprite.h"
#include "core/sprite/spritetextureaccess.h"
#include "gl/texture/texturefixture.h"

namespace {

using imagefixtures::WritePng;

// The image: 40 x 24 texels in blocks of 8 x 8, each block of one alpha.
int const kImageWidth = 40;
int const kImageHeight = 24;
int const kBlock = 8;
uint8_t BlockAlpha(int bx, int by) {
    static uint8_t const levels[4] = {0, 60, 140, 255};
    return levels[(bx + 2 * by) % 4];
}

class SpriteAlphaTest : public TextureTest {
protected:
    void SetUp() override {
        TextureTest::SetUp();
        std::vector<uint32_t> pixels(kImageWidth * kImageHeight);
        for (int y = 0; y < kImageHeight; ++y)
            for (int x = 0; x < kImageWidth; ++x)
                pixels[y * kImageWidth + x] =
                    (uint32_t(BlockAlpha(x / kBlock, y / kBlock)) << 24) | 0x40A0E0u;
        ASSERT_TRUE(WritePng(Path("blocks.png"), kImageWidth, kImageHeight, pixels));
        mTexture = TTexture::Get(Name("blocks.png"));
        ASSERT_TRUE(mTexture);
        ASSERT_TRUE(mTexture->HasAlpha());
    }
    void TearDown() override {
        mTexture.reset();
        SetSpriteTextureAccess(TSpriteTextureAccess());
        TextureTest::TearDown();
    }

    TGLTextureData& Surface() const { return *GLSurfaceOf(mTexture.get()); }

    // Pixel hit tests from the kept alpha (cpu) or through the pick texture.
    static void UseKeptAlpha(bool cpu) {
        TSpriteTextureAccess access;
        access.peekAlpha = cpu ? TSpriteTextureAccess::PeekSurfaceAlpha : nullptr;
        SetSpriteTextureAccess(access);
    }

    boost::shared_ptr<TTexture> mTexture;
};

TEST_F(SpriteAlphaTest, SurfaceKeepsTheImageAlphaOnly) {
    TGLTextureData& surface = Surface();
    ASSERT_TRUE(surface.HasAlphaPlane());
    unsigned char alpha = 7;
    for (int by = 0; by < kImageHeight / kBlock; ++by)
        for (int bx = 0; bx < kImageWidth / kBlock; ++bx) {
            ASSERT_TRUE(surface.PeekAlpha(bx * kBlock + 3, by * kBlock + 5, &alpha));
            EXPECT_EQ(alpha, BlockAlpha(bx, by)) << bx << "," << by;
        }
    // The padding beside the image is not kept; outside the surface there is nothing.
    ASSERT_GT(surface.mSurfaceWidth, unsigned(kImageWidth));
    EXPECT_FALSE(surface.PeekAlpha(kImageWidth, 0, &alpha));
    EXPECT_TRUE(surface.PeekAlpha(surface.mSurfaceWidth, 0, &alpha));
    EXPECT_EQ(alpha, 0);

    // Images without alpha and textures made to draw into keep nothing.
    ASSERT_TRUE(imagefixtures::WriteSolidJpeg(Path("photo.jpg"), 8, 8, 0xFF808080));
    auto photo = TTexture::Get(Name("photo.jpg"));
    ASSERT_TRUE(photo);
    EXPECT_FALSE(GLSurfaceOf(photo.get())->HasAlphaPlane());
    auto made = TTexture::Create(16, 16, true);
    ASSERT_TRUE(made);
    EXPECT_FALSE(GLSurfaceOf(made.get())->HasAlphaPlane());
}

TEST_F(SpriteAlphaTest, KeptAlphaFollowsOrLeavesWithTheTexturePixels) {
    // Written through Lock: the copy takes the new alpha.
    TColor32* texels = nullptr;
    unsigned int pitch = 0;
    ASSERT_TRUE(mTexture->Lock(&texels, &pitch));
    texels[2 * pitch + 1].SetAlpha(33);
    mTexture->Unlock();
    unsigned char alpha = 0;
    ASSERT_TRUE(Surface().PeekAlpha(1, 2, &alpha));
    EXPECT_EQ(alpha, 33);

    // Drawing into the texture is not mirrored: the copy goes.
    ASSERT_TRUE(R()->BeginRenderTarget(mTexture, TRenderer::kTargetOverWithAlpha));
    R()->EndRenderTarget();
    EXPECT_FALSE(Surface().HasAlphaPlane());
    EXPECT_FALSE(Surface().PeekAlpha(1, 2, &alpha));

    // So does a fill, and a copy into the texture.
    auto fill = TTexture::Get(Name("blocks.png?mipmap"));
    ASSERT_TRUE(fill);
    ASSERT_TRUE(GLSurfaceOf(fill.get())->HasAlphaPlane());
    GLSurfaceOf(fill.get())->FillRect(0, 0, 4, 4, TColor(1, 1, 1, 1), false);
    EXPECT_FALSE(GLSurfaceOf(fill.get())->HasAlphaPlane());

    ASSERT_TRUE(WritePng(Path("copy.png"), 8, 8, std::vector<uint32_t>(64, 0x80FFFFFFu)));
    auto target = TTexture::Get(Name("copy.png"));
    ASSERT_TRUE(target);
    ASSERT_TRUE(GLSurfaceOf(target.get())->HasAlphaPlane());
    auto source = TTexture::Create(8, 8, true);
    source->CopyPixels(0, 0, nullptr, target);
    EXPECT_FALSE(GLSurfaceOf(target.get())->HasAlphaPlane());
}

TEST_F(SpriteAlphaTest, CpuHitTestsAnswerAsThePickTextureDoes) {
    // Scaled by 3 and turned by 30 degrees about (400, 300).
    auto sprite = TSprite::Create(0, mTexture);
    float const scale = 3.0f, angle = static_cast<float>(M_PI / 6);
    sprite->mDrawSpec = TDrawSpec(TVec2(400, 300), 1, scale);
    sprite->mDrawSpec.mMatrix.Rotate(angle);
    TMat3 const& m = sprite->mDrawSpec.mMatrix;

    // Points around every block's centre, at most two texels from it: away from the block
    // edges, where the card's filtering would blend neighbouring blocks.
    struct TProbe {
        TPoint point;
        uint8_t alpha;
    };
    std::vector<TProbe> probes;
    for (int by = 0; by < kImageHeight / kBlock; ++by)
        for (int bx = 0; bx < kImageWidth / kBlock; ++bx)
            for (TVec2 const d : {TVec2(0, 0), TVec2(1.5f, -1), TVec2(-2, 1.5f)}) {
                TVec2 const local(bx * kBlock + kBlock / 2.0f + d.x - kImageWidth / 2.0f,
                                  by * kBlock + kBlock / 2.0f + d.y - kImageHeight / 2.0f);
                TVec2 const screen = local * m;
                probes.push_back(
                    {TPoint(static_cast<int>(std::floor(screen.x)), static_cast<int>(std::floor(screen.y))),
                     BlockAlpha(bx, by)});
            }

    int const thresholds[] = {0, 1, 30, 100, 200, 255};
    auto answers = [&](bool cpu) {
        UseKeptAlpha(cpu);
        std::vector<bool> hits;
        for (TProbe const& p : probes)
            for (int threshold : thresholds)
                hits.push_back(sprite->HitTest(p.point, TDrawSpec(), threshold, -1));
        return hits;
    };
    gPickTarget.reset();
    std::vector<bool> const cpu = answers(true);
    EXPECT_FALSE(gPickTarget) << "the CPU answers drew into the pick texture";
    std::vector<bool> const gpu = answers(false);
    EXPECT_TRUE(gPickTarget);
    EXPECT_EQ(cpu, gpu);

    // And both are right.
    size_t i = 0;
    for (TProbe const& p : probes)
        for (int threshold : thresholds)
            EXPECT_EQ(cpu[i++], threshold <= p.alpha)
                << "(" << p.point.x << ", " << p.point.y << ") threshold " << threshold;
}

}  // namespace
