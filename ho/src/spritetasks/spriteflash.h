// Flashes a sprite's colour between white and black: count times down and up again, each
// half-cycle lasting the half-period (seconds). The step that ends a half-cycle writes no
// colour; the colour keeps its last value at the end.
#pragma once

#include <boost/shared_ptr.hpp>

#include "spritetasks/spritestepclock.h"
#include "tasks/idtask.h"

class TSprite;

class TSpriteFlash : public TIDTask {
public:
    TSpriteFlash(boost::shared_ptr<TSprite> sprite, unsigned int count, float halfPeriod);
    ~TSpriteFlash() override;
    bool Animate() override;

private:
    boost::shared_ptr<TSprite> mSprite;
    TSpriteStepClock mSteps;
    unsigned int mHalfCyclesLeft;
    float mHalfPeriod;
    float mTime = 0.0f;
    bool mRising = false;
};
