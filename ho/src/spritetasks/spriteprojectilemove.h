// Throws a sprite on a ballistic arc (gravity 980 units per second squared, downward) from
// its translation to a target in a duration of seconds, optionally spinning it; the spin
// replaces the matrix's rotation rows with a pure rotation.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/math/vec2.h"
#include "spritetasks/spritestepclock.h"
#include "tasks/idtask.h"

class TSprite;

class TSpriteProjectileMove : public TIDTask {
public:
    TSpriteProjectileMove(boost::shared_ptr<TSprite> sprite, TVec2 target, float duration, bool spin);
    ~TSpriteProjectileMove() override;
    bool Animate() override;

private:
    boost::shared_ptr<TSprite> mSprite;
    TSpriteStepClock mSteps;
    TVec2 mStart;
    TVec2 mTarget;
    float mDuration;
    float mElapsed = 0.0f;
    float mGravity = 980.0f;
    float mVx;
    float mVy;
    bool mSpin;
    float mAngle = 0.0f;
    float mAngularSpeed = -9.42f;
};
