// A pausable millisecond clock over the platform timer. Pausing a clock freezes
// everything that reads its time (covered modal windows, the paused game).
#pragma once

#include <cstdint>

class TClock {
public:
    TClock() = default;
    virtual ~TClock() = default;

    void Start();
    // Returns true (and changes nothing) when the clock was already paused.
    bool Pause();
    void Reset();
    uint32_t GetTime() const;
    bool IsPaused() const { return mPaused; }

private:
    bool mPaused = true;
    bool mStarted = false;
    uint32_t mStartTime = 0;
    uint32_t mFrozenTime = 0;
    uint32_t mPausedTotal = 0;
};
