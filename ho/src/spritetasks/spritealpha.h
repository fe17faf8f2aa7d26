// Fades a sprite's alpha toward a target at a speed in alpha per second; it ends on the step
// that reaches or passes the target, leaving the alpha where that step put it.
#pragma once

#include <boost/shared_ptr.hpp>

#include "spritetasks/spritestepclock.h"
#include "tasks/idtask.h"

class TSprite;

class TSpriteAlpha : public TIDTask {
public:
    TSpriteAlpha(boost::shared_ptr<TSprite> sprite, float target, float speed);
    ~TSpriteAlpha() override;
    bool Animate() override;

private:
    boost::shared_ptr<TSprite> mSprite;
    TSpriteStepClock mSteps;
    float mTarget;
    float mSpeed;
    bool mRising;
};
