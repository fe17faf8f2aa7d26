// Turns a sprite's matrix by an angle (radians) over a duration in seconds, adding to the
// rotation it has.
#pragma once

#include <boost/shared_ptr.hpp>

#include "spritetasks/spritestepclock.h"
#include "tasks/idtask.h"

class TSprite;

class TSpriteRotate : public TIDTask {
public:
    TSpriteRotate(boost::shared_ptr<TSprite> sprite, float angle, float duration);
    ~TSpriteRotate() override;
    bool Animate() override;

private:
    boost::shared_ptr<TSprite> mSprite;
    TSpriteStepClock mSteps;
    float mAngle;
    float mDuration;
    float mProgress = 0.0f;
};
