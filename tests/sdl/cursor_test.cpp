#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "core/math/color.h"
#include "core/math/color32.h"
#include "core/math/urect.h"
#include "core/platform/platform.h"
#include "core/render/renderer.h"
#include "core/texture/texture.h"
#include "gl/gldisplayhandler.h"
#include "gl/glheaders.h"
#include "sdl/platformdata.h"
#include "sdl/sdldisplay.h"
#include "support/presentedframe.h"

namespace {

// The engine's cursor on the real display: installed by the first SetDisplay, drawn over
// each presented frame at the pointer, and handed to the system for hardware cursors.
class CursorTest : public ::testing::Test {
protected:
    void SetUp() override {
        TPlatform::RegisterFiles();
        mData.SetDisplay(1024, 768, false);
        ASSERT_NE(nullptr, mData.mWindow) << SDL_GetError();
        // The headless driver reports no pointer focus: the pointer is over the window here.
        mData.mDisplay->AssumePointerOver(true);
        MovePointer(300, 200);
    }

    void TearDown() override {
        if (TGLDisplayHandler* handler = TGLDisplayHandler::GetInstance()) {
            handler->SetOption("mac_use_hw_cursors", "0");
        }
        // The renderer's OpenGL objects belong to this test's context, which goes with mData.
        TRenderer::ShutDown();
    }

    void MovePointer(int x, int y) {
        mData.SetCursorPos(x, y);
        int px = -1;
        int py = -1;
        for (int i = 0; i < 200; ++i) {
            SDL_PumpEvents();
            SDL_GetMouseState(&px, &py);
            if (px == x && py == y) break;
            SDL_WaitEventTimeout(nullptr, 5);
        }
        ASSERT_EQ(x, px);
        ASSERT_EQ(y, py);
    }

    // Draws and presents one frame of plain blue; the cursor is drawn over it.
    void DrawBlueFrame() {
        TRenderer* renderer = TRenderer::GetInstance();
        ASSERT_TRUE(renderer->BeginDraw(false));
        ASSERT_TRUE(renderer->Begin2d());
        renderer->FillRect(TURect(0, 0, 1024, 768), TColor(0, 0, 1, 1), {});
        renderer->End2d();
        renderer->EndDraw(true);
    }

    // The presented pixel at content (x, y) as 0xRRGGBB.
    static uint32_t ScreenPixel(int x, int y) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glReadBuffer(PresentedFrameBuffer());
        unsigned char p[4] = {0, 0, 0, 0};
        glReadPixels(x, 767 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }

    // Pixels of the screen square w x h at (left, top) that are not plain blue.
    static int NonBlue(int left, int top, int w, int h) {
        int count = 0;
        for (int y = top; y < top + h; ++y)
            for (int x = left; x < left + w; ++x)
                if (ScreenPixel(x, y) != 0x0000FFu) ++count;
        return count;
    }

    static bool DriverHasCursors() {
        uint32_t pixel = 0xFF00FF00u;
        SDL_Surface* probe =
            SDL_CreateRGBSurfaceWithFormatFrom(&pixel, 1, 1, 32, 4, SDL_PIXELFORMAT_ARGB8888);
        SDL_Cursor* cursor = probe ? SDL_CreateColorCursor(probe, 0, 0) : nullptr;
        if (cursor) SDL_FreeCursor(cursor);
        if (probe) SDL_FreeSurface(probe);
        return cursor != nullptr;
    }

    TPlatformData mData{0, nullptr, false};
};

TEST_F(CursorTest, FirstDisplayDrawsTheBuiltInArrowWithItsTipAtThePointer) {
    EXPECT_TRUE(mData.mEngineCursorSet);
    DrawBlueFrame();

    // The image as the back end prepared it: the colour key is transparent, the rest opaque.
    boost::shared_ptr<TTexture> arrow = TTexture::GetSimple("__systemcursor__.png");
    ASSERT_TRUE(arrow);
    int const w = static_cast<int>(arrow->GetWidth());
    int const h = static_cast<int>(arrow->GetHeight());
    TColor32* pixels = nullptr;
    unsigned int pitch = 0;
    ASSERT_TRUE(arrow->Lock(&pixels, &pitch));
    std::vector<TColor32> image;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) image.push_back(pixels[static_cast<size_t>(r) * pitch + c]);
    arrow->Unlock();

    // Hot spot (1, 1): the image's top-left corner sits on the pointer, so its tip pixel (1, 1)
    // is one pixel right of and below it.
    int opaque = 0;
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            TColor32 const p = image[static_cast<size_t>(r) * w + c];
            uint32_t const expected = p.Alpha() == 255 ? (p.argb & 0x00FFFFFFu) : 0x0000FFu;
            if (p.Alpha() == 255) ++opaque;
            ASSERT_EQ(expected, ScreenPixel(300 + c, 200 + r)) << "image pixel " << c << ", " << r;
        }
    }
    EXPECT_GT(opaque, 20);
    // The arrow covers little of its square: the frame shows through the rest.
    EXPECT_LT(opaque, w * h / 4);
    EXPECT_EQ(0x0000FFu, ScreenPixel(300 + w - 2, 200 + 2));
    EXPECT_EQ(0, NonBlue(290, 190, 10, 10));

    // Hidden, the next frame shows none of it.
    mData.ShowCursor(false);
    DrawBlueFrame();
    EXPECT_EQ(0, NonBlue(300, 200, w, h));
    mData.ShowCursor(true);
    DrawBlueFrame();
    EXPECT_LT(0, NonBlue(300, 200, w, h));
}

TEST_F(CursorTest, ImageOfTheGameSitsAtThePointerLessItsHotSpot) {
    boost::shared_ptr<TTexture> red = TTexture::Create(6, 4, true);
    ASSERT_TRUE(red);
    TColor32* pixels = nullptr;
    unsigned int pitch = 0;
    ASSERT_TRUE(red->Lock(&pixels, &pitch));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c) pixels[static_cast<size_t>(r) * pitch + c] = TColor32(255, 0, 0, 255);
    red->Unlock();

    mData.SetCursor(red, TPoint(3, 2), false);
    MovePointer(500, 400);
    DrawBlueFrame();
    // The back end places the image's corner at pointer - hot spot + (1, 1): (498, 399).
    EXPECT_EQ(24, NonBlue(490, 390, 20, 20));
    EXPECT_EQ(0xFF0000u, ScreenPixel(498, 399));
    EXPECT_EQ(0xFF0000u, ScreenPixel(503, 402));
    EXPECT_EQ(0x0000FFu, ScreenPixel(497, 399));
    EXPECT_EQ(0x0000FFu, ScreenPixel(504, 402));
    EXPECT_EQ(0x0000FFu, ScreenPixel(498, 403));

    // An empty image is ignored: the red cursor stays.
    mData.SetCursor(boost::shared_ptr<TTexture>(), TPoint(0, 0), false);
    DrawBlueFrame();
    EXPECT_EQ(0xFF0000u, ScreenPixel(498, 399));
}

TEST_F(CursorTest, HardwareCursorsGoToTheSystemOnlyWhenTheBackEndAllowsThem) {
    boost::shared_ptr<TTexture> green = TTexture::Create(4, 4, true);
    ASSERT_TRUE(green);
    TColor32* pixels = nullptr;
    unsigned int pitch = 0;
    ASSERT_TRUE(green->Lock(&pixels, &pitch));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) pixels[static_cast<size_t>(r) * pitch + c] = TColor32(0, 255, 0, 255);
    green->Unlock();
    SDL_Cursor* const arrow = SDL_GetCursor();

    // Option off: the request is dropped and the engine's arrow stays.
    mData.SetCursor(green, TPoint(1, 1), true);
    EXPECT_EQ(arrow, SDL_GetCursor());
    EXPECT_TRUE(mData.mEngineCursorSet);

    // Option on: the system shows the image and the engine draws no cursor of its own. A video
    // driver without cursors (the headless one) refuses it: the engine then draws the image.
    TGLDisplayHandler::GetInstance()->SetOption("mac_use_hw_cursors", "1");
    SDL_ShowCursor(SDL_DISABLE);
    mData.SetCursor(green, TPoint(1, 1), true);
    if (DriverHasCursors()) {
        EXPECT_NE(arrow, SDL_GetCursor());
        EXPECT_FALSE(mData.mEngineCursorSet);
        EXPECT_EQ(SDL_ENABLE, SDL_ShowCursor(SDL_QUERY));
        DrawBlueFrame();
        EXPECT_EQ(0, NonBlue(290, 190, 40, 40));
    } else {
        EXPECT_TRUE(mData.mEngineCursorSet);
        DrawBlueFrame();
        EXPECT_EQ(16, NonBlue(290, 190, 40, 40));
        EXPECT_EQ(0x00FF00u, ScreenPixel(300, 200));
    }

    // Back to an engine-drawn image: the system's arrow returns and hides over the content.
    TGLDisplayHandler::GetInstance()->SetOption("mac_use_hw_cursors", "0");
    mData.SetCursor(green, TPoint(1, 1), false);
    EXPECT_EQ(arrow, SDL_GetCursor());
    EXPECT_TRUE(mData.mEngineCursorSet);
    EXPECT_EQ(SDL_DISABLE, SDL_ShowCursor(SDL_QUERY));
    DrawBlueFrame();
    EXPECT_EQ(16, NonBlue(290, 190, 40, 40));
    EXPECT_EQ(0x00FF00u, ScreenPixel(300, 200));
}

}  // namespace
