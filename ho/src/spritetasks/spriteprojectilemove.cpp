/*
 * The constructor solves for the launch velocity, and Animate evaluates the arc from the total
 * elapsed time, so step lengths do not change the path.
 */
#include "spritetasks/spriteprojectilemove.h"

#include <cmath>
#include <utility>

#include "core/sprite/sprite.h"

// mVy is chosen so that the arc meets the target at the duration: with equal heights and 2 seconds
// it is -980. It reads mGravity, which must stay declared before it.
TSpriteProjectileMove::TSpriteProjectileMove(boost::shared_ptr<TSprite> sprite, TVec2 target, float duration,
                                             bool spin)
    : mSprite(std::move(sprite)),
      mStart(mSprite->mDrawSpec.mMatrix[2]),
      mTarget(target),
      mDuration(duration),
      mVx((target.x - mStart.x) / duration),
      mVy((target.y - mStart.y) / duration - 0.5f * duration * mGravity),
      mSpin(spin) {}

TSpriteProjectileMove::~TSpriteProjectileMove() {
    NotifyPapa();
}

bool TSpriteProjectileMove::Animate() {
    float dt;
    if (!mSteps.Step(*this, &dt)) return true;
    mElapsed += dt;
    TMat3& matrix = mSprite->mDrawSpec.mMatrix;
    if (mSpin) {
        mAngle += mAngularSpeed * dt;
        // The angle is wrapped both ways: from 0, a step of 0.1 seconds gives -0.942, then 5.338.
        if (mAngle > 6.28f) mAngle -= 6.28f;
        if (mAngle < 0.0f) mAngle += 6.28f;
        TMat3 const rotation = TMat3::GetRotation(mAngle);
        matrix[0] = rotation[0];
        matrix[1] = rotation[1];
    }
    if (mElapsed >= mDuration) {
        matrix[2] = TVec3(mTarget.x, mTarget.y, 1.0f);
        return false;
    }
    matrix[2] = TVec3(mStart.x + mVx * mElapsed,
                      mStart.y + mVy * mElapsed + 0.5f * mGravity * mElapsed * mElapsed, 1.0f);
    return true;
}
