// Whole frames with the sample effects: scripts loaded from the assets, updated in 12 ms steps and
// drawn through the renderer into the headless display.
#include <cstdint>

#include "core/base/random.h"
#include "core/particles/luaparticlesystem.h"
#include "core/particles/particlecollection.h"
#include "core/particles/particlerandom.h"
#include "gl/particles/particlegltest.h"
#include "testpaths.h"

namespace {

// Sum of the red, green and blue bytes over a square of side 2r + 1 around (x, y), every 2nd pixel.
uint64_t Brightness(TTestGLContext const& gl, int x, int y, int r) {
    uint64_t sum = 0;
    for (int dy = -r; dy <= r; dy += 2) {
        for (int dx = -r; dx <= r; dx += 2) {
            uint32_t const p = gl.PixelRGBA(x + dx, y + dy);
            sum += ((p >> 24) & 0xFF) + ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF);
        }
    }
    return sum;
}

// The logical name of a file of the sample content's particle folder.
str Asset(char const* name) {
    return str("::") + VELMORA_ASSETS + "/particles/" + name;
}

}  // namespace

class ParticleFrameTest : public ParticleGLTest {
protected:
    // Draws one frame of the system at the centre of the screen and measures the light around it.
    uint64_t DrawFrame(TLuaParticleSystem& system) {
        BeginFrame();
        system.Draw(TVec3(512, 384, 0));
        uint64_t const light = Brightness(mGL, 512, 384, 120);
        EndFrame();
        return light;
    }
};

TEST_F(ParticleFrameTest, SparkBurstFliesOutFadesAndEnds) {
    TLuaParticleSystem system;
    ASSERT_TRUE(system.Init(Asset("spark.lua")));
    gRandom->Seed(7);
    auto* renderer = static_cast<T2dParticleRenderer*>(system.GetRenderer());
    ASSERT_TRUE(renderer->GetTexture());
    EXPECT_EQ(renderer->GetTextureSize().x, 32);
    EXPECT_EQ(renderer->GetBlendMode(), TRenderer::kBlendAdditiveAlpha);
    EXPECT_EQ(DrawFrame(system), 0u);  // nothing before the first update

    system.Update(12);
    EXPECT_EQ(system.GetParticleCount(), 60u);
    uint64_t const burst = DrawFrame(system);
    EXPECT_GT(burst, 0u);
    for (int i = 0; i < 20; ++i) system.Update(12);
    uint64_t const later = DrawFrame(system);
    EXPECT_GT(later, 0u);
    EXPECT_NE(later, burst);

    int updates = 21;
    while (!system.IsDone() && updates < 300) {
        system.Update(12);
        ++updates;
    }
    EXPECT_TRUE(system.IsDone());
    EXPECT_EQ(system.GetParticleCount(), 0u);
    EXPECT_LT(updates, 120);  // sparks live 0.8 s
    EXPECT_EQ(DrawFrame(system), 0u);
    EXPECT_FALSE(system.IsFailed());
}

TEST_F(ParticleFrameTest, GlowRunsSteadily) {
    TLuaParticleSystem system;
    ASSERT_TRUE(system.Init(Asset("glow.lua")));
    gRandom->Seed(11);
    std::vector<uint64_t> frames;
    for (int second = 0; second < 4; ++second) {
        for (int i = 0; i < 42; ++i) system.Update(12);  // about half a second
        frames.push_back(DrawFrame(system));
        EXPECT_GT(system.GetParticleCount(), 0u);
        EXPECT_LE(system.GetParticleCount(), 64u);
    }
    EXPECT_FALSE(system.IsDone());
    EXPECT_FALSE(system.IsFailed());
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_GT(frames[i], 0u) << i;
    EXPECT_NE(frames[2], frames[3]);  // the picture moves as the motes rise and fade
    // Half the opacity gives a dimmer picture of the same particles.
    system.SetAlpha(0.5f);
    EXPECT_LT(DrawFrame(system), frames[3]);
}

TEST_F(ParticleFrameTest, ZeroDivisorStillDrawsAndABoundStopsTheSystem) {
    // Colours divided by zero come out infinite or NaN; the renderer turns them into full or no light,
    // and the effect goes on.
    TLuaParticleSystem divided;
    ASSERT_TRUE(
        divided.Init("SetNumParticles(20)\npScale:Init(4)\npColor:Anim(pColor / (pScale - 4))\n"
                     "function Update(s) Spawn(5) end"));
    divided.Update(12);
    divided.Update(12);
    EXPECT_FALSE(divided.IsFailed());
    EXPECT_FALSE(divided.IsDone());
    EXPECT_EQ(divided.GetParticleCount(), 10u);
    EXPECT_GT(DrawFrame(divided), 0u);

    // A member read past the particle's floats is a bound: the system stops, draws nothing and is done.
    TLuaParticleSystem broken;
    ASSERT_TRUE(
        broken.Init("SetNumParticles(20)\npLate = Allocate(2)\npLate:Anim(pLate + Vec2(1, 1))\n"
                    "function Update(s) Spawn(5) end"));
    broken.Update(12);
    EXPECT_TRUE(broken.IsFailed());
    EXPECT_TRUE(broken.IsDone());
    EXPECT_EQ(DrawFrame(broken), 0u);
}

TEST_F(ParticleFrameTest, TextureFromTheScriptFolderAndMissingTextures) {
    TLuaParticleSystem system;
    ASSERT_TRUE(system.Init(Asset("glow.lua")));
    auto* renderer = static_cast<T2dParticleRenderer*>(system.GetRenderer());
    boost::shared_ptr<TTexture> glow = renderer->GetTexture();
    ASSERT_TRUE(glow);
    EXPECT_EQ(renderer->GetTextureSize().x, 64);
    system.SetTexture("no-such-picture");  // unchanged
    EXPECT_EQ(renderer->GetTexture(), glow);
    system.SetTexture(Asset("spark.png"));
    EXPECT_NE(renderer->GetTexture(), glow);
    EXPECT_EQ(renderer->GetTextureSize().x, 32);
}
