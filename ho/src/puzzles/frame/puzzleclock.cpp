#include "puzzles/frame/puzzleclock.h"

#include "core/platform/platform.h"
#include "core/window/window.h"
#include "core/window/windowanim.h"
#include "core/window/windowmanager.h"

void TPuzzleClock::Start() {
    mWindow->StartWindowAnimation(13, true, true, false);
    mLastTick = Now();
}

float TPuzzleClock::Tick() {
    TWindowManager::InvalidateCurrentScreen();
    uint32_t const now = Now();
    float const seconds = static_cast<float>(now - mLastTick) / 1000.0f;
    mLastTick = now;
    return seconds;
}

uint32_t TPuzzleClock::Now() const {
    TWindowAnim* anim = mWindow->GetWindowAnim();
    return anim ? anim->GetTime() : TPlatform::Timer();
}
