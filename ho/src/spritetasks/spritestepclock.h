// The time keeping of a sprite task's steps on the task's clock: the first step only records
// the time; every later one gives the seconds since the step before, from the unsigned 32-bit
// difference of the two times (right across a wrap of the clock).
#pragma once

#include <cstdint>

#include "tasks/idtask.h"

class TSpriteStepClock {
public:
    static constexpr float kTwoPi = 6.2831853f;

    // False on the first step (the time is recorded, the task changes nothing); else true,
    // with the seconds since the previous step in *seconds.
    bool Step(TIDTask const& task, float* seconds) {
        mNow = task.GetTaskTime();
        if (!mStarted) {
            mStarted = true;
            mPrevious = mNow;
            *seconds = 0.0f;
            return false;
        }
        *seconds = static_cast<float>(mNow - mPrevious) / 1000.0f;
        mPrevious = mNow;
        return true;
    }
    bool IsStarted() const { return mStarted; }
    // The time of the current step.
    uint32_t GetNow() const { return mNow; }

private:
    bool mStarted = false;
    uint32_t mPrevious = 0;
    uint32_t mNow = 0;
};
