#include "comics/ct_carbraking.h"

#include <utility>

#include "core/sprite/sprite.h"
#include "soundsystem/soundsystem.h"

TCT_CarBraking::TCT_CarBraking(boost::shared_ptr<TSprite> layer, boost::shared_ptr<TSprite> sprite,
                               float distance, float slideTime, float tipTime, float returnTime)
    : mLayer(std::move(layer)),
      mTipping(std::move(sprite)),
      mDistance(distance),
      mSlideTime(slideTime),
      mTipTime(tipTime),
      mReturnTime(returnTime) {
    if (mLayer) {
        mSlideTarget = &mLayer->mDrawSpec.mMatrix[2].x;
        mStartX = *mSlideTarget;
    }
}

TCT_CarBraking::~TCT_CarBraking() {
    NotifyPapa();
}

bool TCT_CarBraking::Animate() {
    uint32_t const now = GetTaskTime();
    if (mPhase == 0) {
        mNow = mPrevious = now;
        mProgress = 0.0f;
        NextPhase();
        return true;
    }
    float const dt = static_cast<float>(now - mPrevious) / 1000.0f;
    mNow = now;
    mProgress += dt * mRate;
    // A phase of length 0 has an unbounded rate: a step of no time gives no number, and the
    // phase must end all the same.
    if (!(mProgress < 1.0f)) {
        mProgress = 0.0f;
        NextPhase();
    }
    switch (mPhase) {
        case 1:
            if (mSlideTarget) *mSlideTarget = mStartX + mProgress * mDistance;
            break;
        case 2:
            Process21(&dt);
            break;
        case 3:
            Process22(&dt);
            break;
        default:
            break;
    }
    mPrevious = now;
    return mRepeat;
}

void TCT_CarBraking::NextPhase() {
    mPhase += 1;
    switch (mPhase) {
        case 1:
            mRate = 1.0f / mSlideTime;
            break;
        case 2:
            mRate = 1.0f / mTipTime;
            break;
        case 3:
            mRate = 1.0f / mReturnTime;
            break;
        case 4:
            if (TSoundSystem* sounds = TSoundSystem::PeekInstance())
                sounds->KillPlayingSoundByName("car_arrive");
            mRepeat = false;
            break;
        default:
            break;
    }
}

void TCT_CarBraking::Process21(float const* dt) {
    if (mTipping) mTipping->mDrawSpec.mMatrix.Rotate(*dt * mTipFactor);
}

void TCT_CarBraking::Process22(float const* dt) {
    if (mTipping) mTipping->mDrawSpec.mMatrix.Rotate(-*dt * mTipFactor);
}
