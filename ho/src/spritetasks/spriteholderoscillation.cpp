/*
 * Animate rebuilds the rotation from the time within the period on each timed step, so no rounding
 * error builds up in the matrix.
 */
#include "spritetasks/spriteholderoscillation.h"

#include <cmath>
#include <utility>

#include "core/sprite/sprite.h"

TSpriteHolderOscillation::TSpriteHolderOscillation(boost::shared_ptr<TSprite> sprite, float period,
                                                   float amplitude)
    : mSprite(std::move(sprite)), mPeriod(period), mAmplitude(amplitude) {}

TSpriteHolderOscillation::~TSpriteHolderOscillation() {
    NotifyPapa();
}

bool TSpriteHolderOscillation::Animate() {
    float dt;
    if (!mSteps.Step(*this, &dt)) {
        // A time set by SetProg must survive this first step, which is why SetProg clears mReset.
        if (mReset) mTime = 0.0f;
        mProgress = 0.0f;
        return true;
    }
    mTime += dt;
    if (mTime >= mPeriod) mTime = 0.0f;
    mProgress = mTime / mPeriod;
    TMat3& matrix = mSprite->mDrawSpec.mMatrix;
    // Taken as a copy, since the matrix is replaced before it is put back.
    TVec3 const translation = matrix[2];
    matrix = TMat3();
    matrix.Rotate(mAmplitude * std::sin(TSpriteStepClock::kTwoPi * mProgress));
    matrix[2] = translation;
    return true;
}

void TSpriteHolderOscillation::SetProg(float fraction) {
    mTime = fraction * mPeriod;
    mReset = false;
}
