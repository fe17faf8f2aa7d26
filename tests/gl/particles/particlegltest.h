// Fixture of the particle drawing tests: the texture tests' headless display and registry, the
// renderer settings reset, frames opened on a black screen with nearest filtering.
#pragma once

#include <cstdlib>
#include <list>
#include <memory>
#include <vector>

#include "core/particles/particleframelink.h"
#include "core/particles/particlerenderer2d.h"
#include "core/render/begin2d.h"
#include "core/render/vertices.h"
#include "gl/texture/texturefixture.h"

class ParticleGLTest : public TextureTest {
protected:
    void SetUp() override {
        TextureTest::SetUp();
        ResetSettings();
    }
    void TearDown() override {
        mBlock.reset();
        ResetSettings();
        TextureTest::TearDown();
    }
    static void ResetSettings() {
        TPlatform::SetConfig("brokenindexedverts", "");
        TPlatform::SetConfig("lpsonescript", "");
        TPlatform::SetConfig(TPlatform::kAdjustAnimatedParticles, "");
        SetParticleFrameLink(TParticleFrameLink());
    }

    void BeginFrame(float grey = 0.0f) {
        R()->BeginDraw(false);
        mGL.ClearTo(grey, grey, grey, 1);
        mBlock.reset(new TBegin2d());
        H()->SetFilteringMode(0);
    }
    void EndFrame() {
        mBlock.reset();
        R()->EndDraw(true);
    }

    // A texture of one colour (0xAARRGGBB).
    boost::shared_ptr<TTexture> Plain(unsigned width, unsigned height, uint32_t argb = 0xFFFFFFFF) {
        auto t = TTexture::Create(width, height, true);
        Fill(t, std::vector<uint32_t>(width * height, argb));
        return t;
    }

    // A particle with the prototype values at (x, y).
    static std::vector<float> Particle(float x = 0, float y = 0) { return {x, y, 0, -1, 1, 1, 1, 1, 1, 0}; }

    // The smallest and largest x and y of the first n vertices of the shared buffer.
    static std::vector<float> Bounds(unsigned n) {
        TTransformedLitVert const* v = T2dParticleRenderer::GetVertBuffer();
        std::vector<float> b = {v[0].x, v[0].x, v[0].y, v[0].y};
        for (unsigned i = 1; i < n; ++i) {
            b[0] = std::min(b[0], v[i].x);
            b[1] = std::max(b[1], v[i].x);
            b[2] = std::min(b[2], v[i].y);
            b[3] = std::max(b[3], v[i].y);
        }
        return b;
    }

    static void ExpectNear(uint32_t actual, uint32_t expected, int tolerance, char const* what) {
        for (int shift = 0; shift < 32; shift += 8) {
            int const a = static_cast<int>((actual >> shift) & 0xFF);
            int const e = static_cast<int>((expected >> shift) & 0xFF);
            EXPECT_LE(std::abs(a - e), tolerance)
                << what << ": got 0x" << std::hex << actual << ", expected 0x" << expected;
        }
    }

    std::unique_ptr<TBegin2d> mBlock;
};
