// The overlay's hovered click zone and the hover text beside the cursor.
#include "core/text/textgraphic.h"
#include "cursor/hoverzoneinterface.h"
#include "cursor/overlaycursor.h"

bool OverlayCursor::AddHoveringZone(THoverZoneInterface* zone) {
    if (!zone) return false;
    RemoveHoveringZone();
    mHovering = true;
    mHoverZone = zone;
    RequestCursor(zone->GetCursorName());
    SetText(zone->GetCursorText());
    return true;
}

bool OverlayCursor::RemoveHoveringZone() {
    if (!mHoverZone) return false;
    THoverZoneInterface* zone = mHoverZone;
    CleanText(zone->GetCursorText());
    // The zone learns it is no longer hovered, so its next move hovers it again.
    zone->SetHovered(false);
    mHoverZone = nullptr;
    mHovering = false;
    return true;
}

bool OverlayCursor::CheckAndRelease(TPoint const& point) {
    if (mHoverZone && mHoverZone->CheckPoint(point, false)) return false;
    RemoveHoveringZone();
    return true;
}

void OverlayCursor::FlushZones() {
    RemoveHoveringZone();
}

void OverlayCursor::HoverCheck() {
    // A zone that still holds the pointer asks for its kind again (a plain kind asked for by
    // an event in between would otherwise stay).
    if (mHovering && !CheckAndRelease(mPos) && !mItemInHand) RequestCursor(mHoverZone->GetCursorName());
}

void OverlayCursor::SetText(str text) {
    PlaceText(text, false, TPoint());
}

void OverlayCursor::SetText(str text, TPoint const& at) {
    PlaceText(text, true, at);
}

void OverlayCursor::PlaceText(str const& text, bool placed, TPoint const& at) {
    if (text.empty()) return;
    if (text == mText) {
        // The text on show stays, fading back in if it was going.
        mTextFadingIn = true;
        mTextFadingOut = false;
        mTextPlaced = placed;
        mTextPlace = at;
    } else {
        mNextText = text;
        mNextTextPlaced = placed;
        mNextTextPlace = at;
        mTextFadingOut = true;
        mTextFadingIn = false;
    }
    mTextShown = true;
}

void OverlayCursor::CleanText(str text) {
    bool const shown = text == mText;
    bool const waiting = mTextFadingOut && text == mNextText;
    if (!shown && !waiting) return;
    mTextFadingOut = true;
    mTextFadingIn = false;
    mTextShown = true;
    if (mNextText == text) mNextText = str();
}

void OverlayCursor::CleanText() {
    if (!mTextShown) return;
    mTextFadingOut = true;
    mTextFadingIn = false;
    mNextText = str();
}

void OverlayCursor::AnimateText(float dt) {
    if (mTextFadingIn) {
        if (mTextDelay != mTextDelayTime) {
            mTextDelay += dt;
            if (mTextDelay > mTextDelayTime) mTextDelay = mTextDelayTime;
        }
        if (mTextDelay == mTextDelayTime) {
            mTextAlpha += dt * mTextFadeSpeed;
            if (mTextAlpha >= 1.0f) {
                mTextAlpha = 1.0f;
                mTextFadingIn = false;
                mTextDelay = 0.0f;
            }
        }
    } else if (mTextFadingOut) {
        mTextAlpha -= dt * mTextFadeSpeed;
        if (mTextAlpha <= 0.0f) {
            mTextAlpha = 0.0f;
            mTextFadingOut = false;
            if (!mNextText.empty()) {
                mText = mNextText;
                mNextText = str();
                mTextPlaced = mNextTextPlaced;
                mTextPlace = mNextTextPlace;
                if (mTextGraphic) mTextGraphic->SetText(mText);
                if (mTextShadow) mTextShadow->SetText(mText);
                mTextShown = true;
                mTextFadingIn = true;
            } else {
                mTextShown = false;
            }
            mTextDelay = 0.0f;
        }
    }
}
