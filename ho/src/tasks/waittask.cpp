#include "tasks/waittask.h"

TWaitTask::TWaitTask(unsigned int ms) : mDuration(ms) {}

TWaitTask::~TWaitTask() {
    NotifyPapa();
}

bool TWaitTask::Animate() {
    uint32_t const now = GetTaskTime();
    if (!mStarted) {
        mStartTime = now;
        mLastTime = now;
        mStarted = true;
        return true;
    }
    // The time of the previous step decides: the step that reaches the duration still runs.
    if (mLastTime - mStartTime >= mDuration) return false;
    mLastTime = now;
    return true;
}
