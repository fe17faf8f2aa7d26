// Moves a sprite's translation at constant x and y speeds (units per second) for a duration
// in seconds; the last step moves only for the time left.
#pragma once

#include <boost/shared_ptr.hpp>

#include "spritetasks/spritestepclock.h"
#include "tasks/idtask.h"

class TSprite;

class TSpriteSpeed : public TIDTask {
public:
    TSpriteSpeed(boost::shared_ptr<TSprite> sprite, float duration, float xSpeed, float ySpeed);
    ~TSpriteSpeed() override;
    bool Animate() override;

private:
    boost::shared_ptr<TSprite> mSprite;
    TSpriteStepClock mSteps;
    float mElapsed = 0.0f;
    float mDuration;
    float mXSpeed;
    float mYSpeed;
};
