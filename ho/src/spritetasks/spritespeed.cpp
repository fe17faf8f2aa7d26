/*
 * Animate adds each step's movement to the sprite's current position, so it combines with other
 * changes to the translation.
 */
#include "spritetasks/spritespeed.h"

#include <cmath>
#include <utility>

#include "core/sprite/sprite.h"

TSpriteSpeed::TSpriteSpeed(boost::shared_ptr<TSprite> sprite, float duration, float xSpeed, float ySpeed)
    : mSprite(std::move(sprite)), mDuration(duration), mXSpeed(xSpeed), mYSpeed(ySpeed) {}

TSpriteSpeed::~TSpriteSpeed() {
    NotifyPapa();
}

bool TSpriteSpeed::Animate() {
    float dt;
    if (!mSteps.Step(*this, &dt)) return true;
    mElapsed += dt;
    bool last = false;
    if (mElapsed >= mDuration) {
        // With duration 1, a step of 0.1 from 0.95 is cut to 0.05.
        dt -= mElapsed - mDuration;
        last = true;
    }
    TVec3& position = mSprite->mDrawSpec.mMatrix[2];
    if (mXSpeed != 0.0f) position.x += mXSpeed * dt;
    if (mYSpeed != 0.0f) position.y += mYSpeed * dt;
    return !last;
}
