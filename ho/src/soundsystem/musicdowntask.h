// Ducks the music while effects that ask for it play: holds a lower music level for a number
// of seconds, then puts the music back to full level at once. Runs in the platform's task list
// (so it goes on under any dialog); the sound system keeps a plain pointer to it while it runs.
#pragma once

#include <cstdint>

#include "core/window/animtask.h"

class TSoundSystem;

class TMusicDownTask : public TAnimTask {
public:
    // Adopted by the platform's task list.
    explicit TMusicDownTask(TSoundSystem* system);
    ~TMusicDownTask() override;

    // Gives the level to the sound system's music (full level once no time remains).
    void RefreshVolume();
    bool Animate() override;
    // The sound system is going: the task ends on its next tick without touching it.
    void Forget() { mSystem = nullptr; }

    float mLevel = 1.0f;      // the music level to hold, 0..1
    float mRemaining = 0.0f;  // seconds of ducking left
    float mAppliedLevel = 1.0f;

private:
    TSoundSystem* mSystem;
    uint32_t mStartTime = 0;
    uint32_t mLastTime = 0;
    bool mStarted = false;
};
