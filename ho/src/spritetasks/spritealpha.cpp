/*
 * Moves a sprite's alpha in timed steps worked out by TSpriteApproach, in a direction fixed at
 * construction.
 */
#include "spritetasks/spritealpha.h"

#include <cmath>
#include <utility>

#include "core/sprite/sprite.h"
#include "spritetasks/spriteapproach.h"

// The starting alpha is read through mSprite, because the sprite argument has been moved from by
// then; it must not be null.
TSpriteAlpha::TSpriteAlpha(boost::shared_ptr<TSprite> sprite, float target, float speed)
    : mSprite(std::move(sprite)),
      mTarget(target),
      mSpeed(std::fabs(speed)),
      mRising(target > mSprite->mDrawSpec.mAlpha) {}

TSpriteAlpha::~TSpriteAlpha() {
    NotifyPapa();
}

bool TSpriteAlpha::Animate() {
    float dt;
    if (!mSteps.Step(*this, &dt)) return true;
    float& alpha = mSprite->mDrawSpec.mAlpha;
    return !TSpriteApproach::Step(&alpha, mTarget, mSpeed, mRising, dt);
}
