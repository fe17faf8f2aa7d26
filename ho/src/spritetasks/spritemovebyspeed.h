// Moves a sprite's translation straight to a target at a speed in units per second; each
// axis stops at the target on its own, and the task ends when both have.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/math/vec2.h"
#include "spritetasks/spritestepclock.h"
#include "tasks/idtask.h"

class TSprite;

class TSpriteMoveBySpeed : public TIDTask {
public:
    TSpriteMoveBySpeed(boost::shared_ptr<TSprite> sprite, TVec2 target, float speed);
    ~TSpriteMoveBySpeed() override;
    bool Animate() override;

private:
    static void StepAxis(float* remaining, float* position, float step, float target, bool* done);

    boost::shared_ptr<TSprite> mSprite;
    TSpriteStepClock mSteps;
    TVec2 mStart;
    TVec2 mTarget;
    float mSpeed;
    TVec2 mVelocity;
    TVec2 mRemaining;
    bool mDone = false;
    bool mXDone = false;
    bool mYDone = false;
};
