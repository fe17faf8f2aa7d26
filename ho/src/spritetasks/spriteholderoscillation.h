// Swings a sprite's rotation for ever along a sine of an amplitude (radians), one cycle a
// period (seconds); the matrix becomes a pure rotation, keeping its translation.
#pragma once

#include <boost/shared_ptr.hpp>

#include "spritetasks/spritestepclock.h"
#include "tasks/idtask.h"

class TSprite;

class TSpriteHolderOscillation : public TIDTask {
public:
    TSpriteHolderOscillation(boost::shared_ptr<TSprite> sprite, float period, float amplitude);
    ~TSpriteHolderOscillation() override;
    bool Animate() override;
    // Starts the swing at a fraction of its period; called right after construction.
    void SetProg(float fraction);

private:
    boost::shared_ptr<TSprite> mSprite;
    TSpriteStepClock mSteps;
    float mTime = 0.0f;
    float mProgress = 0.0f;
    float mPeriod;
    float mAmplitude;
    bool mReset = true;
};
