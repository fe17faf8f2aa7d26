/*
 * Blends a sprite's colour linearly from the one it had at construction to the target, with
 * progress read from the clock time since the step on which Step returned false, not summed from
 * dt.
 */
#include "spritetasks/spritetint.h"

#include <cmath>
#include <utility>

#include "core/sprite/sprite.h"

TSpriteTint::TSpriteTint(boost::shared_ptr<TSprite> sprite, float red, float green, float blue,
                         float duration)
    : mSprite(std::move(sprite)),
      mStart(mSprite->mDrawSpec.mColor),
      mTarget(red, green, blue, 1.0f),
      mDuration(duration),
      mDelta(red - mStart.r, green - mStart.g, blue - mStart.b, 0.0f) {}

TSpriteTint::~TSpriteTint() {
    NotifyPapa();
}

bool TSpriteTint::Animate() {
    float dt;
    if (!mSteps.Step(*this, &dt)) {
        mStartTime = mSteps.GetNow();
        return true;
    }
    mProgress = static_cast<float>(mSteps.GetNow() - mStartTime) / 1000.0f / mDuration;
    TColor& colour = mSprite->mDrawSpec.mColor;
    // Zero duration needs its own test: 0 / 0 is NaN, which fails the >= comparison.
    if (mDuration == 0.0f || mProgress >= 1.0f) {
        colour = mTarget;
        return false;
    }
    colour = TColor(mStart.r + mProgress * mDelta.r, mStart.g + mProgress * mDelta.g,
                    mStart.b + mProgress * mDelta.b, 1.0f);
    return true;
}
