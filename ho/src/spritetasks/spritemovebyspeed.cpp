/*
 * The constructor splits the speed into a velocity per axis, and Animate lets StepAxis use up the
 * remaining distance of each. Steps are added to the sprite's current position, and the exact
 * target is written at the end.
 */
#include "spritetasks/spritemovebyspeed.h"

#include <cmath>
#include <utility>

#include "core/sprite/sprite.h"

TSpriteMoveBySpeed::TSpriteMoveBySpeed(boost::shared_ptr<TSprite> sprite, TVec2 target, float speed)
    : mSprite(std::move(sprite)), mStart(mSprite->mDrawSpec.mMatrix[2]), mTarget(target), mSpeed(speed) {
    TVec2 const d = mTarget - mStart;
    float const length = d.Length();
    // Avoids dividing by a zero length; the task then ends on its first timed step.
    if (length == 0.0f) {
        mDone = true;
        return;
    }
    // For a way of (30, 40) and speed 100, the length is 50 and the velocity (60, 80).
    mVelocity = d * (mSpeed / length);
    mXDone = mVelocity.x == 0.0f;
    mYDone = mVelocity.y == 0.0f;
    mRemaining = d;
}

TSpriteMoveBySpeed::~TSpriteMoveBySpeed() {
    NotifyPapa();
}

bool TSpriteMoveBySpeed::Animate() {
    float dt;
    if (!mSteps.Step(*this, &dt)) return true;
    TVec3& position = mSprite->mDrawSpec.mMatrix[2];
    if (!mDone) {
        StepAxis(&mRemaining.x, &position.x, mVelocity.x * dt, mTarget.x, &mXDone);
        StepAxis(&mRemaining.y, &position.y, mVelocity.y * dt, mTarget.y, &mYDone);
        mDone = mXDone && mYDone;
    }
    if (!mDone) return true;
    position = TVec3(mTarget.x, mTarget.y, 1.0f);
    return false;
}

void TSpriteMoveBySpeed::StepAxis(float* remaining, float* position, float step, float target, bool* done) {
    if (*done) return;
    // Comparing magnitudes serves both directions; with 5 left and a step of 8, the axis lands on
    // the target.
    if (std::fabs(*remaining) > std::fabs(step)) {
        *remaining -= step;
        *position += step;
    } else {
        *remaining = 0.0f;
        *position = target;
        *done = true;
    }
}
