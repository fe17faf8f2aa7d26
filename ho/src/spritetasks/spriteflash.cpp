/*
 * Animate runs a timer through half-cycles that alternate between falling and rising, and ends
 * when none are left.
 */
#include "spritetasks/spriteflash.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/sprite/sprite.h"

TSpriteFlash::TSpriteFlash(boost::shared_ptr<TSprite> sprite, unsigned int count, float halfPeriod)
    : mSprite(std::move(sprite)), mHalfCyclesLeft(2 * count), mHalfPeriod(halfPeriod) {}

TSpriteFlash::~TSpriteFlash() {
    NotifyPapa();
}

bool TSpriteFlash::Animate() {
    float dt;
    if (!mSteps.Step(*this, &dt)) return true;
    mTime += dt;
    if (mTime >= mHalfPeriod) {
        // Carrying the surplus over keeps later half-cycles on time.
        mTime -= mHalfPeriod;
        mRising = !mRising;
        // The guard stops a count of 0 from wrapping.
        if (mHalfCyclesLeft > 0) --mHalfCyclesLeft;
    } else {
        // A quarter through, v is 0.75 falling, 0.25 rising.
        float v = std::fabs((mRising ? 0.0f : 1.0f) - mTime / mHalfPeriod);
        v = std::min(1.0f, std::max(0.0f, v));
        mSprite->mDrawSpec.mColor = TColor(v, v, v, 1.0f);
    }
    return mHalfCyclesLeft != 0;
}
