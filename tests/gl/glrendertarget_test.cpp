// Render targets in all five modes, frames that keep the previous picture, the frame
// capture and the software cursor, read back from a headless context.
#include <algorithm>
#include <cstdlib>

#include "gl/support/gltestfixture.h"

namespace {

TColor32 const kBlueAlpha10(0, 0, 255, 10);

// Reads a texel as 0xRRGGBBAA.
uint32_t Texel(boost::shared_ptr<TTexture> const& texture, unsigned int x, unsigned int y) {
    TFakeTexture& fake = Fake(*texture);
    DownloadFake(fake);
    TColor32 const c = fake.Texel(x, y);
    return RGBA(c.Red(), c.Green(), c.Blue(), c.Alpha());
}

TEST_F(GLTest, RenderTargetModesTable) {
    struct Case {
        TRenderer::ERenderTargetMode mode;
        uint32_t filled;     // texel (0, 0): under the fill of the top rows
        uint32_t untouched;  // texel (0, 10): what the start of the target left there
        uint32_t bottom;     // texel (40, 30): under a quad drawn over the bottom rows
    };
    // The back buffer holds green at half alpha; the texture blue at alpha 10. The fill is
    // red at alpha 0.25 over rows 0..3, the quad white at alpha 0.5 over rows 28..31.
    Case const cases[] = {
        {TRenderer::kTargetOpaque, RGBA(255, 0, 0, 255), RGBA(0, 255, 0, 255), RGBA(128, 255, 128, 255)},
        {TRenderer::kTargetWithAlpha, RGBA(255, 0, 0, 64), RGBA(0, 255, 0, 128), RGBA(128, 255, 128, 128)},
        {TRenderer::kTargetOverOpaque, RGBA(255, 0, 0, 255), RGBA(0, 0, 255, 255), RGBA(128, 128, 255, 255)},
        {TRenderer::kTargetOverWithAlpha, RGBA(255, 0, 0, 64), RGBA(0, 0, 255, 10), RGBA(128, 128, 255, 69)},
        // Coverage only: the colour stays the texture's; alpha is the coverage.
        {TRenderer::kTargetAlphaOnly, RGBA(0, 0, 255, 64), RGBA(0, 0, 255, 0), RGBA(0, 0, 255, 128)},
    };
    for (Case const& c : cases) {
        mGL.ClearTo(0, 1, 0, 0.5f);
        boost::shared_ptr<TTexture> target = MakeFakeTexture(64, 32, kBlueAlpha10, true);
        ASSERT_TRUE(R()->BeginRenderTarget(target, c.mode));
        {
            TBegin2d block;
            R()->FillRect(TURect(0, 0, 64, 4), TColor(1, 0, 0, 0.25f), boost::shared_ptr<TTexture>());
            DrawQuad(0, 28, 64, 32, TColor32(255, 255, 255, 128));
        }
        R()->EndRenderTarget();
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        ExpectNear(Texel(target, 0, 0), c.filled, 1, "filled rows");
        ExpectNear(Texel(target, 0, 3), c.filled, 1, "filled rows");
        ExpectNear(Texel(target, 0, 10), c.untouched, 1, "untouched rows");
        ExpectNear(Texel(target, 40, 30), c.bottom, 2, "quad rows");
        EXPECT_EQ(Get4(GL_VIEWPORT), (Box{0, 0, 1024, 768}));
    }
}

TEST_F(GLTest, AlphaTargetFillSetsCoverageOnlyInsideTheRectangle) {
    mGL.ClearTo(1, 1, 1, 1);
    boost::shared_ptr<TTexture> target = MakeFakeTexture(32, 32, TColor32(10, 20, 30, 200), true);
    ASSERT_TRUE(R()->BeginRenderTarget(target, TRenderer::kTargetAlphaOnly));
    R()->FillRect(TURect(0, 0, 16, 16), TColor(1, 1, 1, 0.25f), boost::shared_ptr<TTexture>());
    R()->EndRenderTarget();
    EXPECT_EQ(Texel(target, 15, 15), RGBA(10, 20, 30, 64));
    EXPECT_EQ(Texel(target, 16, 15), RGBA(10, 20, 30, 0));
    EXPECT_EQ(Texel(target, 0, 31), RGBA(10, 20, 30, 0));
}

TEST_F(GLTest, TextureWithoutAlphaKeepsItsTexelsInAnAlphaPass) {
    boost::shared_ptr<TTexture> target = MakeFakeTexture(8, 8, TColor32(10, 20, 30, 200), true);
    Fake(*target).alpha = false;
    ASSERT_TRUE(R()->BeginRenderTarget(target, TRenderer::kTargetAlphaOnly));
    R()->FillRect(TURect(0, 0, 8, 8), TColor(1, 1, 1, 1), boost::shared_ptr<TTexture>());
    R()->EndRenderTarget();
    EXPECT_EQ(Texel(target, 3, 3), RGBA(10, 20, 30, 200));
}

TEST_F(GLTest, KeepPreviousStartsFromThePresentedPicture) {
    // The caller (a movie window) holds the previous frames while it exists.
    R()->HoldPreviousFrames(true);
    R()->BeginDraw(false);
    R()->FillRect(TURect(0, 0, 1024, 768), TColor(1, 0, 0, 1), boost::shared_ptr<TTexture>());
    R()->EndDraw(true);
    // A render target between frames draws into the back buffer's corner.
    boost::shared_ptr<TTexture> target = MakeFakeTexture(64, 32, kBlueAlpha10, true);
    ASSERT_TRUE(R()->BeginRenderTarget(target, TRenderer::kTargetWithAlpha));
    R()->FillRect(TURect(0, 0, 64, 32), TColor(0, 1, 0, 1), boost::shared_ptr<TTexture>());
    R()->EndRenderTarget();

    ASSERT_TRUE(R()->BeginDraw(true));
    EXPECT_EQ(Pixel(10, 10), RGBA(255, 0, 0, 255));
    EXPECT_EQ(Pixel(1023, 767), RGBA(255, 0, 0, 255));
    R()->EndDraw(true);
    EXPECT_EQ(mGL.Host().mSwaps, 2);
    R()->HoldPreviousFrames(false);
}

// A scene with blending, a render target drawn back, lines and fills, presented with the
// window's picture read back.
class GLFramePathTest : public GLTest {
protected:
    void DrawMixedFrame(boost::shared_ptr<TTexture> const& target) {
        TRenderer* renderer = R();
        ASSERT_TRUE(renderer->BeginRenderTarget(target, TRenderer::kTargetWithAlpha));
        renderer->FillRect(TURect(0, 0, 64, 32), TColor(0, 1, 0, 0.5f), boost::shared_ptr<TTexture>());
        renderer->EndRenderTarget();
        ASSERT_TRUE(renderer->BeginDraw(false));
        {
            TBegin2d block;
            renderer->FillRect(TURect(0, 0, 1024, 768), TColor(0.2f, 0.3f, 0.4f, 1),
                               boost::shared_ptr<TTexture>());
            renderer->SetBlendMode(TRenderer::kBlendNormal);
            for (int i = 0; i < 20; ++i)
                DrawQuadAt(static_cast<float>(i * 37 % 900), static_cast<float>(i * 53 % 700),
                           TColor32(255, static_cast<unsigned char>(i * 12), 40, 150));
            renderer->SetTexture(target);
            DrawQuadAt(500, 300, TColor32(255, 255, 255, 255));
            renderer->SetTexture(boost::shared_ptr<TTexture>());
            TTransformedLitVert line[2] = {};
            line[0].x = 10.5f;
            line[0].y = 700.5f;
            line[1].x = 1000.5f;
            line[1].y = 650.5f;
            line[0].diffuse = line[1].diffuse = TColor32(255, 255, 0, 255);
            line[0].rhw = line[1].rhw = 0.5f;
            renderer->DrawVertices(TRenderer::kDrawLines, TVertexSet(line, 2));
        }
        renderer->EndDraw(true);
    }
};

TEST_F(GLFramePathTest, DirectFramesAndBufferPairFramesGiveTheSamePixels) {
    mGL.Host().mKeepPicture = true;
    boost::shared_ptr<TTexture> target = MakeFakeTexture(64, 32, kBlueAlpha10, true);
    DrawMixedFrame(target);
    EXPECT_TRUE(H()->DrawsDirect());
    std::vector<unsigned char> const direct = mGL.Host().mPicture;

    R()->HoldPreviousFrames(true);
    DrawMixedFrame(target);
    EXPECT_FALSE(H()->DrawsDirect());
    R()->HoldPreviousFrames(false);
    ASSERT_EQ(direct.size(), mGL.Host().mPicture.size());
    // The same picture; Mesa's softpipe (the sanitizer run's driver) rounds blending into the
    // window's buffer and into a framebuffer object one step apart, so one step is allowed.
    std::vector<unsigned char> const& pair = mGL.Host().mPicture;
    size_t differing = 0;
    int largest = 0;
    for (size_t i = 0; i < direct.size(); ++i) {
        int const step = std::abs(static_cast<int>(direct[i]) - static_cast<int>(pair[i]));
        if (step != 0) ++differing;
        largest = std::max(largest, step);
    }
    EXPECT_LE(largest, 1) << "the two paths differ in " << differing << " bytes";
}

TEST_F(GLTest, AtMostTwoPresentedFramesAreInFlight) {
    for (int i = 0; i < 6; ++i) {
        R()->BeginDraw(false);
        R()->FillRect(TURect(0, 0, 1024, 768), TColor(0, 0, 1, 1), boost::shared_ptr<TTexture>());
        R()->EndDraw(true);
        EXPECT_EQ(H()->GetFramesInFlight(), std::min(i + 1, 2));
    }
}

TEST_F(GLTest, BufferPairOnlyWhileNeeded) {
    // Plain frames go straight to the window.
    R()->BeginDraw(false);
    EXPECT_TRUE(H()->DrawsDirect());
    R()->EndDraw(true);
    // A picture letter-boxed into a larger drawable goes through the pair.
    mGL.Host().mDrawableWidth = 1280;
    mGL.Host().mDrawableHeight = 768;
    R()->BeginDraw(false);
    EXPECT_FALSE(H()->DrawsDirect());
    R()->EndDraw(true);
    mGL.Host().mDrawableWidth = 0;
    // A caller that starts from the previous frame without a hold keeps the pair for a while:
    // its next such frame starts from exactly what was presented.
    mGL.Host().mProbes = {TPoint{3, 3}};
    R()->BeginDraw(true);
    EXPECT_FALSE(H()->DrawsDirect());
    R()->FillRect(TURect(0, 0, 1024, 768), TColor(0, 0, 1, 1), boost::shared_ptr<TTexture>());
    R()->EndDraw(true);
    R()->BeginDraw(true);
    EXPECT_EQ(Pixel(3, 3), RGBA(0, 0, 255, 255));
    EXPECT_FALSE(H()->DrawsDirect());
    R()->EndDraw(true);
}

TEST_F(GLTest, PresentPutsThePictureIntoTheWindow) {
    mGL.Host().mProbes = {TPoint{5, 5}, TPoint{500, 700}};
    R()->BeginDraw(false);
    R()->FillRect(TURect(0, 0, 1024, 768), TColor(0, 0, 1, 1), boost::shared_ptr<TTexture>());
    R()->FillRect(TURect(0, 0, 10, 10), TColor(1, 0, 0, 1), boost::shared_ptr<TTexture>());
    R()->EndDraw(true);
    ASSERT_EQ(mGL.Host().mProbed.size(), 2u);
    EXPECT_EQ(mGL.Host().mProbed[0], RGBA(255, 0, 0, 255));
    EXPECT_EQ(mGL.Host().mProbed[1], RGBA(0, 0, 255, 255));
}

TEST_F(GLTest, CaptureTextureReceivesTheFinishedFrameTheRightWayUpOnce) {
    mGL.Host().mScreenWidth = 1024;
    mGL.Host().mScreenHeight = 768;
    mGL.Host().mProbes = {TPoint{5, 5}};
    boost::shared_ptr<TTexture> capture = MakeFakeTexture(1024, 768, TColor32(0, 0, 0, 0), true, 1024, 1024);
    R()->BeginDraw(false);
    R()->FillRect(TURect(0, 0, 1024, 768), TColor(0, 0, 1, 1), boost::shared_ptr<TTexture>());
    R()->FillRect(TURect(0, 0, 10, 10), TColor(1, 0, 0, 1), boost::shared_ptr<TTexture>());
    R()->SetCaptureTexture(capture);
    R()->EndDraw(true);
    EXPECT_FALSE(R()->GetCaptureTexture());
    EXPECT_EQ(Texel(capture, 5, 5), RGBA(255, 0, 0, 255));
    EXPECT_EQ(Texel(capture, 5, 767), RGBA(0, 0, 255, 255));
    EXPECT_EQ(Texel(capture, 1023, 0), RGBA(0, 0, 255, 255));
    // The window showed the frame, not the capture's drawing, and it is kept as such.
    EXPECT_EQ(mGL.Host().mProbed[0], RGBA(255, 0, 0, 255));
    R()->BeginDraw(true);
    EXPECT_EQ(Pixel(5, 5), RGBA(255, 0, 0, 255));
    EXPECT_EQ(Pixel(5, 767), RGBA(0, 0, 255, 255));
    R()->EndDraw(true);
}

TEST_F(GLTest, SoftwareCursorSitsAtItsHotSpot) {
    boost::shared_ptr<TTexture> cursor = MakeFakeTexture(8, 8, TColor32(255, 255, 255, 255), true, 16, 16);
    Fake(*cursor).simple = true;
    H()->SetCursor(cursor, TPoint{3, 3}, false);
    mGL.Host().mMouse = TPoint{100, 200};
    mGL.Host().mProbes = {TPoint{98, 198}, TPoint{105, 205}, TPoint{97, 198}, TPoint{106, 205}};
    R()->BeginDraw(false);
    R()->FillRect(TURect(0, 0, 1024, 768), TColor(0, 0, 0, 1), boost::shared_ptr<TTexture>());
    R()->EndDraw(true);
    uint32_t const white = RGBA(255, 255, 255, 255);
    uint32_t const black = RGBA(0, 0, 0, 255);
    EXPECT_EQ(mGL.Host().mProbed, (std::vector<uint32_t>{white, white, black, black}));
    EXPECT_TRUE(Fake(*cursor).simple);  // the mark is back after the draw

    // Hidden, or the pointer outside the content: no cursor.
    mGL.Host().mCursorShown = false;
    R()->BeginDraw(false);
    R()->FillRect(TURect(0, 0, 1024, 768), TColor(0, 0, 0, 1), boost::shared_ptr<TTexture>());
    R()->EndDraw(true);
    EXPECT_EQ(mGL.Host().mProbed[0], black);
}

TEST_F(GLTest, SoftwareCursorGoesThroughSpriteDrawingWhenRegistered) {
    InstallFakeTextureLink(true);
    boost::shared_ptr<TTexture> cursor = MakeFakeTexture(8, 8, TColor32(255, 255, 255, 255), true);
    Fake(*cursor).simple = true;
    H()->SetCursor(cursor, TPoint{3, 3}, false);
    mGL.Host().mMouse = TPoint{100, 200};
    R()->BeginDraw(false);
    R()->EndDraw(true);
    ASSERT_EQ(Fake(*cursor).sprites.size(), 1u);
    TDrawSpec const& spec = Fake(*cursor).sprites[0];
    EXPECT_EQ(spec.mMatrix[2].x, 98.0f);
    EXPECT_EQ(spec.mMatrix[2].y, 198.0f);
    EXPECT_EQ(spec.mFlags, uint32_t(TDrawSpec::kUseCenter));
    EXPECT_EQ(spec.mBlendMode, -1);
}

}  // namespace

namespace {

TEST_F(GLTest, PresentScalesAndLetterBoxesIntoALargerDrawable) {
    // A square 384 x 384 display shown in the 1024 x 768 window: scaled to 768 x 768,
    // centred, black bars left and right.
    H()->SetDisplay(384, 384, false, false, false, false);
    R()->SetClippingRectangle(TURect(0, 0, 384, 384));
    mGL.Host().mDrawableWidth = 1024;
    mGL.Host().mDrawableHeight = 768;
    mGL.Host().mProbes = {TPoint{100, 384}, TPoint{140, 384}, TPoint{140, 10}, TPoint{880, 760},
                          TPoint{900, 384}};
    R()->BeginDraw(false);
    R()->FillRect(TURect(0, 0, 384, 384), TColor(0, 0, 1, 1), boost::shared_ptr<TTexture>());
    R()->FillRect(TURect(0, 0, 20, 20), TColor(1, 0, 0, 1), boost::shared_ptr<TTexture>());
    R()->EndDraw(true);
    uint32_t const black = RGBA(0, 0, 0, 255);
    uint32_t const blue = RGBA(0, 0, 255, 255);
    uint32_t const red = RGBA(255, 0, 0, 255);
    EXPECT_EQ(mGL.Host().mProbed, (std::vector<uint32_t>{black, blue, red, blue, black}));
}

TEST_F(GLTest, ForgottenTextureNamesGetTheirParametersAgain) {
    // A texture drawn (linear filtering remembered), deleted, and its name reused by a new
    // texture without mipmaps: the new one must get its filter set or it draws untextured.
    R()->BeginDraw(false);
    mGL.ClearTo(0, 0, 0, 1);
    boost::shared_ptr<TTexture> first = MakeFakeTexture(4, 4, TColor32(0, 255, 0, 255), true);
    {
        TBegin2d block;
        R()->SetTexture(first);
        DrawQuad(0, 0, 8, 8, TColor32(255, 255, 255, 255));
    }
    GLuint const name = Fake(*first).name;
    glDeleteTextures(1, &name);
    H()->ForgetTexture(name);
    // A new texture under the same name, as a driver that reuses names would give.
    boost::shared_ptr<TTexture> second = MakeFakeTexture(4, 4, TColor32(255, 0, 0, 255), false);
    Fake(*second).name = name;
    H()->BindTexture(name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 Fake(*second).texels.data());
    {
        TBegin2d block;
        R()->SetTexture(second);
        DrawQuad(8, 0, 16, 8, TColor32(255, 255, 255, 255));
    }
    EXPECT_EQ(Pixel(4, 4), RGBA(0, 255, 0, 255));
    EXPECT_EQ(Pixel(12, 4), RGBA(255, 0, 0, 255));
    R()->EndDraw(true);
}

}  // namespace
