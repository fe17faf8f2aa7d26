/*
 * Animate turns elapsed time into a phase counted in cycles and writes the alpha for that phase,
 * over whatever alpha the sprite holds.
 */
#include "spritetasks/spritealphaoscillation.h"

#include <cmath>
#include <utility>

#include "core/sprite/sprite.h"

TSpriteAlphaOscillation::TSpriteAlphaOscillation(boost::shared_ptr<TSprite> sprite, float period, float low,
                                                 float high)
    : mSprite(std::move(sprite)),
      mPeriod(period),
      mLow(low),
      mHigh(high),
      mStartAlpha(mSprite->mDrawSpec.mAlpha) {}

TSpriteAlphaOscillation::~TSpriteAlphaOscillation() {
    NotifyPapa();
}

bool TSpriteAlphaOscillation::Animate() {
    float dt;
    if (!mSteps.Step(*this, &dt)) return true;
    mPhase += dt / mPeriod;
    if (mPhase >= 1.0f) {
        if (!mRepeat) {
            mSprite->mDrawSpec.mAlpha = mStartAlpha;
            return false;
        }
        // Dropping the overshoot starts each new cycle at the middle alpha.
        mPhase = 0.0f;
    }
    // With low 0.2 and high 0.8, phase 0 gives 0.5 and phase 0.25 gives 0.8.
    mSprite->mDrawSpec.mAlpha =
        mLow + (std::sin(TSpriteStepClock::kTwoPi * mPhase) + 1.0f) * 0.5f * (mHigh - mLow);
    return true;
}
