/*
 * Starts a puzzle window's animation and turns its millisecond clock into the seconds between
 * ticks.
 */
#include "puzzles/frame/puzzleclock.h"

#include "base/gametime.h"
#include "core/window/window.h"
#include "core/window/windowanim.h"
#include "core/window/windowmanager.h"

void TPuzzleClock::Start() {
    mWindow->StartWindowAnimation(kGameTickMs, true, true, false);
    mLastTick = Now();
}

float TPuzzleClock::Tick() {
    TWindowManager::InvalidateCurrentScreen();
    uint32_t const now = Now();
    // The unsigned subtraction stays right across a wrap of the counter; 13 ms gives 0.013.
    float const seconds = static_cast<float>(now - mLastTick) / 1000.0f;
    mLastTick = now;
    return seconds;
}

uint32_t TPuzzleClock::Now() const {
    return WindowTime(mWindow);
}
