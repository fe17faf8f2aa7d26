// Quads that cover with full alpha (an opaque image, opaque corners, the over blend) are drawn
// without blending. The pixels must be those of the same quads blended, and a texture whose
// texels are not all known to be opaque must stay blended.
#include <functional>
#include <string>
#include <vector>

#include "core/render/begin2d.h"
#include "gl/texture/texturefixture.h"

namespace {

// A picture of two colour bands with a dark corner: every texel opaque.
std::vector<uint32_t> OpaquePicture(unsigned int width, unsigned int height) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (unsigned int y = 0; y < height; ++y)
        for (unsigned int x = 0; x < width; ++x)
            pixels[y * width + x] = x + y < 6 ? 0xFF101010u : (x / 4) % 2 ? 0xFFE08020u : 0xFF2060C0u;
    return pixels;
}

}  // namespace

class OpaqueDrawTest : public TextureTest {
protected:
    static constexpr int kReadWidth = 320;
    static constexpr int kReadHeight = 200;

    void TearDown() override {
        TGLDisplayHandler::mOpaqueQuadsUnblended = true;
        R()->SetTexture(boost::shared_ptr<TTexture>());
        TextureTest::TearDown();
    }

    boost::shared_ptr<TTexture> Picture(unsigned int width, unsigned int height, bool alpha) {
        auto t = TTexture::Create(width, height, alpha);
        Fill(t, OpaquePicture(width, height));
        return t;
    }

    // Draws the texture twice over a background of translucent bands, once on its own and once
    // queued in a quad batch, and reads the pixels back. blendOnDraw receives whether blending
    // was on for the quad drawn on its own.
    std::vector<unsigned char> DrawOver(boost::shared_ptr<TTexture> const& t, float alpha, float scale,
                                        float rotation, bool* blendOnDraw) {
        R()->BeginDraw(false);
        mGL.ClearTo(0.3f, 0.5f, 0.7f, 1);
        std::vector<unsigned char> pixels(kReadWidth * kReadHeight * 4);
        {
            TBegin2d block;
            for (int i = 0; i < 8; ++i)
                R()->FillRect(
                    TURect(static_cast<uint32_t>(i * 40), 0, static_cast<uint32_t>(i * 40 + 20), 200),
                    TColor(0.1f * float(i), 0.9f, 0.2f, 0.25f * float(i % 4)), boost::shared_ptr<TTexture>());
            t->DrawSprite(80, 100, alpha, scale, rotation, 0);
            *blendOnDraw = glIsEnabled(GL_BLEND) == GL_TRUE;
            R()->BeginQuadBatch();
            t->DrawSprite(230, 100, alpha, scale, rotation, 0);
            R()->EndQuadBatch();
        }
        glFinish();
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, kHeight - kReadHeight, kReadWidth, kReadHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data());
        R()->EndDraw(true);
        return pixels;
    }
};

TEST_F(OpaqueDrawTest, UnblendedQuadsGiveTheBlendedPixels) {
    struct Case {
        std::string what;
        std::function<boost::shared_ptr<TTexture>()> make;
        float alpha;
        float scale;
        float rotation;
        bool unblended;
    };
    std::vector<Case> const cases = {
        {"no alpha, image fills the surface, laid texel for texel", [this] { return Picture(64, 64, false); },
         1.0f, 1.0f, 0.0f, true},
        {"no alpha, image fills the surface, turned and scaled", [this] { return Picture(64, 64, false); },
         1.0f, 1.3f, 0.4f, true},
        {"no alpha, image inside a larger surface, laid texel for texel",
         [this] { return Picture(50, 30, false); }, 1.0f, 1.0f, 0.0f, true},
        // Linear filtering beside the image's edge reads the padding, whose alpha is unknown.
        {"no alpha, image inside a larger surface, turned", [this] { return Picture(50, 30, false); }, 1.0f,
         1.0f, 0.4f, false},
        {"alpha channel, every texel opaque", [this] { return Picture(32, 32, true); }, 1.0f, 2.0f, 0.7f,
         true},
        {"alpha channel, one texel translucent",
         [] {
             std::vector<uint32_t> pixels = OpaquePicture(32, 32);
             pixels[17 * 32 + 9] = 0x80FFFFFFu;
             auto t = TTexture::Create(32, 32, true);
             Fill(t, pixels);
             return t;
         },
         1.0f, 1.0f, 0.0f, false},
        {"faded", [this] { return Picture(64, 64, false); }, 0.5f, 1.0f, 0.0f, false},
        // A new texture without alpha holds transparent black until its pixels are set.
        {"no alpha, never filled", [] { return TTexture::Create(64, 64, false); }, 1.0f, 1.0f, 0.0f, false},
        {"opaque picture then drawn into with translucent colour",
         [this] {
             auto t = Picture(64, 64, true);
             EXPECT_TRUE(R()->BeginRenderTarget(t, TRenderer::kTargetWithAlpha));
             R()->FillRect(TURect(8, 8, 40, 40), TColor(1, 0, 0, 0.5f), boost::shared_ptr<TTexture>());
             R()->EndRenderTarget();
             return t;
         },
         1.0f, 1.0f, 0.0f, false},
        {"opaque picture then filled with a translucent rectangle",
         [this] {
             auto t = Picture(64, 64, true);
             R()->FillRect(TURect(4, 4, 30, 30), TColor(0, 1, 0, 0.25f), t);
             return t;
         },
         1.0f, 1.0f, 0.0f, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        boost::shared_ptr<TTexture> t = c.make();
        ASSERT_TRUE(t);
        bool blended = false;
        TGLDisplayHandler::mOpaqueQuadsUnblended = false;
        std::vector<unsigned char> const reference = DrawOver(t, c.alpha, c.scale, c.rotation, &blended);
        ASSERT_TRUE(blended);
        TGLDisplayHandler::mOpaqueQuadsUnblended = true;
        std::vector<unsigned char> const drawn = DrawOver(t, c.alpha, c.scale, c.rotation, &blended);
        EXPECT_EQ(!c.unblended, blended);
        size_t differing = 0;
        for (size_t i = 0; i < drawn.size(); ++i) differing += drawn[i] != reference[i];
        EXPECT_EQ(0u, differing) << "bytes that differ from the blended quads";
    }
}
