/*
 * Draws particles through T2dParticleRenderer into the headless display and checks the result
 * twice: as vertices left in the buffer the renderers share, and as pixels on the screen. A
 * particle is a row of ten floats, and Draw gets a list of pointers to such rows, a shift, a
 * system alpha and a count. Drawing happens between BeginFrame and EndFrame, and pixels are read
 * before EndFrame presents the picture. The shared buffer keeps its contents, so vertices can also
 * be checked after the frame has ended.
 */
#include "gl/particles/particlegltest.h"

namespace {
// The background: BeginFrame clears to opaque black unless it is given a grey.
uint32_t const kBlack = RGBA(0, 0, 0, 255);
uint32_t const kWhite = RGBA(255, 255, 255, 255);
}  // namespace

TEST_F(ParticleGLTest, QuadIsCentredOnTheShiftedPosition) {
    T2dParticleRenderer renderer;
    auto texture = Plain(32, 16);
    renderer.SetTexture(texture);
    EXPECT_EQ(renderer.GetTextureSize().x, 32);
    EXPECT_EQ(renderer.GetTextureSize().y, 16);
    // As the tests here use the row: 0 and 1 are the position, 2 and 3 the up vector, 4 the scale,
    // 5 to 8 red, green, blue and alpha, 9 the frame.
    std::vector<float> p = Particle();
    std::list<float*> particles = {p.data()};

    BeginFrame();
    renderer.Draw(TVec3(100, 50, 0), 1.0f, particles, 1);
    // The quad is 32 x 16 around (100, 50), moved half a pixel up and left: 100 - 16 - 0.5 = 83.5
    // to 115.5, and 50 - 8 - 0.5 = 41.5 to 57.5.
    EXPECT_EQ(Bounds(4), (std::vector<float>{83.5f, 115.5f, 41.5f, 57.5f}));
    // Pixel centres lie on the edges, where the rasteriser's rule picks the side: the pixels checked
    // are those wholly inside or outside.
    EXPECT_EQ(kWhite, Pixel(84, 42));
    EXPECT_EQ(kWhite, Pixel(114, 56));
    EXPECT_EQ(kBlack, Pixel(82, 50));
    EXPECT_EQ(kBlack, Pixel(116, 50));
    EXPECT_EQ(kBlack, Pixel(100, 40));
    EXPECT_EQ(kBlack, Pixel(100, 58));
    EndFrame();

    // Texture corners in the indexed order, reaching the image's edge in the surface.
    unsigned sw = 0, sh = 0;
    // The surface may be larger than the image, so the far corners are 32 / sw and 16 / sh rather
    // than 1.
    texture->GetInternalSize(&sw, &sh);
    TTransformedLitVert const* v = T2dParticleRenderer::GetVertBuffer();
    float const u1 = 32.0f / static_cast<float>(sw), v1 = 16.0f / static_cast<float>(sh);
    float const expected[4][2] = {{0, 0}, {u1, 0}, {0, v1}, {u1, v1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].u, expected[i][0]) << i;
        EXPECT_EQ(v[i].v, expected[i][1]) << i;
        EXPECT_EQ(v[i].rhw, 0.5f);
        EXPECT_EQ(v[i].specular.argb, 0xFFFFFFFFu);
    }
    uint16_t const* indices = T2dParticleRenderer::GetIndices();
    ASSERT_NE(indices, nullptr);
    // Two triangles per quad, sharing the edge between corners 1 and 2. The second quad repeats
    // the pattern with 4 added; its indices exist although one particle was drawn.
    EXPECT_EQ(std::vector<uint16_t>(indices, indices + 12),
              (std::vector<uint16_t>{0, 1, 2, 1, 3, 2, 4, 5, 6, 5, 7, 6}));
}

TEST_F(ParticleGLTest, UpVectorTurnsAndScaleGrowsTheQuad) {
    T2dParticleRenderer renderer;
    renderer.SetTexture(Plain(32, 16));
    std::vector<float> p = Particle();
    p[2] = 1;  // up (1, 0): a quarter turn, the width runs along y
    p[3] = 0;
    std::list<float*> particles = {p.data()};
    BeginFrame();
    // The extra 0.5 cancels the half pixel shift, so the bounds are whole numbers around 100: 16
    // wide in x, 32 high in y.
    renderer.Draw(TVec3(100.5f, 100.5f, 0), 1.0f, particles, 1);
    EXPECT_EQ(Bounds(4), (std::vector<float>{92, 108, 84, 116}));
    // The list points into p, so the next Draw sees these edits without rebuilding it.
    p[2] = 0;
    p[3] = -1;
    p[4] = 2;  // twice the size
    renderer.Draw(TVec3(100.5f, 100.5f, 0), 1.0f, particles, 1);
    EXPECT_EQ(Bounds(4), (std::vector<float>{68, 132, 84, 116}));
    EndFrame();
}

TEST_F(ParticleGLTest, ColourAlphaIsScaledBySystemAlpha) {
    T2dParticleRenderer renderer;
    std::vector<float> p = Particle();
    p[5] = 0.5f;
    p[6] = 2.0f;  // clamped
    p[7] = std::nanf("");
    std::list<float*> particles = {p.data()};
    BeginFrame();
    renderer.Draw(TVec3(10, 10, 0), 0.5f, particles, 1);
    EndFrame();
    TColor32 const colour = T2dParticleRenderer::GetVertBuffer()[0].diffuse;
    // 1 * 0.5 * 255 = 127.5, cut to 127. Red 0.5 gives 0x7F the same way, while green 2.0 is held
    // at 0xFF and NaN becomes 0.
    EXPECT_EQ(colour.Alpha(), 127);
    EXPECT_EQ(colour.argb, 0x7F7FFF00u);
}

TEST_F(ParticleGLTest, BlendModeOptionDrawsAndIsRestored) {
    T2dParticleRenderer renderer;
    renderer.SetTexture(Plain(8, 8));
    std::vector<float> p = Particle();
    p[6] = 0;  // red
    p[7] = 0;
    std::list<float*> particles = {p.data()};
    struct Case {
        float option;
        TRenderer::EBlendMode mode;
        uint32_t pixel;
    };
    // Red at half alpha over grey 128. Additive: 128 + 127 = 255 in red, the rest unchanged.
    // Normal: red 127 + 64 = 191, the others 64, alpha 0.5 * 0.5 + 0.5 = 0.75, or 191. The
    // additive case comes first, so the -1 after it must put the mode back to normal, not merely
    // leave it.
    Case const cases[] = {
        {2, TRenderer::kBlendAdditiveAlpha, RGBA(255, 128, 128, 255)},
        {-1, TRenderer::kBlendNormal, RGBA(191, 64, 64, 191)},
        {0.7f, TRenderer::kBlendNormal, RGBA(191, 64, 64, 191)},
        {9, TRenderer::kBlendNormal, RGBA(191, 64, 64, 191)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.option);
        float const values[4] = {c.option, 0, 0, 0};
        renderer.SetRendererOption("blendmode", values);
        renderer.SetRendererOption("other", values);
        EXPECT_EQ(renderer.GetBlendMode(), c.mode);
        BeginFrame(128.0f / 255.0f);
        renderer.Draw(TVec3(50, 50, 0), 0.5f, particles, 1);
        ExpectNear(Pixel(50, 50), c.pixel, 2, "blended");
        // The renderer's mode must not leak into whatever is drawn next.
        EXPECT_EQ(H()->GetBlendMode(), TRenderer::kBlendNormal);
        EndFrame();
    }
}

TEST_F(ParticleGLTest, SharedBufferGrowsToTwiceTheLargestCount) {
    T2dParticleRenderer renderer;
    std::vector<float> p = Particle(20, 20);
    std::list<float*> particles = {p.data()};
    BeginFrame();
    // The size follows the count argument, not the list, which holds one particle throughout.
    renderer.Draw(TVec3(), 1.0f, particles, 0);
    EXPECT_EQ(T2dParticleRenderer::GetVertBufferSize(), 0u);
    renderer.Draw(TVec3(), 1.0f, particles, 10);
    // Counted in vertices: 10 particles * 4 corners * 2 = 80. The smaller draw below does not
    // shrink it, and 25 particles need 25 * 4 * 2 = 200.
    EXPECT_EQ(T2dParticleRenderer::GetVertBufferSize(), 80u);
    renderer.Draw(TVec3(), 1.0f, particles, 5);
    EXPECT_EQ(T2dParticleRenderer::GetVertBufferSize(), 80u);
    {
        // A second renderer shares the buffer.
        T2dParticleRenderer other;
        other.Draw(TVec3(), 1.0f, particles, 25);
        EXPECT_EQ(T2dParticleRenderer::GetVertBufferSize(), 200u);
    }
    EXPECT_EQ(T2dParticleRenderer::GetVertBufferSize(), 200u);
    EndFrame();
}

TEST_F(ParticleGLTest, SplitQuadsDrawTheSamePicture) {
    // Set before the renderer is made; the fixture's ResetSettings clears it again for the next
    // test.
    TPlatform::SetConfig("brokenindexedverts", "1");
    T2dParticleRenderer renderer;
    EXPECT_TRUE(renderer.UsesSplitQuads());
    renderer.SetTexture(Plain(32, 16));
    std::vector<float> p = Particle();
    std::list<float*> particles = {p.data()};
    BeginFrame();
    renderer.Draw(TVec3(100, 50, 0), 1.0f, particles, 3);
    // Without indices each quad takes six vertices of its own: 3 * 6 * 2 = 36.
    EXPECT_EQ(T2dParticleRenderer::GetVertBufferSize(), 36u);
    EXPECT_EQ(T2dParticleRenderer::GetIndices(), nullptr);
    EXPECT_EQ(Bounds(6), (std::vector<float>{83.5f, 115.5f, 41.5f, 57.5f}));
    // All four corners are checked because one missing triangle would leave at least one of them
    // black.
    EXPECT_EQ(kWhite, Pixel(84, 42));
    EXPECT_EQ(kWhite, Pixel(114, 56));
    EXPECT_EQ(kWhite, Pixel(84, 56));
    EXPECT_EQ(kWhite, Pixel(114, 42));
    EXPECT_EQ(kBlack, Pixel(82, 50));
    EXPECT_EQ(kBlack, Pixel(116, 50));
    EndFrame();
}

// 20,000 quads: the indices of one call stop at 65,535, so they are drawn in two calls.
TEST_F(ParticleGLTest, ManyParticlesAreDrawnInBatches) {
    T2dParticleRenderer renderer;
    renderer.SetTexture(Plain(2, 2));
    unsigned const count = 20000;
    // Sized once up front: the list keeps pointers into this storage, and growing it later would
    // leave them dangling.
    std::vector<float> rows(count * 10);
    std::list<float*> particles;
    for (unsigned i = 0; i < count; ++i) {
        std::vector<float> p =
            Particle(static_cast<float>(10 + (i % 200) * 5), static_cast<float>(10 + (i / 200) * 5));
        std::copy(p.begin(), p.end(), rows.begin() + i * 10);
        particles.push_back(rows.data() + i * 10);
    }
    BeginFrame();
    renderer.Draw(TVec3(0.5f, 0.5f, 0), 1.0f, particles, static_cast<int>(count));
    // With four vertices per quad, 16-bit indices reach 65,536 / 4 = 16,384 quads, so particles
    // 16383 and 16384 lie on either side of that limit.
    for (unsigned i : {0u, 16383u, 16384u, 16385u, 19999u}) {
        int const x = static_cast<int>(10 + (i % 200) * 5), y = static_cast<int>(10 + (i / 200) * 5);
        EXPECT_EQ(kWhite, Pixel(x, y)) << "particle " << i;
        // Quads are 2 pixels wide and 5 apart, so this pixel falls in the gap between neighbours.
        EXPECT_EQ(kBlack, Pixel(x + 2, y + 2)) << "beside particle " << i;
    }
    EndFrame();
}

TEST_F(ParticleGLTest, AnimatedTexturesShowOneFrame) {
    // Static so that the lambdas below can use it without a capture.
    static TTexture const* animated = nullptr;
    auto texture = Plain(32, 8);
    animated = texture.get();
    TParticleFrameLink link;
    link.isAnimated = [](TTexture const& t) { return &t == animated; };
    link.getFrameRect = [](TTexture const&, int frame) {
        return frame == 2 ? TRect(16, 0, 28, 8) : TRect(frame * 8, 0, frame * 8 + 8, 8);
    };
    link.getRegistrationPoint = [](TTexture const&, int frame) {
        return frame == 2 ? TPoint(2, 4) : TPoint(4, 4);
    };
    SetParticleFrameLink(link);

    T2dParticleRenderer renderer;
    renderer.SetTexture(texture);
    unsigned sw = 0, sh = 0;
    texture->GetInternalSize(&sw, &sh);
    std::vector<float> p = Particle();
    // The fraction is dropped, not rounded: 2.7 selects the rectangle from 16 to 28, as the u
    // values below show.
    p[9] = 2.7f;  // frame 2
    std::list<float*> particles = {p.data()};
    BeginFrame();
    renderer.Draw(TVec3(100.5f, 100.5f, 0), 1.0f, particles, 1);
    TTransformedLitVert const* v = T2dParticleRenderer::GetVertBuffer();
    EXPECT_EQ(v[0].u, 16.0f / static_cast<float>(sw));
    EXPECT_EQ(v[3].u, 28.0f / static_cast<float>(sw));
    EXPECT_EQ(v[3].v, 8.0f / static_cast<float>(sh));
    EXPECT_EQ(Bounds(4), (std::vector<float>{84, 116, 96, 104}));  // the texture's size

    // Aligned on frame 0: frame 2's own size, moved by (4 - 2) + (12 - 8) / 2 = 4 pixels.
    TPlatform::SetConfig(TPlatform::kAdjustAnimatedParticles, "1");
    renderer.Draw(TVec3(100.5f, 100.5f, 0), 1.0f, particles, 1);
    // 12 pixels around 100 span 94 to 106; moved by 4 they span 98 to 110. The renderer made
    // before the setting changed already follows it.
    EXPECT_EQ(Bounds(4), (std::vector<float>{98, 110, 96, 104}));
    EXPECT_EQ(renderer.GetTextureSize().x, 32);
    EndFrame();
    // The texture dies with this test, so the static must not keep its address.
    animated = nullptr;
}
