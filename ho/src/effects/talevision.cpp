/*
 * Maps progress to a position and an alpha for one sprite. Animate adds each step's share of the
 * duration; the last step is clamped to 1 and still placed before the task ends.
 */
#include "effects/talevision.h"

#include <cmath>
#include <utility>

#include "base/vecangle.h"
#include "core/sprite/sprite.h"

TTaleVision::TTaleVision(boost::shared_ptr<TSprite> sprite, float duration, float height)
    : mSprite(std::move(sprite)),
      mDuration(duration),
      mY0(mSprite->mDrawSpec.mMatrix[2].y),
      mHeight(height) {}

TTaleVision::~TTaleVision() {
    NotifyPapa();
}

bool TTaleVision::Animate() {
    float dt;
    if (!mSteps.Step(*this, &dt)) return true;
    // A duration of 0 finishes on the first real step.
    mProgress = mDuration > 0.0f ? mProgress + dt / mDuration : 1.0f;
    bool const last = mProgress >= 1.0f;
    if (last) mProgress = 1.0f;
    process();
    return !last;
}

void TTaleVision::process() {
    float const eased = Interp(&mProgress, -5);
    float const x = 1024.0f * (1.0f - eased);
    // Runs from 1 at the right edge through 0 to -1 at the left, so at x = 512 y is mY0 - mHeight.
    float const offset = x / 512.0f - 1.0f;
    float const y = mY0 + mHeight * (offset * offset - 1.0f);
    mSprite->mDrawSpec.mMatrix[2] = TVec3(x, y, 1.0f);
    mSprite->mDrawSpec.mAlpha = 1.0f - std::fabs(1.0f - 2.0f * eased);
}
