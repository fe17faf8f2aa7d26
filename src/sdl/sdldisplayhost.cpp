/*
 * Answers the renderer's display questions by forwarding to the platform data object it was
 * constructed with; the host keeps no display state of its own. The pointer and the picture area
 * are worked out here instead, both from that object's letterbox.
 */
#include "sdl/sdldisplayhost.h"

#include <SDL.h>

#include "sdl/letterbox.h"
#include "sdl/platformdata.h"

bool TSdlDisplayHost::BeginDraw(bool keepPrevious) {
    return mData->BeginDraw(keepPrevious);
}

void TSdlDisplayHost::EndDraw(bool present) {
    mData->EndDraw(present);
}

void TSdlDisplayHost::SwapBuffers() {
    mData->SwapBuffers();
}

bool TSdlDisplayHost::IsForeground() const {
    return mData->mForeground;
}

bool TSdlDisplayHost::IsCursorShown() const {
    return mData->mCursorShown;
}

TPoint TSdlDisplayHost::GetMouse() const {
    TLetterbox const* box = mData->GetLetterbox();
    // With no letterbox or no window there is nothing to map against, so the answer is (-1, -1).
    if (!box || !mData->mWindow) return TPoint{-1, -1};
    int wx = 0, wy = 0;
    SDL_GetMouseState(&wx, &wy);
    int cx = 0, cy = 0;
    box->WindowToContent(wx, wy, &cx, &cy);
    return TPoint{cx, cy};
}

bool TSdlDisplayHost::IsMouseInContent() const {
    return mData->IsMouseInContent();
}

bool TSdlDisplayHost::IsFullscreen() const {
    return mData->mFullscreen;
}

bool TSdlDisplayHost::GetPresentArea(TPresentArea* area) const {
    TLetterbox const* box = mData->GetLetterbox();
    // On false, the caller's area is left exactly as it was.
    if (!box || !area) return false;
    area->drawableWidth = box->PixelWidth();
    area->drawableHeight = box->PixelHeight();
    area->x = box->ViewportX();
    area->y = box->ViewportY();
    area->width = box->ViewportWidth();
    area->height = box->ViewportHeight();
    return true;
}
