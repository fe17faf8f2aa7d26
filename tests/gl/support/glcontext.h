// A headless OpenGL context for the back end's tests: an SDL window (the "offscreen" video
// driver under the test runner) with an OpenGL 2.1 compatibility context made current, and
// a renderer whose back end is set up for a display of the window's size.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "core/render/displayhost.h"
#include "core/render/renderer.h"
#include "gl/gldisplayhandler.h"

// The platform side the tests control: pointer, screen window and swap count.
class TTestDisplayHost : public TDisplayHost {
public:
    TPoint GetMouse() const override { return mMouse; }
    bool IsCursorShown() const override { return mCursorShown; }
    bool IsForeground() const override { return mForeground; }
    // Reads the probe points from the window's back buffer, where the presented picture is.
    void SwapBuffers() override;
    bool GetPresentArea(TPresentArea* area) const override {
        if (mDrawableWidth <= 0) return false;
        unsigned int width = 0;
        unsigned int height = 0;
        TGLDisplayHandler::GetInstance()->GetDisplaySize(&width, &height);
        *area = TPresentArea::Fit(static_cast<int>(width), static_cast<int>(height), mDrawableWidth,
                                  mDrawableHeight);
        return true;
    }
    bool GetScreenWindowSize(unsigned int* width, unsigned int* height) const override {
        *width = mScreenWidth;
        *height = mScreenHeight;
        return mScreenWidth != 0;
    }

    TPoint mMouse{-1, -1};
    bool mCursorShown = true;
    bool mForeground = true;
    int mSwaps = 0;
    std::vector<TPoint> mProbes;          // display pixels, rows from the top
    std::vector<uint32_t> mProbed;        // their 0xRRGGBBAA values at the last swap
    bool mKeepPicture = false;            // read the whole window at each swap into mPicture
    std::vector<unsigned char> mPicture;  // RGBA rows from the bottom
    int mWindowHeight = 0;
    int mDrawableWidth = 0;  // 0: the display size
    int mDrawableHeight = 0;
    unsigned int mScreenWidth = 0;
    unsigned int mScreenHeight = 0;
};

class TTestGLContext {
public:
    TTestGLContext() = default;
    ~TTestGLContext();
    TTestGLContext(TTestGLContext const&) = delete;
    TTestGLContext& operator=(TTestGLContext const&) = delete;

    // Opens the window and context and sets up a fresh renderer for the display size.
    bool Open(int width, int height);
    SDL_Window* Window() const { return mWindow; }
    TTestDisplayHost& Host() { return mHost; }
    TRenderer* Renderer() const { return TRenderer::GetInstance(); }
    TGLDisplayHandler* Handler() const { return TGLDisplayHandler::GetInstance(); }

    // Reads the back buffer; x and y in display pixels, rows counted from the top.
    uint32_t PixelRGBA(int x, int y) const;
    // Clears the whole back buffer to one colour (scissor box aside).
    void ClearTo(float r, float g, float b, float a) const;

private:
    SDL_Window* mWindow = nullptr;
    SDL_GLContext mContext = nullptr;
    int mHeight = 0;
    TTestDisplayHost mHost;
};

// Packs bytes as the readback does: 0xRRGGBBAA.
constexpr uint32_t RGBA(unsigned int r, unsigned int g, unsigned int b, unsigned int a) {
    return (r << 24) | (g << 16) | (b << 8) | a;
}
