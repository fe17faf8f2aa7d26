// Moves one sprite along a straight path in a given time and, when looping, starts over at
// the path's start. The sprite itself is not held: it lives on in the scene tree, which
// outlives the menu's tasks.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/math/vec2.h"
#include "mainmenu/mm_task_base.h"

class TSprite;

class TMM_Task : public TMM_Task_base {
public:
    TMM_Task(boost::shared_ptr<TSprite> const& sprite, float duration, TVec2 from, TVec2 to);

    // A frame that ends past the path's end drops the overshoot: a looping task starts over
    // at 0, a one-shot one stays at the end and answers false.
    bool Process(float const* dt) override;

    float mDuration;
    bool mLooping = true;
    float* mTargetX;
    float* mTargetY;
    TVec2 mStart;
    TVec2 mDelta;
};
