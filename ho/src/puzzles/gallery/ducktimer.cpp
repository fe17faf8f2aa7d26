/*
 * Turns elapsed seconds into the angle of a hand sprite. Init comes first, since it makes the
 * sprites and sets the limit; Launch starts a run from zero, and Update carries it on until the
 * limit.
 */
#include "puzzles/gallery/ducktimer.h"

#include "core/math/vec3.h"
#include "core/sprite/sprite.h"
#include "puzzles/gallery/gallerypictures.h"

TDuckTimer::TDuckTimer() = default;

TDuckTimer::~TDuckTimer() = default;

void TDuckTimer::Init(float limit, TVec2 position) {
    mPosition = position;
    mRoot = TSprite::Create(0);
    // The hand turns about its picture's point (16, 64), which sits at (33, 339).
    mHand = TSprite::Create(2, TGalleryPictures::Get("puzzle_tir.timerarrow.png"));
    mHand->mDrawSpec.mMatrix[2] = TVec3(33.0f, 339.0f, 1.0f);
    mHand->mDrawSpec.mCenter = TVec2(16.0f, 64.0f);
    mHand->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
    mRoot->AddChild(mHand);
    mElapsed = 0.0f;
    mLimit = limit;
    mRunning = false;
}

void TDuckTimer::TurnHand() {
    if (!mHand) return;
    // The matrix is built afresh from the total time, so rounding does not pile up from tick to
    // tick; the position has to be carried over.
    TVec3 const place = mHand->mDrawSpec.mMatrix[2];
    TMat3 turned;
    // About one full turn over the limit: 15 of 60 seconds give 1.57, a quarter. Without a limit
    // there is no division and no turn.
    if (mLimit > 0.0f) turned.Rotate(mElapsed * 6.28f / mLimit);
    turned[2] = place;
    mHand->mDrawSpec.mMatrix = turned;
}

void TDuckTimer::Reset() {
    mElapsed = 0.0f;
    TurnHand();
}

void TDuckTimer::Launch() {
    Reset();
    mRunning = true;
}

void TDuckTimer::Update(float seconds) {
    if (!mRunning) return;
    mElapsed += seconds;
    if (mElapsed >= mLimit) {
        mRunning = false;
        mElapsed = mLimit;
    }
    TurnHand();
}
