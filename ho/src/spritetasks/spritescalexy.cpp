/*
 * The constructor reads both scales from the matrix and fixes each axis's direction, then Animate
 * advances the unfinished axes independently.
 */
#include "spritetasks/spritescalexy.h"

#include <cmath>
#include <utility>

#include "core/sprite/sprite.h"
#include "spritetasks/spriteapproach.h"

// The rising and done flags compare against mXScale and mYScale, so those must stay declared
// first. The speeds lose their sign, as the direction comes from the comparison.
TSpriteScaleXY::TSpriteScaleXY(boost::shared_ptr<TSprite> sprite, float xTarget, float yTarget, float xSpeed,
                               float ySpeed)
    : mSprite(std::move(sprite)),
      mXScale(mSprite->mDrawSpec.mMatrix[0].x),
      mYScale(mSprite->mDrawSpec.mMatrix[1].y),
      mXTarget(xTarget),
      mYTarget(yTarget),
      mXSpeed(std::fabs(xSpeed)),
      mYSpeed(std::fabs(ySpeed)),
      mXRising(xTarget > mXScale),
      mYRising(yTarget > mYScale),
      mXDone(mXScale == xTarget),
      mYDone(mYScale == yTarget) {}

TSpriteScaleXY::~TSpriteScaleXY() {
    NotifyPapa();
}

bool TSpriteScaleXY::Animate() {
    float dt;
    if (!mSteps.Step(*this, &dt)) return true;
    TMat3& matrix = mSprite->mDrawSpec.mMatrix;
    if (!mXDone) {
        if (TSpriteApproach::Step(&mXScale, mXTarget, mXSpeed, mXRising, dt)) {
            // Removes the overshoot: 1.95 plus 0.1 toward 2 ends at 2.
            mXScale = mXTarget;
            mXDone = true;
        }
        // Once its axis is done, this entry is no longer written.
        matrix[0].x = mXScale;
    }
    if (!mYDone) {
        if (TSpriteApproach::Step(&mYScale, mYTarget, mYSpeed, mYRising, dt)) {
            mYScale = mYTarget;
            mYDone = true;
        }
        matrix[1].y = mYScale;
    }
    return !(mXDone && mYDone);
}
