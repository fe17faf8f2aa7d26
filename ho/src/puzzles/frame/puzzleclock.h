// The time between a puzzle window's ticks. The window's animation runs every 13 ms; each tick
// redraws the screen and reads the seconds gone since the last one (or since the start) from
// the window's animation clock, or from the platform's timer while the window has none.
#pragma once

#include <cstdint>

class TWindow;

class TPuzzleClock {
public:
    explicit TPuzzleClock(TWindow* window) : mWindow(window) {}

    // Starts the window's animation, repeating from now, and counts from here.
    void Start();
    // The screen to be redrawn, and the seconds since the last tick.
    float Tick();
    // The clock's time in milliseconds.
    uint32_t Now() const;

private:
    TWindow* mWindow;
    uint32_t mLastTick = 0;
};
