// Scales a sprite from 1 toward a target scale at a speed per second, rewriting its draw
// spec on every step (see TSpriteScaleRewrite); the step that reaches the target also keeps
// the blend mode and alpha, and ends.
#pragma once

#include <boost/shared_ptr.hpp>

#include "spritetasks/spritestepclock.h"
#include "tasks/idtask.h"

class TSprite;

class TSpriteScale : public TIDTask {
public:
    TSpriteScale(boost::shared_ptr<TSprite> sprite, float target, float speed);
    ~TSpriteScale() override;
    bool Animate() override;

private:
    static constexpr unsigned int kFinal = 1 | 2 | 4;  // placing, blend mode and alpha

    boost::shared_ptr<TSprite> mSprite;
    TSpriteStepClock mSteps;
    float mScale = 1.0f;
    float mTarget;
    float mSpeed;
    bool mRising;
};
