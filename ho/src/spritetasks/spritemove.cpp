/*
 * The constructor records where the sprite stands, and each timed step computes the position
 * afresh from that start, the target and the elapsed time. Changes others make to the translation
 * meanwhile are therefore overwritten.
 */
#include "spritetasks/spritemove.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/sprite/sprite.h"

TSpriteMove::TSpriteMove(boost::shared_ptr<TSprite> sprite, TVec2 target, float duration, str interpolation)
    : mSprite(std::move(sprite)),
      mStart(mSprite->mDrawSpec.mMatrix[2]),
      mTarget(target),
      mDuration(duration),
      mInterpolation(std::move(interpolation)),
      mCubic(mInterpolation == str("cubic")) {}

TSpriteMove::~TSpriteMove() {
    NotifyPapa();
}

bool TSpriteMove::Animate() {
    float dt;
    if (!mSteps.Step(*this, &dt)) return true;
    mElapsed += dt;
    TVec2 position;
    // Testing for the end first lands exactly on the target and keeps a duration of 0 away from
    // the divisions below.
    bool const done = mElapsed >= mDuration;
    if (done) {
        position = mTarget;
    } else if (mCubic) {
        position = moveCubic(mStart, mTarget, mDuration, mElapsed);
    } else {
        position = moveLinear(mStart, mTarget, mDuration, mElapsed);
    }
    mSprite->mDrawSpec.mMatrix[2] = TVec3(position.x, position.y, 1.0f);
    return !done;
}

TVec2 TSpriteMove::moveLinear(TVec2 const& from, TVec2 const& to, float duration, float elapsed) {
    float s = elapsed / duration;
    s = std::min(1.0f, std::max(0.0f, s));
    return from * (1.0f - s) + to * s;
}

TVec2 TSpriteMove::moveCubic(TVec2 const& from, TVec2 const& to, float duration, float elapsed) {
    float const s = elapsed / duration;
    // A quarter of the way in time gives w = 0.0625 x 2.5 = 0.15625, a slow start.
    float w = s * s * (3.0f - 2.0f * s);
    // The polynomial does not level off outside 0 to 1: at s = 1.5 it is 0.
    if (s < 0.0f) w = 0.0f;
    if (s > 1.0f) w = 1.0f;
    return from * (1.0f - w) + to * w;
}
