// Animations over real textures: the sample compass loaded and cached, frames drawn about
// their registration points (flipped and transformed), and an animation script that loads
// another animation and shows its sheet.
#include <fstream>

#include "core/anim/animatedsprite.h"
#include "core/anim/animatedtexture.h"
#include "core/anim/anmwriter.h"
#include "core/asset/assetmanager.h"
#include "core/render/begin2d.h"
#include "core/script/script.h"
#include "gl/texture/texturefixture.h"
#include "testpaths.h"

namespace {

// The name has no extension. Adding ".xml" also loads an animation, but as a separate object under
// its own cache key.
str const kCompass = str("::") + VELMORA_ASSETS + "/anims/compass/compass";

// Playing a script works with TScript::mLuaPath, which is static and so shared by all tests. The
// fixture saves it after the base set-up and puts it back before the base tear-down, so a change
// made by one test cannot reach the next.
class AnimatedGLTest : public TextureTest {
protected:
    void SetUp() override {
        TextureTest::SetUp();
        mSavedPath = TScript::mLuaPath;
    }
    void TearDown() override {
        TScript::mLuaPath = mSavedPath;
        TextureTest::TearDown();
    }

    // Draws the sprite alone on a blue screen.
    void DrawAlone(boost::shared_ptr<TSprite> const& sprite, TDrawSpec const& parent = TDrawSpec()) {
        // The frame stays open on return so that the caller can read pixels from it. Each call
        // therefore needs its own EndDraw(true) after the checks.
        R()->BeginDraw(false);
        mGL.ClearTo(0, 0, 1, 1);
        {
            // The 2D block closes at the end of this scope, before the caller reads pixels.
            TBegin2d block;
            sprite->Draw(parent, -1);
        }
    }
    // The needle's red (200, 30, 30) at the pixel.
    bool Red(int x, int y) const {
        // The packed pixel holds red in the top byte, then green, then blue; alpha is ignored. The
        // needle passes as 200 > 150 and 30 < 80 twice, while the blue screen fails on its red of
        // 0.
        uint32_t const p = Pixel(x, y);
        return (p >> 24) > 150 && ((p >> 16) & 0xFF) < 80 && ((p >> 8) & 0xFF) < 80;
    }

    str mSavedPath;
};

TEST_F(AnimatedGLTest, TheSampleCompassLoadsOnceAndIsShared) {
    boost::shared_ptr<TAnimatedTexture> compass = TAnimatedTexture::Get(kCompass);
    ASSERT_TRUE(compass);
    EXPECT_EQ(compass->GetNumFrames(), 8);
    EXPECT_EQ(Data(compass).mWidth, 512u);  // the sheet
    EXPECT_EQ(compass->GetWidth(), 64u);    // the current frame
    EXPECT_TRUE(compass->HasAlpha());
    EXPECT_EQ(compass->GetRegistrationPoint(7), TPoint(32, 32));
    // Frames are 64 wide in one row, so frame 7 starts at 7 * 64 = 448 and ends at the sheet's
    // width of 512.
    EXPECT_EQ(compass->GetFrameRect(7), TRect(448, 0, 512, 64));
    EXPECT_EQ(TAnimatedTexture::Get(kCompass), compass);
    // A Get with the name alone is cached under the name followed by "::".
    EXPECT_EQ(TAnimatedTexture::InternalGet(kCompass + "::"), compass);
    // Another key is another object; a key of a plain texture is not an animation.
    boost::shared_ptr<TAnimatedTexture> other = TAnimatedTexture::Get(kCompass + ".xml");
    ASSERT_TRUE(other);
    EXPECT_NE(other, compass);
    TTexture* raw = compass.get();
    compass.reset();
    // The cache does not keep an animation alive: once the last shared pointer goes, the lookup
    // comes back empty. The separate object in other does not count, as it has another key.
    EXPECT_FALSE(TAnimatedTexture::InternalGet(kCompass + "::"));
    boost::shared_ptr<TAnimatedTexture> again = TAnimatedTexture::Get(kCompass);
    ASSERT_TRUE(again);
    (void)raw;
    // A failed load is reported as a null pointer.
    EXPECT_FALSE(TAnimatedTexture::Get(kCompass, "missing.png", ""));
    EXPECT_FALSE(TAnimatedTexture::Get(str("::") + VELMORA_ASSETS + "/anims/nothing"));
}

TEST_F(AnimatedGLTest, AnAnmFileLoadsItsSheetAndPlaysWithoutAScriptBlock) {
    boost::shared_ptr<TAnimatedTexture> xml = TAnimatedTexture::Get(kCompass);
    ASSERT_TRUE(xml);
    TAnimatedTextureData data = xml->GetAnimationData();
    // The new file goes to the test's own folder, so the image is named by its full path and not
    // by its place beside the sheet.
    data.mImage = str("::") + VELMORA_ASSETS + "/anims/compass/compass.png";
    std::string const bytes = TAnmWriter::Write(data, 1, false);
    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // Get reads it. Binary mode keeps the bytes unchanged.
    std::ofstream(Path("compass.anm"), std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    boost::shared_ptr<TAnimatedTexture> anm = TAnimatedTexture::Get(Name("compass"));
    ASSERT_TRUE(anm);
    EXPECT_EQ(anm->GetNumFrames(), 8);
    EXPECT_EQ(Data(anm).mWidth, 512u);
    EXPECT_EQ(anm->GetScript(),
              str("function DoAnim()\n    delay(60);\n    frames{1,2,3,4,5,6,7,8};\nend\n"));
    auto sprite = TAnimatedSprite::Create(0);
    sprite->SetTexture(anm);
    sprite->Play("DoAnim");
    // Scripts number frames from 1 and GetCurrentFrame from 0, so frames 1 to 8 in the script are
    // indices 0 to 7.
    EXPECT_EQ(sprite->GetCurrentFrame(), 0);
    EXPECT_TRUE(sprite->IsPlaying(0));
}

TEST_F(AnimatedGLTest, FramesDrawAboutTheirRegistrationPoint) {
    auto sprite = TAnimatedSprite::Create(0);
    sprite->SetTexture(TAnimatedTexture::Get(kCompass));
    ASSERT_TRUE(sprite->GetAnimatedTexture());
    // The registration point (32, 32) lands on (100, 100), so the frame covers 68 up to 132 on
    // both axes.
    sprite->mDrawSpec = TDrawSpec(TVec2(100, 100));

    sprite->SetCurrentFrame(0);  // needle to the north
    DrawAlone(sprite);
    EXPECT_TRUE(Red(100, 88));
    EXPECT_FALSE(Red(112, 100));
    EXPECT_EQ(Pixel(100, 140), RGBA(0, 0, 255, 255));  // outside the 64 x 64 frame
    R()->EndDraw(true);

    sprite->SetCurrentFrame(2);  // to the east
    DrawAlone(sprite);
    EXPECT_TRUE(Red(112, 100));
    EXPECT_FALSE(Red(100, 88));
    R()->EndDraw(true);

    // A vertical flip mirrors the frame about its registration point.
    sprite->SetCurrentFrame(0);
    TDrawSpec flip;
    // The flip comes in through the parent's spec, leaving the sprite's own position alone. The
    // needle's pixel 12 above the registration point, at y 88, moves 12 below it, to y 112.
    flip.mFlags = TDrawSpec::kFlipVertical;
    DrawAlone(sprite, flip);
    EXPECT_TRUE(Red(100, 112));
    EXPECT_FALSE(Red(100, 88));
    R()->EndDraw(true);

    // A frame that shows nothing draws nothing.
    sprite->SetCurrentFrame(-1);
    DrawAlone(sprite);
    EXPECT_EQ(Pixel(100, 88), RGBA(0, 0, 255, 255));
    R()->EndDraw(true);
}

TEST_F(AnimatedGLTest, AFrameTransformTurnsTheFrame) {
    // The compass sheet, its first frame given a quarter turn: (x, y) becomes (-y, x).
    std::ofstream(Path("turned.xml"))
        << "<sequence><img name=\"::" << VELMORA_ASSETS << "/anims/compass/compass.png\"/><framelist>"
        << "<frame x=\"0\" y=\"0\" w=\"64\" h=\"64\" regx=\"32\" regy=\"32\" xform=\"0 1 -1 0 0 0\"/>"
        << "</framelist></sequence>";
    auto sprite = TAnimatedSprite::Create(0);
    sprite->SetTexture(TAnimatedTexture::Get(Name("turned.xml")));
    ASSERT_TRUE(sprite->GetAnimatedTexture());
    sprite->mDrawSpec = TDrawSpec(TVec2(100, 100));
    sprite->SetCurrentFrame(0);
    DrawAlone(sprite);
    // Relative to the registration point the needle's pixel is (0, -12), which the transform turns
    // into (12, 0), hence (112, 100).
    EXPECT_TRUE(Red(112, 100));
    EXPECT_FALSE(Red(100, 88));
    R()->EndDraw(true);
}

TEST_F(AnimatedGLTest, AScriptThatLoadsAnotherAnimationShowsItsSheet) {
    std::ofstream(Path("loader.xml"))
        << "<sequence><img name=\"::" << VELMORA_ASSETS << "/anims/compass/compass.png\"/><framelist>"
        << "<frame x=\"0\" y=\"0\" w=\"8\" h=\"8\"/></framelist>"
        << "<script luascript=\"function Go() if not run{'" << kCompass.c_str()
        << "', anim='Spin'} then SetCurrentFrame(-1) end end\"/></sequence>";
    auto sprite = TAnimatedSprite::Create(0);
    auto loader = TAnimatedTexture::Get(Name("loader.xml"));
    ASSERT_TRUE(loader);
    sprite->SetTexture(loader);
    // Go shows frame -1 only if run fails, so the checks for frame 0 below also prove that Spin
    // was found.
    sprite->Play("Go");
    boost::shared_ptr<TAnimatedTexture> compass = TAnimatedTexture::Get(kCompass);
    EXPECT_EQ(sprite->GetAnimatedTexture(), compass);
    // The drawn texture must change together with the animation, or the compass frames would be
    // cut from the wrong surface.
    EXPECT_EQ(sprite->mTexture, boost::static_pointer_cast<TTexture>(compass));
    EXPECT_TRUE(sprite->IsPlaying(0));  // Spin waits between frames
    EXPECT_EQ(sprite->GetCurrentFrame(), 0);
    sprite->mDrawSpec = TDrawSpec(TVec2(100, 100));
    DrawAlone(sprite);
    EXPECT_TRUE(Red(100, 88));
    R()->EndDraw(true);

    // Load of an animation that does not exist lets the animation go and keeps the drawing.
    std::ofstream(Path("badloader.xml"))
        << "<sequence><img name=\"::" << VELMORA_ASSETS << "/anims/compass/compass.png\"/><framelist>"
        << "<frame x=\"0\" y=\"0\" w=\"8\" h=\"8\"/></framelist>"
        << "<script luascript=\"function Go() ok = Load('nothing', '', ''); SetCurrentFrame(ok and 0 or -1) "
           "end\"/>"
        << "</sequence>";
    auto bad = TAnimatedSprite::Create(0);
    bad->SetTexture(TAnimatedTexture::Get(Name("badloader.xml")));
    // In Lua 0 counts as true, so "ok and 0 or -1" gives 0 after a successful Load and -1 after a
    // failed one.
    bad->Play("Go");
    EXPECT_FALSE(bad->GetAnimatedTexture());
    EXPECT_TRUE(bad->mTexture);
    EXPECT_EQ(bad->GetCurrentFrame(), -1);
}

}  // namespace
