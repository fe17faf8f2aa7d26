// Ends a number of milliseconds after its first step. The end is seen on the step after the
// one on which the time was reached, so a wait of 0 lives two steps.
#pragma once

#include <cstdint>

#include "tasks/idtask.h"

class TWaitTask : public TIDTask {
public:
    explicit TWaitTask(unsigned int ms);
    ~TWaitTask() override;
    bool Animate() override;

private:
    uint32_t mLastTime = 0;
    uint32_t mDuration;
    uint32_t mStartTime = 0;
    bool mStarted = false;
};
