/*
 * Checks how textures reach the screen and other textures: drawn as sprites, copied, locked,
 * filled and used as render targets. Most tests make a tiny texture with known texels, draw or
 * copy it, and compare single pixels at positions worked out by hand. Screen pixels are read with
 * Pixel in RGBA order while the frame is still open; texels are read with Texel in ARGB order, so
 * a colour constant goes through ToRGBA before it is compared with the screen. Sprites need an
 * open frame or render target, whereas pixel copies are refused inside one.
 */
#include <cmath>

#include "core/render/begin2d.h"
#include "gl/texture/texturefixture.h"

using namespace imagefixtures;

namespace {

uint32_t const kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;
// Already in the RGBA order of Pixel, unlike the four ARGB colours above; a black texel is written
// 0xFF000000 instead.
uint32_t const kBlack = RGBA(0, 0, 0, 255);
std::vector<uint32_t> const kFour = {kRed, kGreen, kBlue, kWhite};

}  // namespace

// BeginFrame and EndFrame bracket the sprite tests, and the pixels are read between the two.
class TextureDrawTest : public TextureTest {
protected:
    // A 2x2 texture: red, green / blue, white.
    boost::shared_ptr<TTexture> FourColours(bool alpha = false) {
        auto t = TTexture::Create(2, 2, alpha);
        Fill(t, kFour);
        return t;
    }

    // Opens a frame on a black screen and a 2D block with nearest filtering.
    void BeginFrame() {
        R()->BeginDraw(false);
        mGL.ClearTo(0, 0, 0, 1);
        mBlock.reset(new TBegin2d());
        // Nearest filtering turns each texel into a solid square when enlarged; linear filtering
        // would blend neighbouring colours and spoil the exact comparisons.
        H()->SetFilteringMode(0);
    }
    void EndFrame() {
        // Closes in the reverse order of BeginFrame: the 2D block has to end while the frame is
        // still open.
        mBlock.reset();
        R()->EndDraw(true);
    }

    // The colours of the four 10-pixel quadrants of a 20-pixel square with top-left (x, y).
    std::vector<uint32_t> Quadrants(int x, int y) const {
        // Samples the middle of each quadrant, 5 pixels from its edges, in the order top-left,
        // top-right, bottom-left, bottom-right.
        return {Pixel(x + 5, y + 5), Pixel(x + 15, y + 5), Pixel(x + 5, y + 15), Pixel(x + 15, y + 15)};
    }

    // Held by pointer because the block opens in one method and closes in another, which a local
    // variable could not do.
    std::unique_ptr<TBegin2d> mBlock;
};

TEST_F(TextureDrawTest, TwoByTwoAtScaleTenWithEachFlip) {
    auto t = FourColours();
    uint32_t const r = ToRGBA(kRed), g = ToRGBA(kGreen), b = ToRGBA(kBlue), w = ToRGBA(kWhite);
    struct Case {
        unsigned int flags;
        std::vector<uint32_t> expected;  // top-left, top-right, bottom-left, bottom-right
    };
    std::vector<Case> const cases = {
        {0, {r, g, b, w}},
        {TDrawSpec::kFlipHorizontal, {g, r, w, b}},
        {TDrawSpec::kFlipVertical, {b, w, r, g}},
        {TDrawSpec::kFlipHorizontal | TDrawSpec::kFlipVertical, {w, b, g, r}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.flags);
        BeginFrame();
        t->DrawSprite(100, 100, 1.0f, 10.0f, 0.0f, c.flags);  // centred: 90..110
        EXPECT_EQ(c.expected, Quadrants(90, 90));
        // The square covers pixels 90 to 109, so 89 and 110 are the first ones outside it on
        // either side.
        EXPECT_EQ(kBlack, Pixel(89, 100));
        EXPECT_EQ(kBlack, Pixel(110, 100));
        EXPECT_EQ(kBlack, Pixel(100, 89));
        EXPECT_EQ(kBlack, Pixel(100, 110));
        EndFrame();
    }
}

// The angle is in radians, and a positive one turns clockwise on the screen: red goes from top
// left to top right, and blue from bottom left to top left.
TEST_F(TextureDrawTest, RotationTurnsAboutThePosition) {
    auto t = FourColours();
    BeginFrame();
    t->DrawSprite(100, 100, 1.0f, 10.0f, static_cast<float>(M_PI / 2), 0);
    // A quarter turn moves the top-left quadrant to the top right (rows run downwards).
    EXPECT_EQ((std::vector<uint32_t>{ToRGBA(kBlue), ToRGBA(kRed), ToRGBA(kWhite), ToRGBA(kGreen)}),
              Quadrants(90, 90));
    EndFrame();
}

TEST_F(TextureDrawTest, SourceRectangleWithCentre) {
    // 4x4 texels, each its own colour.
    auto t = TTexture::Create(4, 4, false);
    std::vector<uint32_t> texels;
    // Red rises and green falls with the index, so a wrong texel can't pass for the right one:
    // texel 5 is 0xFF50AF40.
    for (uint32_t i = 0; i < 16; ++i)
        texels.push_back(0xFF000000u | (i * 16) << 16 | (255 - i * 16) << 8 | 0x40);
    Fill(t, texels);
    TDrawSpec spec(TVec2(200, 300), 1.0f, 10.0f, TDrawSpec::kUseSourceRect | TDrawSpec::kUseCenter);
    // Right and bottom are exclusive: the rectangle takes columns 1 and 2 of rows 1 and 2, which
    // with 4 texels to a row are the indices 5, 6, 9 and 10.
    spec.mSourceRect = TURect(1, 1, 3, 3);
    spec.mCenter = TVec2(0, 0);  // the top-left corner of the source lands on the position
    BeginFrame();
    t->DrawSprite(spec);
    EXPECT_EQ(
        (std::vector<uint32_t>{ToRGBA(texels[5]), ToRGBA(texels[6]), ToRGBA(texels[9]), ToRGBA(texels[10])}),
        Quadrants(200, 300));
    // At scale 10 the two source columns cover x from 200 to 219, so 199 and 220 lie just outside,
    // as does 320 below.
    EXPECT_EQ(kBlack, Pixel(199, 305));
    EXPECT_EQ(kBlack, Pixel(220, 305));
    EXPECT_EQ(kBlack, Pixel(205, 320));
    EndFrame();

    // A centre of (1, 1) source pixels moves the picture up and left by 10 screen pixels.
    spec.mCenter = TVec2(1, 1);
    BeginFrame();
    t->DrawSprite(spec);
    // The picture's corner is now (190, 290), which puts the middle of texel 5 at (195, 295).
    EXPECT_EQ(ToRGBA(texels[5]), Pixel(195, 295));
    EXPECT_EQ(ToRGBA(texels[10]), Pixel(205, 305));
    EXPECT_EQ(kBlack, Pixel(189, 295));
    EndFrame();

    // Without a centre, the middle of the source rectangle lands on the position.
    spec.mFlags = TDrawSpec::kUseSourceRect;
    BeginFrame();
    t->DrawSprite(spec);
    EXPECT_EQ(ToRGBA(texels[5]), Pixel(195, 295));
    EndFrame();
}

TEST_F(TextureDrawTest, BlendModeOfTheSpecApplies) {
    auto t = TTexture::Create(2, 2, true);
    // The colour is full red under an alpha of 0, so blending and plain copying give clearly
    // different pixels.
    Fill(t, std::vector<uint32_t>(4, 0x00FF0000));  // fully transparent red
    TDrawSpec spec(TVec2(50, 50), 1.0f, 10.0f, 0);
    BeginFrame();
    t->DrawSprite(spec);
    EXPECT_EQ(kBlack, Pixel(50, 50)) << "normal blending hides a transparent texel";
    spec.mBlendMode = TRenderer::kBlendOpaque;
    t->DrawSprite(spec);
    // The mask drops the low byte, which is alpha in RGBA order, so only the colour is compared.
    EXPECT_EQ(RGBA(255, 0, 0, 0), Pixel(50, 50) & 0xFFFFFF00u) << "opaque drawing copies it";
    EndFrame();
}

TEST_F(TextureDrawTest, SimpleTexturesAreNeverDrawn) {
    ASSERT_TRUE(WritePng(Path("s.png"), 2, 2, kFour));
    auto simple = TTexture::GetSimple(Name("s.png"));
    ASSERT_TRUE(simple);
    EXPECT_TRUE(simple->IsSimple());
    BeginFrame();
    simple->DrawSprite(100, 100, 1.0f, 10.0f, 0.0f, 0);
    // This is the middle of the quadrant that would be red had the sprite been drawn.
    EXPECT_EQ(kBlack, Pixel(95, 95));
    EndFrame();
}

TEST_F(TextureDrawTest, CopiesBetweenOpenGLTextures) {
    auto source = FourColours(true);
    auto target = TTexture::Create(8, 8, true);
    // A null source rectangle takes the whole image. The target's other texels stay 0, which shows
    // that the copy wrote nothing beyond its 2x2 area.
    source->CopyPixels(3, 4, nullptr, target);
    EXPECT_EQ(kRed, Texel(target, 3, 4));
    EXPECT_EQ(kGreen, Texel(target, 4, 4));
    EXPECT_EQ(kBlue, Texel(target, 3, 5));
    EXPECT_EQ(kWhite, Texel(target, 4, 5));
    EXPECT_EQ(0u, Texel(target, 2, 4));
    EXPECT_EQ(0u, Texel(target, 5, 5));

    // A source rectangle, cut to the image first.
    TRect const right(1, 0, 5, 9);
    source->CopyPixels(0, 0, &right, target);
    EXPECT_EQ(kGreen, Texel(target, 0, 0));
    EXPECT_EQ(kWhite, Texel(target, 0, 1));
    EXPECT_EQ(0u, Texel(target, 1, 0));

    // Partly outside the destination: the part inside is copied.
    source->CopyPixels(7, 7, nullptr, target);
    EXPECT_EQ(kRed, Texel(target, 7, 7));
}

TEST_F(TextureDrawTest, CopiesOntoTheFrameBuffer) {
    auto source = FourColours();
    mGL.ClearTo(0, 0, 0, 1);
    // An empty target pointer selects the frame buffer. The copy is made outside a frame, one
    // texel to a pixel, with rows running downwards from the given position.
    source->CopyPixels(50, 60, nullptr, boost::shared_ptr<TTexture>());
    EXPECT_EQ(ToRGBA(kRed), Pixel(50, 60));
    EXPECT_EQ(ToRGBA(kGreen), Pixel(51, 60));
    EXPECT_EQ(ToRGBA(kBlue), Pixel(50, 61));
    EXPECT_EQ(ToRGBA(kWhite), Pixel(51, 61));
    EXPECT_EQ(kBlack, Pixel(52, 60));
    EXPECT_EQ(kBlack, Pixel(50, 62));

    // From main memory (a "slow" image).
    ASSERT_TRUE(WritePng(Path("m.png"), 2, 2, kFour));
    auto memory = TTexture::Get(Name("m.png?slow"));
    ASSERT_TRUE(memory);
    // The copy below takes another path only if the pixels really are in main memory, so that is
    // made certain first.
    ASSERT_TRUE(GLSurfaceOf(memory.get())->IsSoftware());
    memory->CopyPixels(300, 200, nullptr, boost::shared_ptr<TTexture>());
    EXPECT_EQ(ToRGBA(kRed), Pixel(300, 200));
    EXPECT_EQ(ToRGBA(kGreen), Pixel(301, 200));
    EXPECT_EQ(ToRGBA(kBlue), Pixel(300, 201));
    EXPECT_EQ(ToRGBA(kWhite), Pixel(301, 201));
    EXPECT_EQ(kBlack, Pixel(300, 199));
    EXPECT_EQ(kBlack, Pixel(300, 202));
}

TEST_F(TextureDrawTest, CopiesFromMainMemoryIntoOpenGLAndNeverIntoMainMemory) {
    ASSERT_TRUE(WritePng(Path("m.png"), 2, 2, kFour));
    auto memory = TTexture::Get(Name("m.png?slow"));
    auto target = TTexture::Create(4, 4, true);
    // The second row only, blue and white, which has to land at (1, 1) and (2, 1).
    TRect const bottom(0, 1, 2, 2);
    memory->CopyPixels(1, 1, &bottom, target);
    EXPECT_EQ(kBlue, Texel(target, 1, 1));
    EXPECT_EQ(kWhite, Texel(target, 2, 1));
    EXPECT_EQ(0u, Texel(target, 1, 2));

    ASSERT_TRUE(WritePng(Path("n.png"), 2, 2, std::vector<uint32_t>(4, 0xFF000000)));
    auto other = TTexture::Get(Name("n.png?slow"));  // a second main-memory surface
    ASSERT_TRUE(other);
    // A main-memory destination is tried from both kinds of source, first an OpenGL texture and
    // then another main-memory one. Either copy would have turned the black texel at (0, 0) red.
    FourColours()->CopyPixels(0, 0, nullptr, other);
    memory->CopyPixels(0, 0, nullptr, other);
    EXPECT_EQ(0xFF000000u, Texel(other, 0, 0)) << "main-memory destinations are skipped";
}

TEST_F(TextureDrawTest, CopyIsRefusedDuringAFrame) {
    auto source = FourColours();
    auto target = TTexture::Create(4, 4, true);
    R()->BeginDraw(false);
    // The frame is open here, so the call changes nothing, and it reports nothing either: the only
    // sign is that the target keeps its 0.
    source->CopyPixels(0, 0, nullptr, target);
    R()->EndDraw(false);
    EXPECT_EQ(0u, Texel(target, 0, 0));
}

TEST_F(TextureDrawTest, WideSimpleTexturesLiveInMainMemory) {
    ASSERT_TRUE(WriteSolidPng(Path("wide.png"), 1000, 2, 0xFF000000, {PNG_COLOR_TYPE_GRAY, 8}));
    // 1000 fits the 1024-pixel display; the surface is a 1024-wide texture.
    auto fits = TTexture::GetSimple(Name("wide.png"));
    ASSERT_TRUE(fits);
    EXPECT_FALSE(GLSurfaceOf(fits.get())->IsSoftware());
    // Let go before the display changes, so that the next GetSimple of the same name chooses its
    // surface by the new width.
    fits.reset();
    // Before a display is set up the display is 320 wide.
    H()->SetDisplay(320, 240, false, false, false, false);
    auto wide = TTexture::GetSimple(Name("wide.png"));
    ASSERT_TRUE(wide);
    // The image is 1000 pixels wide and the display now 320, so it no longer fits and stays in
    // main memory.
    EXPECT_TRUE(GLSurfaceOf(wide.get())->IsSoftware());
    EXPECT_TRUE(Data(wide).HasFlag(TTextureData::kSurfaceSoftware));
}

TEST_F(TextureDrawTest, LockReusesItsBufferAndRereadsTheTexture) {
    auto t = TTexture::Create(2, 2, true);
    TColor32* first = nullptr;
    unsigned int pitch = 0;
    ASSERT_TRUE(t->Lock(&first, &pitch));
    t->Unlock();
    // Changes the texture outside the lock. The second lock hands out the same buffer, so its
    // first texel is blue only if the texture was read again.
    R()->FillRect(TURect(0, 0, 1, 1), TColor(0, 0, 1, 1), t);
    TColor32* second = nullptr;
    ASSERT_TRUE(t->Lock(&second, &pitch));
    EXPECT_EQ(first, second);
    EXPECT_EQ(kBlue, second[0].argb);
    t->Unlock();
    // Both output pointers are required: with either one null, Lock returns false.
    EXPECT_FALSE(t->Lock(nullptr, &pitch));
    EXPECT_FALSE(t->Lock(&second, nullptr));
}

TEST_F(TextureDrawTest, UnlockWithoutAlphaMakesOnlyTheImageOpaque) {
    auto t = TTexture::Create(3, 2, false);  // a 4x4 surface
    TColor32* texels = nullptr;
    unsigned int pitch = 0;
    ASSERT_TRUE(t->Lock(&texels, &pitch));
    // The pitch counts texels, not bytes, and follows the surface's width of 4 instead of the
    // image's 3.
    ASSERT_EQ(4u, pitch);
    // Writes the padding as well as the image, all with alpha 0x10. Unlock raises alpha to 0xFF
    // within the 3x2 image only, so (3, 0) and (0, 2) keep the value written here.
    for (int i = 0; i < 16; ++i) texels[i] = TColor32(0x10203040);
    t->Unlock();
    EXPECT_EQ(0xFF203040u, Texel(t, 0, 0));
    EXPECT_EQ(0xFF203040u, Texel(t, 2, 1));
    EXPECT_EQ(0x10203040u, Texel(t, 3, 0));
    EXPECT_EQ(0x10203040u, Texel(t, 0, 2));
}

TEST_F(TextureDrawTest, ProcessColorTurnsMagentaTransparentOnce) {
    auto t = TTexture::Create(2, 2, false);
    // Two texels are magenta whatever their alpha; the third differs from it by 1 in green, which
    // is enough to keep it.
    Fill(t, {0x00FF00FF, 0xFFFF00FF, 0x00FF01FF, 0x12345678});
    TGLTextureData* surface = GLSurfaceOf(t.get());
    surface->ProcessColor();
    EXPECT_TRUE(t->HasAlpha());
    EXPECT_EQ(0u, Texel(t, 0, 0));
    EXPECT_EQ(0u, Texel(t, 1, 0));
    EXPECT_EQ(0xFFFF01FFu, Texel(t, 0, 1));
    EXPECT_EQ(0xFF345678u, Texel(t, 1, 1));
    // Already processed: magenta put back stays.
    Fill(t, {0xFFFF00FF, 0xFFFF00FF, 0xFFFF00FF, 0xFFFF00FF});
    // The surface remembers that it was processed, so a second call leaves new magenta texels
    // alone.
    surface->ProcessColor();
    EXPECT_EQ(0xFFFF00FFu, Texel(t, 0, 0));
}

TEST_F(TextureDrawTest, FillRectAndClear) {
    auto alpha = TTexture::Create(4, 4, true);
    auto opaque = TTexture::Create(4, 4, false);
    // The rectangle is exclusive at right and bottom, so it covers just (1, 1) and (2, 1). Alpha
    // 0.5 is stored as 0x80 and red stays 0xFF: the colour is written as given, not blended with
    // the 0 beneath.
    R()->FillRect(TURect(1, 1, 3, 2), TColor(1, 0, 0, 0.5f), alpha);
    R()->FillRect(TURect(1, 1, 3, 2), TColor(1, 0, 0, 0.5f), opaque);
    EXPECT_EQ(0x80FF0000u, Texel(alpha, 1, 1));
    EXPECT_EQ(0x80FF0000u, Texel(alpha, 2, 1));
    EXPECT_EQ(0u, Texel(alpha, 3, 1));
    EXPECT_EQ(0u, Texel(alpha, 1, 2));
    EXPECT_EQ(0xFFFF0000u, Texel(opaque, 1, 1)) << "no alpha: the colour is opaque";
    GLSurfaceOf(alpha.get())->Clear();
    EXPECT_EQ(0u, Texel(alpha, 1, 1));
}

TEST_F(TextureDrawTest, MipmappedTexturesDrawAndLock) {
    ASSERT_TRUE(WritePng(Path("mip.png"), 2, 2, kFour));
    auto t = TTexture::Get(Name("mip.png"), TTexture::kTextureMipmap);
    ASSERT_TRUE(t);
    // Texel reads the full-size level, where the second texel of the top row is green.
    EXPECT_EQ(kGreen, Texel(t, 1, 0));
    BeginFrame();
    t->DrawSprite(100, 100, 1.0f, 10.0f, 0.0f, 0);
    EXPECT_EQ(ToRGBA(kRed), Pixel(95, 95));
    EndFrame();
}

TEST_F(TextureDrawTest, SpritesDrawIntoARenderTargetTexture) {
    mGL.ClearTo(0, 0, 0, 1);
    auto target = TTexture::Create(64, 32, true);  // a 64x64 surface holding a 64x32 image
    R()->FillRect(TURect(0, 0, 64, 32), TColor(0, 0, 1, 1), target);
    auto sprite = FourColours();
    // The target was filled with blue beforehand, so the checks can tell the sprite, the earlier
    // picture and a stray copy apart.
    ASSERT_TRUE(R()->BeginRenderTarget(target, TRenderer::kTargetOverOpaque));
    {
        TBegin2d block;
        H()->SetFilteringMode(0);
        sprite->DrawSprite(20, 16, 1.0f, 10.0f, 0.0f, 0);  // 10..30 by 6..26
        // Copies wait until the target is closed.
        sprite->CopyPixels(0, 0, nullptr, target);
    }
    R()->EndRenderTarget();
    // Read only after the target is closed. Red and green, the sprite's top row, come back at the
    // smaller y, so the picture in the texture is not upside down.
    EXPECT_EQ(kRed, Texel(target, 15, 11));
    EXPECT_EQ(kGreen, Texel(target, 25, 11));
    EXPECT_EQ(kWhite, Texel(target, 25, 21));
    EXPECT_EQ(kBlue, Texel(target, 5, 5)) << "the texture's own picture under the sprite";
    EXPECT_EQ(kBlue, Texel(target, 0, 0)) << "the copy was refused";
    EXPECT_EQ(kBlue, Texel(target, 40, 28));
}

// Quads laid texel for texel on the pixel grid are drawn with nearest filtering, which must give
// the pixels linear filtering gives there: every pixel centre falls on a texel centre.
TEST_F(TextureDrawTest, TexelAlignedQuadsGiveTheLinearFilterPixels) {
    std::vector<uint32_t> texels(64 * 48);
    // A fixed seed makes the texels the same on each run. Neighbours differ strongly, so even a
    // slight mix by linear filtering would show.
    uint32_t seed = 7;
    for (uint32_t& t : texels) {
        seed = seed * 1103515245u + 12345u;
        // About half the texels are opaque and the others take their alpha from the seed's top
        // byte, so blending is compared too. The shift by 8 leaves the alpha byte empty for this.
        t = (seed >> 8) | (((seed >> 3) & 1) ? 0xFF000000u : ((seed >> 24) << 24));
    }
    GLint minFilter = 0;
    auto const picture = [&](int filtering) {
        // A new texture for each call, so that the filter read at the end was set by this call's
        // draws.
        auto t = TTexture::Create(64, 48, true);
        Fill(t, texels);
        R()->BeginDraw(false);
        mGL.ClearTo(0.3f, 0.5f, 0.7f, 1);
        {
            TBegin2d block;
            // 2: the texture's own filter, linear as made; 1: the 2D default, nearest where aligned.
            H()->SetFilteringMode(filtering);
            // With even sides and a whole-number centre the edges fall on whole pixels: x starts
            // at 100 - 32 = 68 and y at 100 - 24 = 76.
            t->DrawSprite(100, 100, 1.0f, 1.0f, 0.0f, 0);
            t->DrawSprite(200, 100, 0.5f, 1.0f, 0.0f, TDrawSpec::kFlipHorizontal | TDrawSpec::kFlipVertical);
            R()->BeginQuadBatch();
            t->DrawSprite(300, 100, 1.0f, 1.0f, 0.0f, 0);
            t->DrawSprite(400, 100, 1.0f, 1.0f, 0.0f, TDrawSpec::kFlipHorizontal);
            R()->EndQuadBatch();
        }
        std::vector<unsigned char> rgba(500 * 80 * 4);
        glFinish();
        // Reads columns 40 to 539 and, counted from the top, rows 60 to 139, which hold all four
        // sprites with some background around them.
        glReadPixels(40, kHeight - 140, 500, 80, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        R()->EndDraw(true);
        // The filter is a property of the texture object, so it can still be queried after the
        // frame has ended.
        glBindTexture(GL_TEXTURE_2D, t->GetTextureData()->GetSurfaceName());
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        return rgba;
    };
    std::vector<unsigned char> const linear = picture(2);
    EXPECT_EQ(GL_LINEAR, minFilter);
    std::vector<unsigned char> const aligned = picture(1);
    EXPECT_EQ(GL_NEAREST, minFilter);
    ASSERT_EQ(linear.size(), aligned.size());
    size_t differing = 0;
    for (size_t i = 0; i < linear.size(); ++i) differing += linear[i] != aligned[i];
    EXPECT_EQ(0u, differing);
    // Row 40 and column 60 of the region are the screen pixel (100, 99), inside the first sprite.
    // 76 is the background's red, 0.3 * 255 cut to a whole number; without this check two empty
    // pictures would also be equal.
    EXPECT_NE(linear[(40 * 500 + 60) * 4], 76) << "the sprite is not in the region";
}
