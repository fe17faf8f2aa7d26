// Pulses a sprite's scale from 1 to a target and back at a speed per second, count times,
// rewriting its draw spec on every step (see TSpriteScaleRewrite); a step that reaches the
// target or 1 also keeps the blend mode and alpha, followed by the ordinary rewrite when the
// pulse goes on.
#pragma once

#include <boost/shared_ptr.hpp>

#include "spritetasks/spritescalexcounter.h"
#include "spritetasks/spritestepclock.h"
#include "tasks/idtask.h"

class TSprite;

class TSpriteScaleX : public TIDTask {
public:
    TSpriteScaleX(boost::shared_ptr<TSprite> sprite, float target, float speed, unsigned int count);
    ~TSpriteScaleX() override;
    bool Animate() override;

private:
    boost::shared_ptr<TSprite> mSprite;
    TSpriteStepClock mSteps;
    TSpriteScaleXCounter mPulse;
};
