/*
 * Drives one scale between 0 and 1 and turns it into the root sprite's matrix and the backdrop's
 * alpha. StepIn and StepOut advance the scale and the step, but write to the sprites only at the
 * end value. Place writes the scales between, so it has to follow them on each draw.
 */
#include "puzzles/frame/puzzlezoom.h"

#include <utility>

#include "core/math/vec3.h"
#include "core/sprite/sprite.h"
#include "core/widgets/image.h"

TPuzzleZoom::TPuzzleZoom(boost::shared_ptr<TSprite> root, TVec2 place, TVec2 anchor)
    : mRoot(std::move(root)), mPlace(place), mAnchor(anchor) {}

bool TPuzzleZoom::StepIn(float seconds) {
    if (mStep == kPending) mStep = kOpening;
    if (mStep != kOpening) return false;
    mScale += seconds * kSpeed;
    if (mScale >= 1.0f) {
        mScale = 1.0f;
        mStep = kOpen;
        PlaceRoot(1.0f, mPlace);
        if (mBackdrop) mBackdrop->SetAlpha(kBackdropAlpha);
    }
    return true;
}

bool TPuzzleZoom::StepOut(float seconds) {
    if (mStep != kClosing) return false;
    mScale -= seconds * kSpeed;
    if (mScale <= 0.0f) {
        mScale = 0.0f;
        mStep = kClosed;
        PlaceRoot(0.0f, mPlace);
        if (mBackdrop) mBackdrop->SetAlpha(0.0f);
    }
    return true;
}

void TPuzzleZoom::Place() {
    if (mStep != kOpening && mStep != kClosing) return;
    float const s = mScale;
    // Keeps the anchor still while the root scales. With place 100, anchor 40 and scale 0.5 the
    // root's origin goes to 120, and the anchor lands on 120 + 40 * 0.5 = 140, as at full size.
    PlaceRoot(s, TVec2(mPlace.x + mAnchor.x - mAnchor.x * s, mPlace.y + mAnchor.y - mAnchor.y * s));
    if (mBackdrop) mBackdrop->SetAlpha(kBackdropAlpha * s);
}

void TPuzzleZoom::StartClosing() {
    // The scale is kept, so closing at 0.6 while still opening shrinks from there and takes 0.3
    // seconds.
    mStep = kClosing;
}

void TPuzzleZoom::Halt() {
    mStep = kOpen;
}

void TPuzzleZoom::Finish() {
    mScale = 0.0f;
    mStep = kClosed;
}

// Scale about the origin, then moved to the point.
void TPuzzleZoom::PlaceRoot(float scale, TVec2 at) {
    if (!mRoot) return;
    mRoot->mDrawSpec.mMatrix = TMat3();
    mRoot->mDrawSpec.mMatrix.Scale(scale);
    mRoot->mDrawSpec.mMatrix[2] = TVec3(at.x, at.y, 1.0f);
    if (mFadesRoot) mRoot->mDrawSpec.mAlpha = scale;
}
