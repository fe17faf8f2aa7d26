// The platform-free core on its own: this program links no back end, so textures keep their
// pixels in memory, the renderer draws through the null display handler, sounds have no
// device, and the platform is a stand-in of the test's own.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/platform/platform.h"
#include "core/platform/platformservices.h"
#include "core/render/begin2d.h"
#include "core/render/nulldisplayhandler.h"
#include "core/render/renderer.h"
#include "core/render/texturelink.h"
#include "core/sound/audiodevice.h"
#include "core/sound/soundmanager.h"
#include "core/sprite/spritetextureaccess.h"
#include "core/texture/memorytexturedata.h"
#include "core/texture/texture.h"
#include "core/window/screen.h"
#include "core/window/windowmanager.h"

namespace {

// Gives null when another kind of handler is in use, so the tests assert on the result before they
// use it.
TNullDisplayHandler* NullHandler() {
    return dynamic_cast<TNullDisplayHandler*>(TRenderer::GetInstance()->GetDisplayHandler());
}

// Reads one pixel as packed ARGB. The pitch counts pixels, not bytes, since it indexes an array of
// colours: with a pitch of 4, (3, 2) is element 11. A failed lock returns 0xDEADBEEF, which none
// of the expected values equals, so it shows up as a failed comparison.
uint32_t Texel(boost::shared_ptr<TTexture> const& texture, unsigned int x, unsigned int y) {
    TColor32* pixels = nullptr;
    unsigned int pitch = 0;
    if (!texture->Lock(&pixels, &pitch)) return 0xDEADBEEF;
    uint32_t const value = pixels[static_cast<size_t>(y) * pitch + x].argb;
    texture->Unlock();
    return value;
}

// A platform layer of the test's own: a clock the test sets, and a window that opens on
// SetDisplay and sets up the renderer's display handler, as a real platform does.
class TStubPlatform : public TPlatformServices {
public:
    explicit TStubPlatform(std::string const& folder) {
        // The three folders all point to the test's own directory, with a closing slash, so
        // nothing that goes by these paths lands in a real user folder.
        for (char* field : {mUserFolder, mCommonFolder, mDesktopFolder})
            std::snprintf(field, kPathSize, "%s/", folder.c_str());
        std::snprintf(mVersion, kPathSize, "1.0");
    }

    uint32_t Timer() const override { return mNow; }
    // Hands out a default event each time, so no input ever arrives from this layer.
    void GetEvent(TEvent* out) override { *out = TEvent(); }
    bool IsForeground() const override { return true; }
    // The size is stored first, and from then on HasWindow is true for any width but 0. The
    // handler then learns the display, and the clipping rectangle is opened to all of it, so
    // drawing is not cut to an earlier size.
    void SetDisplay(unsigned width, unsigned height, bool fullscreen) override {
        mWidth = width;
        mHeight = height;
        mFullscreen = fullscreen;
        TRenderer* renderer = TRenderer::GetInstance();
        renderer->GetDisplayHandler()->SetDisplay(width, height, fullscreen, false, false, false);
        renderer->SetClippingRectangle(TURect(0, 0, width, height));
    }
    bool SetFullscreen(bool on) override {
        // There is no real window to switch; the flag is kept so that IsFullscreen and GetDisplay
        // agree with the last request.
        mFullscreen = on;
        return true;
    }
    bool IsFullscreen() const override { return mFullscreen; }
    void GetDisplay(unsigned* width, unsigned* height, bool* fullscreen) const override {
        *width = mWidth;
        *height = mHeight;
        *fullscreen = mFullscreen;
    }
    bool HasWindow() const override { return mWidth != 0; }
    void SetCursor(boost::shared_ptr<TTexture>, TPoint, bool) override {}
    void ShowCursor(bool) override {}
    void SetCursorPos(int, int) override {}
    void SetWindowTitle(char const* title) override { mWindowTitle = title; }
    void SetForeground() override {}
    bool OpenBrowser(char const*) override { return false; }
    bool StringToClipboard(str const&) override { return false; }
    str StringFromClipboard() const override { return str(); }
    str GetProductName() const override { return str("corealone"); }
    void Exit(int) override {}

    // Stands still until a test changes it. Starting at 1000 and not at 0 lets a test see that a
    // time really came from here.
    uint32_t mNow = 1000;
    unsigned mWidth = 0;
    unsigned mHeight = 0;
    bool mFullscreen = false;
};

// A window that fills its top-left corner and draws a sprite there.
class TPaintedWindow : public TWindow {
public:
    explicit TPaintedWindow(boost::shared_ptr<TTexture> sprite) : mSprite(std::move(sprite)) {}
    void Draw() override {
        TRenderer* renderer = TRenderer::GetInstance();
        renderer->FillRect(TURect(0, 0, 8, 8), TColor(1, 0, 0, 1), boost::shared_ptr<TTexture>());
        // Opens a 2D section that lasts until the function returns, so the sprite is drawn inside
        // it and the fill before it is not.
        TBegin2d block;
        mSprite->DrawSprite(16, 16, 1.0f, 1.0f, 0.0f, 0);
    }

private:
    // A shared reference, which keeps the texture alive for as long as the window may draw it.
    boost::shared_ptr<TTexture> mSprite;
};

class CoreAloneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The renderer is shared by the whole program. Shutting it down before and after each test
        // gives every test a new null handler, whose counters start at zero; the exact counts
        // expected below depend on that.
        TRenderer::ShutDown();
        char pattern[] = "/tmp/velmora-corealone-XXXXXX";
        // mkdtemp writes the real name over the X's, so the pattern must be a writable array, and
        // it holds the path only after the call.
        ASSERT_NE(nullptr, mkdtemp(pattern));
        mFolder = pattern;
    }
    void TearDown() override {
        TRenderer::ShutDown();
        std::string const command = "rm -rf '" + mFolder + "'";
        EXPECT_EQ(0, std::system(command.c_str()));
    }

    std::string mFolder;
};

TEST_F(CoreAloneTest, AFrameRunsThroughTheNullDisplayHandler) {
    TNullDisplayHandler* handler = NullHandler();
    ASSERT_NE(nullptr, handler) << "a core without a back end draws through the null handler";
    TRenderer* renderer = TRenderer::GetInstance();
    // No platform exists in this test, so it does by hand what TStubPlatform::SetDisplay does:
    // display first, then the clipping rectangle.
    handler->SetDisplay(320, 240, false, false, false, false);
    renderer->SetClippingRectangle(TURect(0, 0, 320, 240));

    boost::shared_ptr<TTexture> sprite = TTexture::Create(4, 4, true);
    ASSERT_TRUE(sprite);
    // Without a back end, a new texture has to hold its pixels in memory.
    EXPECT_NE(nullptr, dynamic_cast<TMemoryTextureData*>(sprite->GetTextureData()));

    ASSERT_TRUE(renderer->BeginDraw(false));
    {
        // The inner scope closes the 2D section before EndDraw finishes the frame.
        TBegin2d block;
        EXPECT_TRUE(renderer->In2d());
        renderer->FillRect(TURect(0, 0, 10, 10), TColor(0, 0, 1, 1), boost::shared_ptr<TTexture>());
        sprite->DrawSprite(50, 50, 1.0f, 2.0f, 0.0f, 0);
    }
    renderer->EndDraw(true);

    EXPECT_FALSE(renderer->InDraw());
    // Fills and sprites are counted apart, so the one FillRect and the one DrawSprite give 1 each.
    EXPECT_EQ(1u, handler->GetFillCount());
    EXPECT_EQ(1u, handler->GetDrawCount());
    EXPECT_EQ(1u, handler->GetPresentCount());
    TRect viewport;
    renderer->GetViewport(&viewport);
    EXPECT_EQ(320, viewport.right);
    EXPECT_EQ(240, viewport.bottom);
}

TEST_F(CoreAloneTest, MemoryTexturesKeepTheirPixels) {
    // Installed before the first texturelink call and before the sprite access is fetched, as both
    // are used below.
    TTexture::InstallTextureLink();
    boost::shared_ptr<TTexture> source = TTexture::Create(4, 4, true);
    boost::shared_ptr<TTexture> opaque = TTexture::Create(4, 4, false);
    boost::shared_ptr<TTexture> target = TTexture::Create(8, 8, true);
    ASSERT_TRUE(source && opaque && target);
    EXPECT_EQ(0u, Texel(source, 3, 3));  // made transparent black

    // Fills are cut to the surface; without alpha they are opaque.
    EXPECT_TRUE(texturelink::FillRect(*source, 2, 2, 9, 9, TColor(1, 0, 0, 0.5f), false));
    // The fill asks for 2 to 9 on a 4 by 4 surface, so just the pixels from (2, 2) to (3, 3)
    // change and (1, 1) stays 0. An alpha of 0.5 is 127.5 of 255 and is stored as 128.
    EXPECT_EQ(0x00FF0000u, Texel(source, 3, 3) & 0x00FFFFFFu);
    EXPECT_EQ(128u, Texel(source, 3, 3) >> 24);
    EXPECT_EQ(0u, Texel(source, 1, 1));
    texturelink::FillRect(*opaque, 0, 0, 4, 4, TColor(0, 1, 0, 0.25f), false);
    // The colour asked for an alpha of 0.25, but this texture was made without alpha, so the top
    // byte is 0xFF.
    EXPECT_EQ(0xFF00FF00u, Texel(opaque, 0, 0));

    // Sprite hit tests read the alpha straight from memory; outside the surface reads 0.
    TSpriteTextureAccess const& access = GetSpriteTextureAccess();
    ASSERT_TRUE(access.peekAlpha);
    // Starts at 1, so a later 0 proves that the call wrote it.
    unsigned char alpha = 1;
    EXPECT_TRUE(access.peekAlpha(*source, 3, 3, &alpha));
    EXPECT_EQ(128, alpha);
    EXPECT_TRUE(access.peekAlpha(*source, 0, 0, &alpha));
    EXPECT_EQ(0, alpha);
    // Column 4 is the first one past the right edge; the call still succeeds and reports a
    // transparent pixel.
    EXPECT_TRUE(access.peekAlpha(*source, 4, 0, &alpha));
    EXPECT_EQ(0, alpha);

    // A copy lands at (x, y) of the destination, cut to it.
    TRect const corner(2, 2, 4, 4);
    // The 2 by 2 corner fills (6, 6) to (7, 7): source (2, 2) goes to (6, 6) and (3, 3) to (7, 7),
    // while (5, 5) next to it keeps its 0.
    source->CopyPixels(6, 6, &corner, target);
    EXPECT_EQ(Texel(source, 2, 2), Texel(target, 6, 6));
    EXPECT_EQ(Texel(source, 3, 3), Texel(target, 7, 7));
    EXPECT_EQ(0u, Texel(target, 5, 5));

    // The cursor preparation: magenta goes transparent, every other colour opaque.
    texturelink::FillRect(*target, 0, 0, 2, 2, TColor(1, 0, 1, 1), false);
    texturelink::ProcessColor(*target);
    EXPECT_EQ(0u, Texel(target, 0, 0));
    // This pixel came over with the copy as red with alpha 128; the preparation raises it to fully
    // opaque.
    EXPECT_EQ(0xFFu, Texel(target, 7, 7) >> 24);
    // The link is global, so it is emptied again and later tests do not run with it.
    SetTextureLink(TTextureLink());
}

TEST_F(CoreAloneTest, SoundsPlaySilentlyWithoutAnAudioBackEnd) {
    // A missing device is no error: the manager can be made and simply reports that it has none.
    TSoundManager manager(true);
    EXPECT_FALSE(manager.HasAudioDevice());
    EXPECT_EQ(nullptr, TAudioDevice::GetCurrent());
}

TEST_F(CoreAloneTest, ThePlatformDrawsItsWindowsOnAPlatformLayerOfItsOwn) {
    // The test keeps this pointer to look at what reached the layer, and reads it only inside the
    // block, while the platform is alive.
    auto* services = new TStubPlatform(mFolder);
    {
        TPlatform platform(services);
        platform.SetDisplay(640, 480, false);
        TWindowManager* windows = platform.GetWindowManager();
        ASSERT_NE(nullptr, windows);
        TScreen* screen = windows->GetScreen();
        ASSERT_NE(nullptr, screen) << "the screen root comes with the first display";
        EXPECT_EQ(640, screen->GetWindowWidth());

        auto* painted = new TPaintedWindow(TTexture::Create(8, 8, true));
        painted->SetWindowSize(64, 64);
        ASSERT_TRUE(screen->AdoptChild(painted, false));
        // Asks for a full redraw, so the counts below do not hang on what making and adopting the
        // window had already marked.
        windows->InvalidateScreen();
        windows->DrawStack();

        TNullDisplayHandler* handler = NullHandler();
        ASSERT_NE(nullptr, handler);
        EXPECT_GE(handler->GetFillCount(), 2u);  // the screen's background and the window's corner, at least
        EXPECT_EQ(1u, handler->GetDrawCount());
        EXPECT_EQ(1u, handler->GetPresentCount());
        // The static call must reach the stub's clock, which still shows its starting value.
        EXPECT_EQ(1000u, TPlatform::Timer());
        platform.SetWindowTitle("Core alone");
        EXPECT_EQ("Core alone", services->mWindowTitle);
    }
}

}  // namespace
