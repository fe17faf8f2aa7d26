// Scales a sprite's x and y (matrix entries (0,0) and (1,1), nothing else) toward their
// targets at their own speeds per second; each axis stops at its target, and the task ends
// when both have.
#pragma once

#include <boost/shared_ptr.hpp>

#include "spritetasks/spritestepclock.h"
#include "tasks/idtask.h"

class TSprite;

class TSpriteScaleXY : public TIDTask {
public:
    TSpriteScaleXY(boost::shared_ptr<TSprite> sprite, float xTarget, float yTarget, float xSpeed,
                   float ySpeed);
    ~TSpriteScaleXY() override;
    bool Animate() override;

private:
    boost::shared_ptr<TSprite> mSprite;
    TSpriteStepClock mSteps;
    float mXScale;
    float mYScale;
    float mXTarget;
    float mYTarget;
    float mXSpeed;
    float mYSpeed;
    bool mXRising;
    bool mYRising;
    bool mXDone;
    bool mYDone;
};
