// Pulses a sprite's alpha between low and high along a sine, one cycle a period (seconds).
// It cycles while the repeat flag is set; once cleared, it ends at the end of the cycle with
// the alpha the sprite had when the task was made.
#pragma once

#include <boost/shared_ptr.hpp>

#include "spritetasks/spritestepclock.h"
#include "tasks/idtask.h"

class TSprite;

class TSpriteAlphaOscillation : public TIDTask {
public:
    TSpriteAlphaOscillation(boost::shared_ptr<TSprite> sprite, float period, float low, float high);
    ~TSpriteAlphaOscillation() override;
    bool Animate() override;

private:
    boost::shared_ptr<TSprite> mSprite;
    TSpriteStepClock mSteps;
    float mPhase = 0.0f;
    float mPeriod;
    float mLow;
    float mHigh;
    float mStartAlpha;
};
