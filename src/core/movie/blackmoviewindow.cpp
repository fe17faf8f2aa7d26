/*
 * Covers the game's window with black through the window manager's renderer. Show paints at once,
 * Refresh repeats it while the movie is polled, and Hide gives the screen back; mShown makes
 * Refresh and Hide do nothing outside that span.
 */
#include "core/movie/blackmoviewindow.h"

#include "core/math/color.h"
#include "core/math/rect.h"
#include "core/math/urect.h"
#include "core/platform/platform.h"
#include "core/window/windowmanager.h"
#include "core/window/windowrenderer.h"

namespace {

void ShowCursor(bool show) {
    if (TPlatform* platform = TPlatform::GetInstance()) platform->ShowCursor(show);
}

}  // namespace

void TBlackMovieWindow::Show() {
    mShown = true;
    ShowCursor(true);
    PaintBlack();
    PaintBlack();
}

void TBlackMovieWindow::Refresh() {
    if (!mShown) return;
    ShowCursor(true);
    if (TPlatform::Timer() - mLastPaint >= kRepaintInterval) PaintBlack();
}

void TBlackMovieWindow::Hide() {
    if (!mShown) return;
    mShown = false;
    ShowCursor(false);
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->InvalidateScreen();
}

void TBlackMovieWindow::PaintBlack() {
    // Noted before the renderer is tried, so a paint that fails also waits the full interval
    // before Refresh tries again.
    mLastPaint = TPlatform::Timer();
    TWindowManager* manager = TWindowManager::GetInstance();
    TWindowRenderer* renderer = manager ? manager->GetRenderer() : nullptr;
    if (!renderer || !renderer->BeginDraw(false)) return;
    TRect viewport;
    renderer->GetViewport(&viewport);
    // A negative size cast to unsigned would become a huge one, so it is held at 0.
    TURect all(0, 0, static_cast<uint32_t>(viewport.Width() > 0 ? viewport.Width() : 0),
               static_cast<uint32_t>(viewport.Height() > 0 ? viewport.Height() : 0));
    renderer->FillRect(all, TColor(0.0f, 0.0f, 0.0f, 1.0f));
    renderer->EndDraw(true);
}
