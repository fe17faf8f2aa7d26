/*
 * Counts down the seconds of ducking and passes a changed level to the sound system as its duck
 * factor. The constructor hands the task to the platform; later ticks subtract the clock time
 * passed, and once none remains the system's pointer is cleared and the level goes back to 1.
 */
#include "soundsystem/musicdowntask.h"

#include "base/gametime.h"
#include "core/platform/platform.h"
#include "soundsystem/soundsystem.h"

TMusicDownTask::TMusicDownTask(TSoundSystem* system) : mSystem(system) {
    SetDelay(kGameTickMs, true, true, false);
    if (TPlatform* platform = TPlatform::GetInstance()) platform->AdoptTask(this);
}

TMusicDownTask::~TMusicDownTask() {
    // Destroyed by its list without ending by itself (the platform going): the system must not
    // keep a pointer to it.
    if (mSystem && mSystem->mMusicDownTask == this) mSystem->mMusicDownTask = nullptr;
}

void TMusicDownTask::RefreshVolume() {
    if (!(mRemaining > 0.0f)) mLevel = 1.0f;
    if (mLevel == mAppliedLevel || !mSystem) return;
    mSystem->mMusicDuckFactor = mLevel;
    mSystem->RestoreMusicVolume();
    mAppliedLevel = mLevel;
}

bool TMusicDownTask::Animate() {
    if (!mSystem) return false;
    uint32_t const now = GetTime();
    // The first tick only sets the clock, so time spent before it is not taken from mRemaining.
    if (!mStarted) {
        mStartTime = mLastTime = now;
        mStarted = true;
        return true;
    }
    float const dt = static_cast<float>(now - mLastTime) / 1000.0f;
    mLastTime = now;
    mRemaining -= dt;
    if (mRemaining > 0.0f) return true;
    mSystem->mMusicDownTask = nullptr;
    RefreshVolume();
    return false;
}
