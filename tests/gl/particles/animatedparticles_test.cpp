// Particles showing frames of an animated texture: the sample compass, loaded through an asset
// map the way particle systems load their textures, drawn by a particle system into the headless
// display, one frame per particle rather than the whole sheet.
#include "core/anim/animatedtexture.h"
#include "core/asset/assetmap.h"
#include "core/particles/luaparticlesystem.h"
#include "gl/particles/particlegltest.h"
#include "testpaths.h"

namespace {

str const kCompass = str("::") + VELMORA_ASSETS + "/anims/compass/compass";

class AnimatedParticlesTest : public ParticleGLTest {
protected:
    // The compass as a particle system gets its texture: by name, quietly, through an asset map.
    boost::shared_ptr<TTexture> Compass() {
        TAssetMap map;
        map.AddAsset(kCompass, boost::shared_ptr<TAsset>(), true);
        return map.GetTexture(kCompass);
    }

    // Draws one particle showing the frame at the centre (200, 200) of a black screen.
    void DrawParticle(boost::shared_ptr<TTexture> const& texture, int frame) {
        T2dParticleRenderer renderer;
        renderer.SetTexture(texture);
        TLuaParticleSystem system(&renderer);
        ASSERT_TRUE(system.Init(str::getFormatted("SetNumParticles(1)\npFrame:Init(%d)\n", frame)));
        system.CreateParticles(1);
        ASSERT_EQ(1u, system.GetParticleCount());
        BeginFrame();
        system.Draw(TVec3(200.5f, 200.5f, 0));
        EXPECT_FALSE(system.IsFailed());
    }

    // The needle's red (200, 30, 30) at the pixel.
    bool Red(int x, int y) const {
        uint32_t const p = Pixel(x, y);
        return (p >> 24) > 150 && ((p >> 16) & 0xFF) < 80 && ((p >> 8) & 0xFF) < 80;
    }
    // Bright enough to be the compass rose rather than the black screen.
    bool Lit(int x, int y) const {
        uint32_t const p = Pixel(x, y);
        return ((p >> 24) & 0xFF) + ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) > 300;
    }
};

TEST_F(AnimatedParticlesTest, TheFrameLinkIsInstalledWhenAnimationsAreMade) {
    ASSERT_FALSE(GetParticleFrameLink().isAnimated);  // the fixture clears it
    boost::shared_ptr<TTexture> compass = Compass();
    ASSERT_TRUE(compass);
    ASSERT_TRUE(TAsset::GetCast<TAnimatedTexture>(compass));
    ASSERT_TRUE(IsAnimatedParticleTexture(*compass));
    EXPECT_FALSE(IsAnimatedParticleTexture(*Plain(4, 4)));
    TParticleFrameLink const& link = GetParticleFrameLink();
    EXPECT_EQ(TRect(128, 0, 192, 64), link.getFrameRect(*compass, 2));
    EXPECT_EQ(TRect(0, 0, 0, 0), link.getFrameRect(*compass, 8));
    EXPECT_EQ(TPoint(32, 32), link.getRegistrationPoint(*compass, 5));

    // A link already in place is kept.
    TParticleFrameLink other;
    other.isAnimated = [](TTexture const&) { return false; };
    SetParticleFrameLink(other);
    EXPECT_TRUE(TAnimatedTexture::Get(kCompass + ".xml"));
    EXPECT_FALSE(IsAnimatedParticleTexture(*compass));
}

TEST_F(AnimatedParticlesTest, AParticleShowsOneFrameOfTheSheet) {
    boost::shared_ptr<TTexture> compass = Compass();
    ASSERT_TRUE(compass);
    // Frame 0 points north, frame 2 east, frame 4 south: 12 pixels from the centre of the 64 x 64
    // quad, that way, lies the needle's red half. The whole sheet squeezed into the quad, or
    // frame 0 whatever the particle's frame, would put it elsewhere.
    struct TCase {
        int frame;
        int redX, redY;  // on the needle's red half
        int notX, notY;  // where that frame's needle is not red
    } const cases[] = {{0, 200, 188, 212, 200}, {2, 212, 200, 200, 188}, {4, 200, 212, 200, 188}};
    for (auto const& c : cases) {
        DrawParticle(compass, c.frame);
        EXPECT_TRUE(Red(c.redX, c.redY)) << "frame " << c.frame;
        EXPECT_FALSE(Red(c.notX, c.notY)) << "frame " << c.frame;
        // The frame fills the quad: one whole rose, and nothing beyond its 64 pixels.
        for (int dx : {-15, 15})
            for (int dy : {-15, 15}) EXPECT_TRUE(Lit(200 + dx, 200 + dy)) << "frame " << c.frame;
        EXPECT_FALSE(Lit(200 - 40, 200)) << "frame " << c.frame;
        EXPECT_FALSE(Lit(200 + 40, 200)) << "frame " << c.frame;
        EndFrame();
    }
}

TEST_F(AnimatedParticlesTest, AScriptNamingAnAnimationGetsTheAnimation) {
    T2dParticleRenderer renderer;
    TLuaParticleSystem system(&renderer);
    system.SetTexture(kCompass);
    ASSERT_TRUE(renderer.GetTexture());
    EXPECT_TRUE(TAsset::GetCast<TAnimatedTexture>(renderer.GetTexture()));
}

}  // namespace
