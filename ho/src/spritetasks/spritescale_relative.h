// Scales a sprite from its current x scale (matrix entry (0,0)) to a target over a duration
// in seconds, rewriting its draw spec on every step (see TSpriteScaleRewrite).
#pragma once

#include <boost/shared_ptr.hpp>

#include "spritetasks/spritestepclock.h"
#include "tasks/idtask.h"

class TSprite;

class TSpriteScale_relative : public TIDTask {
public:
    TSpriteScale_relative(boost::shared_ptr<TSprite> sprite, float target, float duration);
    ~TSpriteScale_relative() override;
    bool Animate() override;

private:
    boost::shared_ptr<TSprite> mSprite;
    TSpriteStepClock mSteps;
    float mProgress = 0.0f;
    float mDuration;
    float mStart;
    float mDelta;
};
