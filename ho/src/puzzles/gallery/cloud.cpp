/*
 * Flies a pole target with the falling part left out: after the delay, picture and pole take the
 * same path point each tick, and reaching the path's end stops and hides both.
 */
#include "puzzles/gallery/cloud.h"

#include "soundsystem/soundsystem.h"

namespace {

TPoleTarget::TLook const kCloudLook = {
    {"puzzle_tir.cloud", "puzzle_tir.cloud", "puzzle_tir.cloud"}, 0, false, 0.0f, 0.0f};

}  // namespace

TCloud::TCloud() : TPoleTarget(kCloudLook) {}

void TCloud::Update(float seconds) {
    mDelayClock += seconds;
    if (mDelayClock < mStartDelay || !mRunning) return;
    mFlightTime += seconds;
    AdvancePath(seconds);
    mPosition = mPathPosition;
    PlaceSprite(mPole, mPathPosition);
    if (HasReachedEnd(mPosition)) mRunning = false;
    PlaceSprite(mTarget, mPosition);
    CullOffField();
}

bool TCloud::HitTest(TPoint const& point) {
    // mHit stays unset, so the next shot tests the picture again.
    if (!PictureHit(point)) return false;
    TSoundSystem::GetInstance()->PlaySoundA("tir_cloud", false);
    return true;
}
