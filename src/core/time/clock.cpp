/*
 * Measures running time as the platform timer less the start time and the sum of all pauses.
 */
#include "core/time/clock.h"

#include "core/platform/platform.h"

// All arithmetic is unsigned 32-bit so elapsed time stays right across a timer wrap.

void TClock::Start() {
    if (!mPaused) return;
    mPaused = false;
    uint32_t now = TPlatform::Timer();
    if (!mStarted) {
        mStarted = true;
        mStartTime = now;
        mFrozenTime = 0;
        mPausedTotal = 0;
        return;
    }
    // Adds the pause just ended: started at 100, frozen at 500, now 1000, so 900 - 500 = 400 is
    // added and GetTime resumes at 500.
    mPausedTotal += (now - mStartTime - mPausedTotal) - mFrozenTime;
}

bool TClock::Pause() {
    if (mPaused) return true;
    mFrozenTime = GetTime();
    mPaused = true;
    return false;
}

void TClock::Reset() {
    mStartTime = TPlatform::Timer();
    mFrozenTime = 0;
    mPausedTotal = 0;
    mPaused = true;
}

uint32_t TClock::GetTime() const {
    if (mPaused) return mFrozenTime;
    return TPlatform::Timer() - mStartTime - mPausedTotal;
}
