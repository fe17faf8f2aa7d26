// Quads drawn inside a quad batch are queued and drawn together: the pixels must be those of
// the same quads drawn one by one, and anything else that reaches the back end (another kind
// of draw, a fill, a texture upload, a viewport change, a render target) must find the queue
// drawn first.
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "gl/support/gltestfixture.h"

namespace {

TColor32 const kWhite(255, 255, 255, 255);

class QuadBatchTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // A soft dot and a striped square with partly transparent texels, as sprite images are.
        mDot = MakeFakeTexture(16, 16, TColor32(0, 0, 0, 0), true);
        for (unsigned y = 0; y < 16; ++y)
            for (unsigned x = 0; x < 16; ++x) {
                float const d = std::hypot(float(x) - 7.5f, float(y) - 7.5f);
                Fake(*mDot).texels[y * 16 + x] =
                    TColor32(255, 200, 40, static_cast<unsigned char>(d < 8 ? 255 - d * 30 : 0));
            }
        UploadFake(Fake(*mDot));
        mStripes = MakeFakeTexture(8, 8, TColor32(0, 0, 0, 0), true, 16, 16);
        for (unsigned y = 0; y < 16; ++y)
            for (unsigned x = 0; x < 16; ++x)
                Fake(*mStripes).texels[y * 16 + x] =
                    (x / 2) % 2 ? TColor32(20, 90, 255, 255) : TColor32(240, 240, 240, 128);
        UploadFake(Fake(*mStripes));
    }

    void TearDown() override {
        R()->SetTexture(boost::shared_ptr<TTexture>());
        RemoveFakeTextureLink();
    }

    // Forty turned, overlapping quads: runs on one texture, texture changes, untextured
    // quads, blend mode changes and faded vertices.
    void DrawScene() {
        for (int i = 0; i < 40; ++i) {
            boost::shared_ptr<TTexture> texture = (i / 6) % 3 == 0   ? mDot
                                                  : (i / 6) % 3 == 1 ? mStripes
                                                                     : nullptr;
            R()->SetTexture(texture);
            R()->SetBlendMode(i % 13 == 5 ? TRenderer::kBlendAdditiveAlpha : TRenderer::kBlendNormal);
            float const cx = 40.0f + float(i * 37 % 200), cy = 30.0f + float(i * 53 % 150);
            float const a = 0.3f * float(i), r = 18.0f + float(i % 5) * 4.0f;
            std::array<TTransformedLitVert, 4> q = Quad(
                0, 0, 0, 0, TColor32(255, 255 - i * 5, 128 + i * 3, static_cast<unsigned char>(120 + i * 3)));
            for (int k = 0; k < 4; ++k) {
                float const t = a + 1.5707963f * float(k);
                q[k].x = cx + r * std::cos(t);
                q[k].y = cy + r * std::sin(t);
            }
            R()->DrawVertices(TRenderer::kDrawTriangleFan, TVertexSet(q.data(), 4));
        }
    }

    // The top-left 256 x 200 pixels of the back buffer.
    std::vector<unsigned char> Read() const {
        std::vector<unsigned char> pixels(256 * 200 * 4);
        glFinish();
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, kHeight - 200, 256, 200, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    boost::shared_ptr<TTexture> mDot;
    boost::shared_ptr<TTexture> mStripes;
};

TEST_F(QuadBatchTest, BatchedQuadsDrawTheSamePixelsAsQuadsDrawnOneByOne) {
    R()->BeginDraw(false);
    mGL.ClearTo(0.1f, 0.2f, 0.3f, 1);
    {
        TBegin2d block;
        DrawScene();
    }
    std::vector<unsigned char> const separate = Read();

    mGL.ClearTo(0.1f, 0.2f, 0.3f, 1);
    {
        TBegin2d block;
        DrawQuad(0, 0, 1, 1, TColor32(0, 0, 0, 0));  // loads the 2D projection
        R()->BeginQuadBatch();
        R()->BeginQuadBatch();  // nested, as sprite trees nest
        DrawScene();
        R()->EndQuadBatch();
        EXPECT_GT(H()->GetQueuedQuadVertices(), 0u) << "the inner end leaves the queue";
        R()->EndQuadBatch();
        EXPECT_EQ(0u, H()->GetQueuedQuadVertices());
    }
    std::vector<unsigned char> const batched = Read();
    ASSERT_EQ(separate.size(), batched.size());
    size_t differing = 0;
    for (size_t i = 0; i < separate.size(); ++i) differing += separate[i] != batched[i];
    EXPECT_EQ(0u, differing) << "bytes that differ between batched and separate quads";
    EXPECT_NE(RGBA(25, 51, 76, 255), Pixel(40, 30)) << "the scene drew something";
    R()->EndDraw(true);
}

TEST_F(QuadBatchTest, QuadsShareADrawOnlyWithTheSameTextureAndModes) {
    R()->BeginDraw(false);
    {
        TBegin2d block;
        DrawQuad(0, 0, 1, 1, kWhite);
        R()->BeginQuadBatch();
        R()->SetTexture(mDot);
        DrawQuad(0, 0, 10, 10, kWhite);
        DrawQuad(5, 5, 15, 15, kWhite);
        EXPECT_EQ(8u, H()->GetQueuedQuadVertices());
        R()->SetTexture(mStripes);  // another texture: the queue is drawn, this quad starts a new one
        DrawQuad(5, 5, 15, 15, kWhite);
        EXPECT_EQ(4u, H()->GetQueuedQuadVertices());
        R()->SetBlendMode(TRenderer::kBlendAdditiveAlpha);
        DrawQuad(5, 5, 15, 15, kWhite);
        EXPECT_EQ(4u, H()->GetQueuedQuadVertices());
        // Triangles, indexed draws and pre-scaled quads are not queued: they draw the queue first.
        std::array<TTransformedLitVert, 4> q = Quad(0, 0, 4, 4, kWhite);
        R()->DrawVertices(TRenderer::kDrawTriangles, TVertexSet(q.data(), 3));
        EXPECT_EQ(0u, H()->GetQueuedQuadVertices());
        R()->EndQuadBatch();
    }
    R()->EndDraw(true);
}

TEST_F(QuadBatchTest, WhatElseReachesTheBackEndFindsTheQueueDrawn) {
    TColor32 const red(255, 0, 0, 255);
    struct Case {
        char const* what;
        std::function<void()> act;
        uint32_t expected;  // at (20, 20) after the act, with a red quad queued over it
    };
    Case const cases[] = {
        {"a fill over the quad",
         [this] { R()->FillRect(TURect(0, 0, 64, 64), TColor(0, 1, 0, 1), boost::shared_ptr<TTexture>()); },
         RGBA(0, 255, 0, 255)},
        {"a texture upload", [this] { UploadFake(Fake(*mDot)); }, RGBA(255, 0, 0, 255)},
        {"a viewport change",
         [this] {
             R()->PushViewport(TRect(0, 0, 512, 512));
             R()->PopViewport();
         },
         RGBA(255, 0, 0, 255)},
        {"a clip rectangle change",
         [this] {
             R()->SetClippingRectangle(TURect(0, 0, 10, 10));
             R()->SetClippingRectangle(TURect(0, 0, kWidth, kHeight));
         },
         RGBA(255, 0, 0, 255)},
        {"the end of the 2D block",
         [this] {
             R()->End2d();
             R()->Begin2d();
         },
         RGBA(255, 0, 0, 255)},
    };
    for (Case const& c : cases) {
        R()->BeginDraw(false);
        mGL.ClearTo(0, 0, 0, 1);
        {
            TBegin2d block;
            DrawQuad(0, 0, 1, 1, TColor32(0, 0, 0, 0));
            R()->BeginQuadBatch();
            R()->SetTexture(boost::shared_ptr<TTexture>());
            DrawQuad(10, 10, 30, 30, red);
            ASSERT_EQ(4u, H()->GetQueuedQuadVertices()) << c.what;
            c.act();
            EXPECT_EQ(0u, H()->GetQueuedQuadVertices()) << c.what;
            EXPECT_EQ(c.expected, Pixel(20, 20)) << c.what;
            R()->EndQuadBatch();
        }
        R()->EndDraw(true);
    }
}

TEST_F(QuadBatchTest, QuadsOutsideABatchDrawAtOnce) {
    R()->BeginDraw(false);
    mGL.ClearTo(0, 0, 0, 1);
    {
        TBegin2d block;
        DrawQuad(0, 0, 1, 1, TColor32(0, 0, 0, 0));
        DrawQuad(10, 10, 30, 30, TColor32(0, 0, 255, 255));
        EXPECT_EQ(0u, H()->GetQueuedQuadVertices());
        EXPECT_EQ(RGBA(0, 0, 255, 255), Pixel(20, 20));
    }
    R()->EndDraw(true);
    // An unbalanced end changes nothing.
    R()->EndQuadBatch();
    EXPECT_EQ(0u, H()->GetQueuedQuadVertices());
}

// A quad transparent at every corner changes no pixel under the normal and the additive blend,
// so a batch leaves it out; under the blends that do not weigh the source by its alpha it still
// draws. The pixels are those of the same quads drawn one by one.
TEST_F(QuadBatchTest, TransparentQuadsAreLeftOutOnlyWhereTheyChangeNoPixel) {
    TColor32 const clear(90, 160, 220, 0);
    struct Case {
        char const* what;
        TRenderer::EBlendMode blend;
        boost::shared_ptr<TTexture> texture;
        bool leftOut;
    };
    Case const cases[] = {
        {"normal, textured", TRenderer::kBlendNormal, mStripes, true},
        {"normal, untextured", TRenderer::kBlendNormal, nullptr, true},
        {"additive", TRenderer::kBlendAdditiveAlpha, mDot, true},
        {"opaque", TRenderer::kBlendOpaque, mStripes, false},
        {"subtractive", TRenderer::kBlendSubtractive, mStripes, false},
        {"multiplicative", TRenderer::kBlendMultiplicative, mStripes, false},
    };
    for (Case const& c : cases) {
        auto drawOver = [&](bool batched) {
            mGL.ClearTo(0.1f, 0.2f, 0.3f, 1);
            TBegin2d block;
            DrawQuad(0, 0, 1, 1, TColor32(0, 0, 0, 0));
            if (batched) R()->BeginQuadBatch();
            DrawScene();
            size_t const queued = H()->GetQueuedQuadVertices();
            R()->SetTexture(c.texture);
            R()->SetBlendMode(c.blend);
            DrawQuad(20, 20, 220, 180, clear);
            if (batched) {
                EXPECT_EQ(c.leftOut ? queued : 4u, H()->GetQueuedQuadVertices()) << c.what;
                R()->EndQuadBatch();
            }
        };
        R()->BeginDraw(false);
        drawOver(false);
        std::vector<unsigned char> const drawn = Read();
        drawOver(true);
        std::vector<unsigned char> const batched = Read();
        R()->EndDraw(true);
        ASSERT_EQ(drawn.size(), batched.size());
        size_t differing = 0;
        for (size_t i = 0; i < drawn.size(); ++i) differing += drawn[i] != batched[i];
        EXPECT_EQ(0u, differing) << c.what << ": bytes that differ from the quad drawn";
    }
}

}  // namespace
