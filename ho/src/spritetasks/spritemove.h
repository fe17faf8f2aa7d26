// Moves a sprite's translation to a target over a duration in seconds: eased (smoothstep)
// when the interpolation is "cubic", else linear.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "core/math/vec2.h"
#include "spritetasks/spritestepclock.h"
#include "tasks/idtask.h"

class TSprite;

class TSpriteMove : public TIDTask {
public:
    TSpriteMove(boost::shared_ptr<TSprite> sprite, TVec2 target, float duration, str interpolation);
    ~TSpriteMove() override;
    bool Animate() override;
    // The point at elapsed of duration on the way from one point to another: straight, or
    // eased in and out (smoothstep); elapsed outside the duration stays at the ends.
    static TVec2 moveLinear(TVec2 const& from, TVec2 const& to, float duration, float elapsed);
    static TVec2 moveCubic(TVec2 const& from, TVec2 const& to, float duration, float elapsed);

private:
    boost::shared_ptr<TSprite> mSprite;
    TSpriteStepClock mSteps;
    TVec2 mStart;
    TVec2 mTarget;
    float mDuration;
    float mElapsed = 0.0f;
    str mInterpolation;
    // Read once: comparing texts each step would allocate.
    bool mCubic;
};
