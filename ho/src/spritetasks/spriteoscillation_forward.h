// Swings a sprite's translation along a sine on the chosen axes, one cycle a period
// (seconds). It cycles while the repeat flag is set; once cleared, it ends at the end of the
// cycle with the swung axes back where they were.
#pragma once

#include <boost/shared_ptr.hpp>

#include "spritetasks/spritestepclock.h"
#include "tasks/idtask.h"

class TSprite;

class TSpriteOscillation_forward : public TIDTask {
public:
    TSpriteOscillation_forward(boost::shared_ptr<TSprite> sprite, float period, bool moveX, bool moveY,
                               float xAmplitude, float yAmplitude);
    ~TSpriteOscillation_forward() override;
    bool Animate() override;

private:
    boost::shared_ptr<TSprite> mSprite;
    TSpriteStepClock mSteps;
    float mPhase = 0.0f;
    float mPeriod;
    float mX0;
    float mY0;
    bool mMoveX;
    bool mMoveY;
    float mXAmplitude;
    float mYAmplitude;
};
