// Moves a sprite back and forth for ever between its translation and a point, eased at both
// ends: there in half the period (seconds), back in the other half.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/math/vec2.h"
#include "spritetasks/spritestepclock.h"
#include "tasks/idtask.h"

class TSprite;

class TSpriteTwoPointOscillation : public TIDTask {
public:
    TSpriteTwoPointOscillation(boost::shared_ptr<TSprite> sprite, TVec2 point, float period);
    ~TSpriteTwoPointOscillation() override;
    bool Animate() override;
    // The eased point, as TSpriteMove::moveCubic.
    static TVec2 moveCubic(TVec2 const& from, TVec2 const& to, float duration, float elapsed);

private:
    boost::shared_ptr<TSprite> mSprite;
    TSpriteStepClock mSteps;
    TVec2 mStart;
    TVec2 mPoint;
    float mPeriod;
    float mTime = 0.0f;
};
