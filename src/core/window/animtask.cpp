#include "core/window/animtask.h"

#include "core/platform/platform.h"
#include "core/time/clock.h"

namespace {
// Times wrap at 2^32 ms; differences taken as signed numbers stay right across the wrap.
int32_t Since(uint32_t now, uint32_t then) {
    return static_cast<int32_t>(now - then);
}
}  // namespace

TAnimTask::TAnimTask(TClock* clock) : mClock(clock) {
    mDueTime = GetTime();
}

uint32_t TAnimTask::GetTime() const {
    return mClock ? mClock->GetTime() : TPlatform::Timer();
}

void TAnimTask::Pause() {
    mDueTime = kPaused;
    mFramePass = false;
}

bool TAnimTask::Ready(ETaskContext context) {
    if (context == kDrawPass) return mFramePass;
    if (IsPaused()) return false;
    return Since(GetTime(), mDueTime) >= 0;
}

unsigned int TAnimTask::TimeUntilDue() const {
    if (IsPaused() || (mClock && mClock->IsPaused())) return kNotDue;
    int32_t const early = Since(mDueTime, GetTime());
    return early > 0 ? static_cast<unsigned int>(early) : 0u;
}

int TAnimTask::SetDelay(unsigned int delay, bool periodic, bool fromNow, bool catchUp) {
    mFromNow = fromNow;
    mCatchUp = catchUp;
    mPeriod = periodic ? delay : 0;
    if (!fromNow && !IsPaused()) {
        mDueTime += delay;
    } else {
        mDueTime = GetTime() + delay;
    }
    return static_cast<int>(mPeriod);
}

int TAnimTask::GetTimeUntilReady() const {
    if (IsPaused()) return -1;
    return Since(GetTime(), mDueTime);
}

void TAnimTask::SetClock(TClock* clock) {
    if (IsPaused()) {
        mClock = clock;
        return;
    }
    uint32_t left = mDueTime - GetTime();
    mClock = clock;
    mDueTime = GetTime() + left;
}

bool TAnimTask::DoTask() {
    uint32_t now = GetTime();
    // A task that fell more than a second behind drops its backlog.
    if (Since(now, mDueTime) > 1000) mDueTime = now;
    // With catch-up, one run per missed period; a period of 0 (nothing to catch up) or a
    // task that paused itself stops the loop.
    for (;;) {
        mDueTime = (mFromNow ? now : mDueTime) + mPeriod;
        if (!Animate()) return false;
        if (!mCatchUp || mPeriod == 0 || IsPaused()) return true;
        if (Since(now, mDueTime) <= 0) return true;
    }
}
