// TPlatformData: the display, the frame hooks and the cursor.
#include <memory>
#include <vector>

#include "core/base/debug.h"
#include "core/math/color.h"
#include "core/math/urect.h"
#include "core/render/renderer.h"
#include "core/render/texturelink.h"
#include "core/text/textgraphic.h"
#include "core/texture/texture.h"
#include "gl/gldisplayhandler.h"
#include "sdl/frameratelog.h"
#include "sdl/moviewindowprocess.h"
#include "sdl/platformdata.h"
#include "sdl/sdldisplay.h"
#include "sdl/sdldisplayhost.h"

void TPlatformData::SetDisplay(unsigned width, unsigned height, bool fullscreen) {
    int const w = static_cast<int>(width);
    int const h = static_cast<int>(height);
    bool isNew = false;
    if (!mDisplay) mDisplay = std::make_unique<TSdlDisplay>();
    if (!mDisplay->IsOpen()) {
        if (!mDisplay->Create(w, h, mWindowTitle.c_str())) {
            // Without a window the game cannot run: it is asked to quit.
            WriteDbg("The display cannot open; the game ends.");
            Exit(1);
            return;
        }
        isNew = true;
        mWindow = mDisplay->Window();
        mContext = mDisplay->Context();
    }

    // A refused switch leaves the mode that was in force; that is the mode from now on.
    mDisplay->SetMode(w, h, fullscreen);
    mFullscreen = mDisplay->IsFullscreen();
    mDisplay->Show();
    if (isNew) mDisplay->Raise();
    BuildMouseTracker();
    mDisplay->WarpToContent(w / 2, h / 2);

    mPixelSize = mDisplay->PixelSize();
    mDisplay->MakeCurrent();
    mDisplay->SetSwapInterval();
    // The glyph rasteriser and the statistics display's text (once; later calls do nothing new).
    TTextGraphic::StartTextSystem();

    mDisplayWidth = width;
    mDisplayHeight = height;
    TRenderer* renderer = TRenderer::GetInstance();
    if (!mDisplayHost) mDisplayHost = std::make_unique<TSdlDisplayHost>(this);
    renderer->SetDisplayHost(mDisplayHost.get());
    if (TGLDisplayHandler* handler = TGLDisplayHandler::GetInstance()) {
        // A new context starts with OpenGL's default state, whatever the back end last set.
        if (isNew) handler->InvalidateStateCache();
        handler->SetDisplay(width, height, mFullscreen, false, false, false);
    }

    if (!mFirstFrameFilled) {
        mFirstFrameFilled = true;
        // The first frame is black, drawn through the renderer like every later one.
        ShowCursor(false);
        if (renderer->BeginDraw(false)) {
            if (renderer->Begin2d()) {
                renderer->FillRect(TURect(0, 0, width, height), TColor(0, 0, 0, 0), {});
                renderer->End2d();
            }
            renderer->EndDraw(true);
        }
        ShowCursor(true);
        renderer->PopClippingRectangle();
        renderer->SetClippingRectangle(TURect(0, 0, width, height));
    }
    if (!mSystemCursorInstalled) {
        mSystemCursorInstalled = true;
        // The built-in arrow (a memory file registered at start-up), its tip one pixel in.
        SetCursor(TTexture::GetSimple("__systemcursor__.png"), TPoint(1, 1), false);
    }
    HideSystemCursorOverContent();
    // The movie window's program starts now, hidden, while the game shows its first pictures:
    // last, so that it takes nothing from the opening of the game's own window.
    if (isNew) WarmUpMovieWindow();
}

bool TPlatformData::SetFullscreen(bool on) {
    if (mDisplayWidth == 0 || mDisplayHeight == 0) {
        // No display yet: the first SetDisplay decides.
        mFullscreen = on;
        return true;
    }
    if (on == mFullscreen) return true;
    SetDisplay(mDisplayWidth, mDisplayHeight, on);
    return mFullscreen == on;
}

void TPlatformData::GetDisplay(unsigned* width, unsigned* height, bool* fullscreen) const {
    if (width) *width = mDisplayWidth;
    if (height) *height = mDisplayHeight;
    if (fullscreen) *fullscreen = mFullscreen;
}

void TPlatformData::SwapDisplayMode() {
    // Desktop full screen holds no captured display that hiding would have to give back.
}

void TPlatformData::HideApplication() {
    // The game's window is hidden for a movie: the movie window minimises itself.
    if (mMovieWindow && mMovieWindow->IsOverGame()) return;
    if (mDisplay) mDisplay->Minimise();
}

void TPlatformData::BuildMouseTracker() {
    if (mDisplay) mDisplay->UpdateLetterbox();
}

bool TPlatformData::BeginDraw(bool keepPrevious) {
    if (!mDisplay || !mDisplay->IsOpen()) return false;
    mDisplay->MakeCurrent();
    // A full-screen switch may finish after the call that asked for it: follow the drawable.
    mDisplay->UpdateLetterbox();
    TGLDisplayHandler* handler = TGLDisplayHandler::GetInstance();
    if (!handler || !handler->BeginDraw(keepPrevious)) return false;
    if (mRefreshPending) {
        mRefreshList.DoAll(TTask::kIdlePass);
        mRefreshPending = false;
    }
    return true;
}

void TPlatformData::EndDraw(bool present) {
    // The renderer presents after this (PostEndDraw swaps through the display host).
    if (TGLDisplayHandler* handler = TGLDisplayHandler::GetInstance()) handler->EndDraw(present);
    if (!mFrameRateLog) mFrameRateLog = std::make_unique<TFrameRateLog>();
    mFrameRateLog->FrameAndLog(Timer());
}

void TPlatformData::SwapBuffers() {
    if (mDisplay) mDisplay->Swap();
}

TLetterbox const* TPlatformData::GetLetterbox() const {
    return mDisplay ? &mDisplay->Letterbox() : nullptr;
}

uint32_t TPlatformData::GetWindowId() const {
    return mDisplay ? mDisplay->WindowId() : 0;
}

bool TPlatformData::IsMouseInContent() const {
    return mDisplay && mDisplay->PointerInContent();
}

void TPlatformData::SetCursorPos(int x, int y) {
    if (mDisplay) mDisplay->WarpToContent(x, y);
}

namespace {
// The texture's image as packed 0xAARRGGBB rows for the system cursor. The magenta colour key
// is transparent, as it is for the cursor the engine draws; an image without alpha is opaque.
bool CursorPixels(TTexture& image, std::vector<uint32_t>* out, int* width, int* height) {
    int const w = static_cast<int>(image.GetWidth());
    int const h = static_cast<int>(image.GetHeight());
    TColor32* pixels = nullptr;
    unsigned int pitch = 0;
    if (w <= 0 || h <= 0 || !image.Lock(&pixels, &pitch)) return false;
    bool const alpha = image.HasAlpha();
    out->assign(static_cast<size_t>(w) * h, 0);
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            uint32_t argb = pixels[static_cast<size_t>(r) * pitch + c].argb;
            if ((argb & 0x00FFFFFFu) == 0x00FF00FFu) {
                argb = 0;
            } else if (!alpha) {
                argb |= 0xFF000000u;
            }
            (*out)[static_cast<size_t>(r) * w + c] = argb;
        }
    }
    image.Unlock();
    *width = w;
    *height = h;
    return true;
}
}  // namespace

void TPlatformData::SetCursor(boost::shared_ptr<TTexture> image, TPoint hotSpot, bool hardware) {
    TGLDisplayHandler* handler = TGLDisplayHandler::GetInstance();
    bool const hardwareAllowed = handler && handler->GetOption("mac_use_hw_cursors") == "1";
    if (hardware && !hardwareAllowed) return;
    if (!image) return;
    if (hardware) {
        std::vector<uint32_t> pixels;
        int w = 0;
        int h = 0;
        if (mDisplay && CursorPixels(*image, &pixels, &w, &h) &&
            mDisplay->SetColorCursor(pixels.data(), w, h, hotSpot.x, hotSpot.y)) {
            // The system draws this cursor: the engine draws none, and the system's shows over
            // the content.
            mEngineCursorSet = false;
            if (handler) handler->SetCursor(boost::shared_ptr<TTexture>(), hotSpot, true);
            ShowSystemCursorOutsideContent();
            return;
        }
        // The game still gets its cursor: the engine draws it, prepared as the back end prepares
        // every image it draws as the cursor (with hardware cursors allowed it does not).
        WriteDbg("The system cannot show this cursor; the engine draws it instead.");
        texturelink::ProcessColor(*image);
    }
    if (mDisplay) mDisplay->UseDefaultCursor();
    mEngineCursorSet = true;
    HideSystemCursorOverContent();
    if (handler) handler->SetCursor(image, hotSpot, false);
}

void TPlatformData::ShowCursor(bool show) {
    mCursorShown = show;
    if (show) {
        ShowSystemCursorOutsideContent();
    } else {
        HideSystemCursorOverContent();
    }
}

void TPlatformData::HideSystemCursorOverContent() {
    if (!mDisplay || !mDisplay->IsOpen()) return;
    // Over the content the engine draws the cursor; until it has one, the system's is kept.
    bool engineDrawsCursor = mEngineCursorSet || !mCursorShown;
    if (engineDrawsCursor && mDisplay->SystemCursorVisible() && mDisplay->PointerInContent()) {
        mDisplay->ShowSystemCursor(false);
    }
}

void TPlatformData::ShowSystemCursorOutsideContent() {
    if (!mDisplay || !mDisplay->IsOpen()) return;
    bool engineDrawsCursor = mEngineCursorSet || !mCursorShown;
    if (!mDisplay->SystemCursorVisible() && (!mDisplay->PointerInContent() || !engineDrawsCursor)) {
        mDisplay->ShowSystemCursor(true);
    }
}
