// Tints a sprite's colour from what it is toward (red, green, blue) over a duration in
// seconds, with the colour's alpha at 1; it ends with the target colour.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/math/color.h"
#include "spritetasks/spritestepclock.h"
#include "tasks/idtask.h"

class TSprite;

class TSpriteTint : public TIDTask {
public:
    TSpriteTint(boost::shared_ptr<TSprite> sprite, float red, float green, float blue, float duration);
    ~TSpriteTint() override;
    bool Animate() override;

private:
    boost::shared_ptr<TSprite> mSprite;
    TSpriteStepClock mSteps;
    TColor mStart;
    TColor mTarget;
    float mDuration;
    float mProgress = 0.0f;
    TColor mDelta;
    uint32_t mStartTime = 0;
};
