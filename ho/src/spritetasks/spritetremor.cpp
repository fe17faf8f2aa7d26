/*
 * Offsets a sprite's translation from where it stood at construction by a sine wave. After the
 * starting step, dt feeds two progress values, one for the wave and one for the stage. A finished
 * cycle advances the cycle count or the stage, and Strength turns stage and progress into the
 * factor for the offset.
 */
#include "spritetasks/spritetremor.h"

#include <cmath>
#include <utility>

#include "core/sprite/sprite.h"

TSpriteTremor::TSpriteTremor(boost::shared_ptr<TSprite> sprite, float period, float xAmplitude,
                             float yAmplitude)
    : mSprite(std::move(sprite)),
      mPeriod(period),
      mXAmplitude(xAmplitude),
      mYAmplitude(yAmplitude),
      mX0(mSprite->mDrawSpec.mMatrix[2].x),
      mY0(mSprite->mDrawSpec.mMatrix[2].y),
      mRestoreX(xAmplitude != 0.0f),
      mRestoreY(yAmplitude != 0.0f) {
    for (int i = 0; i < kStages; ++i) mStageDurations[i] = static_cast<float>(mCounts[i]) * period;
}

TSpriteTremor::~TSpriteTremor() {
    NotifyPapa();
}

// Scales the stage's multiplier by an envelope over its progress: stage 2 falls from 0.7 to about
// 0.21, stage 3 from 1.0 to about 0.25, the level stage 4 holds.
float TSpriteTremor::Strength() const {
    float const p = mStageProgress;
    float envelope = 1.0f;
    if (mStage == 1) envelope = p;
    if (mStage == 2) envelope = 1.0f - 0.7f * p;
    if (mStage == 3) envelope = 1.0f - 0.75f * p;
    return mMultipliers[mStage - 1] * envelope;
}

bool TSpriteTremor::Animate() {
    float dt;
    if (!mSteps.Step(*this, &dt)) {
        mPhase = 0.0f;
        mStageProgress = 0.0f;
        mStage = 1;
        return true;
    }
    TVec3& position = mSprite->mDrawSpec.mMatrix[2];
    mPhase += dt / mPeriod;
    mStageProgress += dt / mStageDurations[mStage - 1];
    if (mPhase >= 1.0f) {
        if (!mRepeat) {
            if (mRestoreX) position.x = mX0;
            if (mRestoreY) position.y = mY0;
            return false;
        }
        mPhase = 0.0f;
        // The count is compared before it is raised, so stage 1 covers cycles 0 to 30.
        if (mCycle == mCounts[mStage - 1]) {
            mStage = mStage < kStages ? mStage + 1 : kStages - 1;
            mStageProgress = 0.0f;
            mCycle = 0;
        } else {
            ++mCycle;
        }
    }
    float const strength = Strength();
    float const turn = TSpriteStepClock::kTwoPi * mPhase;
    position.x = mX0 + strength * mXAmplitude * std::sin(turn);
    position.y = mY0 + strength * mYAmplitude * std::sin(turn + 0.5235988f);
    return true;
}
