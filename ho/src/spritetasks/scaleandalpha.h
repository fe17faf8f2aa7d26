// Grows a sprite for 5 seconds of clock time: every step multiplies its matrix by 1 + 0.2 dt,
// compounding (about e times the size at short steps). The alpha is not touched.
#pragma once

#include <boost/shared_ptr.hpp>

#include "spritetasks/spritestepclock.h"
#include "tasks/idtask.h"

class TSprite;

class TScaleAndAlpha : public TIDTask {
public:
    explicit TScaleAndAlpha(boost::shared_ptr<TSprite> sprite);
    ~TScaleAndAlpha() override;
    bool Animate() override;

private:
    boost::shared_ptr<TSprite> mSprite;
    TSpriteStepClock mSteps;
    float mProgress = 1.0f;
};
