// The engine's timed task: due at a time on a clock, it calls Animate() when due and
// reschedules itself by its period; it ends when Animate() returns false.
#pragma once

#include <cstdint>

#include "core/task/task.h"

class TClock;

class TAnimTask : public TTask {
public:
    static constexpr uint32_t kPaused = 0xFFFFFFFFu;

    explicit TAnimTask(TClock* clock = nullptr);
    ~TAnimTask() override = default;

    bool Ready(ETaskContext context) override;
    // Not due while paused or while its clock stands still.
    unsigned int TimeUntilDue() const override;
    bool DoTask() override;
    // One step of the task: true keeps it, false ends it.
    virtual bool Animate() = 0;

    // The current time on the task's clock (the platform timer without one).
    uint32_t GetTime() const;
    void Pause();
    bool IsPaused() const { return mDueTime == kPaused; }
    // Schedules the task delay ms from its previous due time (from now when fromNow is set
    // or the task is paused); periodic makes delay the period. Returns the period.
    int SetDelay(unsigned int delay, bool periodic, bool fromNow, bool catchUp);
    // -1 while paused, else the current time minus the due time (negative until due).
    int GetTimeUntilReady() const;
    // Moves the task to another clock keeping the time left until it is due.
    void SetClock(TClock* clock);
    TClock* GetClock() const { return mClock; }

    uint32_t GetDueTime() const { return mDueTime; }
    uint32_t GetPeriod() const { return mPeriod; }

protected:
    bool mFramePass = false;  // ready in every frame pass

private:
    uint32_t mDueTime = 0;
    uint32_t mPeriod = 0;
    bool mFromNow = false;
    bool mCatchUp = false;
    TClock* mClock = nullptr;
};
