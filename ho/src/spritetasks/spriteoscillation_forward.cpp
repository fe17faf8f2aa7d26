/*
 * Animate advances a phase counted in cycles and places the sprite at its recorded start plus a
 * sine offset. Working from the start, not the current position, keeps the swing from drifting.
 */
#include "spritetasks/spriteoscillation_forward.h"

#include <cmath>
#include <utility>

#include "core/sprite/sprite.h"

TSpriteOscillation_forward::TSpriteOscillation_forward(boost::shared_ptr<TSprite> sprite, float period,
                                                       bool moveX, bool moveY, float xAmplitude,
                                                       float yAmplitude)
    : mSprite(std::move(sprite)),
      mPeriod(period),
      mX0(mSprite->mDrawSpec.mMatrix[2].x),
      mY0(mSprite->mDrawSpec.mMatrix[2].y),
      mMoveX(moveX),
      mMoveY(moveY),
      mXAmplitude(xAmplitude),
      mYAmplitude(yAmplitude) {}

TSpriteOscillation_forward::~TSpriteOscillation_forward() {
    NotifyPapa();
}

bool TSpriteOscillation_forward::Animate() {
    float dt;
    if (!mSteps.Step(*this, &dt)) return true;
    TVec3& position = mSprite->mDrawSpec.mMatrix[2];
    mPhase += dt / mPeriod;
    if (mPhase >= 1.0f) {
        if (!mRepeat) {
            // An axis that is not swung is left untouched, so something else can move it
            // meanwhile.
            if (mMoveX) position.x = mX0;
            if (mMoveY) position.y = mY0;
            return false;
        }
        // The new cycle begins at the centre, without the overshoot.
        mPhase = 0.0f;
    }
    float const wave = std::sin(TSpriteStepClock::kTwoPi * mPhase);
    // With mX0 100 and amplitude 10, phase 0.25 gives 110 and phase 0.75 gives 90.
    if (mMoveX) position.x = mX0 + mXAmplitude * wave;
    if (mMoveY) position.y = mY0 + mYAmplitude * wave;
    return true;
}
