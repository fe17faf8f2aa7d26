// TPlatformData: the display, the frame hooks and the cursor.
#include <memory>

#include "core/base/debug.h"
#include "core/math/color.h"
#include "core/math/urect.h"
#include "core/render/renderer.h"
#include "core/text/textgraphic.h"
#include "gl/gldisplayhandler.h"
#include "sdl/frameratelog.h"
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
            Exit(0);
            return;
        }
        isNew = true;
        mWindow = mDisplay->Window();
        mContext = mDisplay->Context();
    }

    mDisplay->SetMode(w, h, fullscreen);
    mDisplay->Show();
    if (isNew) mDisplay->Raise();
    BuildMouseTracker();
    mDisplay->WarpToContent(w / 2, h / 2);
    mFullscreen = fullscreen;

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
        handler->SetDisplay(width, height, fullscreen, false, false, false);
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
    HideSystemCursorOverContent();
}

bool TPlatformData::SetFullscreen(bool on) {
    if (mDisplayWidth == 0 || mDisplayHeight == 0) {
        // No display yet: the first SetDisplay decides.
        mFullscreen = on;
        return true;
    }
    if (on == mFullscreen) return true;
    SetDisplay(mDisplayWidth, mDisplayHeight, on);
    return true;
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
