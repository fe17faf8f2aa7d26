// TPlatformData: the event pump and the clock.
#include <SDL2/SDL.h>

#include <chrono>

#include "core/base/debug.h"
#include "sdl/eventpump.h"
#include "sdl/platformdata.h"

int64_t TPlatformData::SteadyMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

uint32_t TPlatformData::Timer() const {
    return MillisecondsBetween(mTimerOrigin, mClock ? mClock() : SteadyMicroseconds());
}

TEventPump* TPlatformData::GetEventPump() {
    if (!mPump) {
        TEventPump::ReadKeyboardMode();
        mPump = std::make_unique<TEventPump>(this);
    }
    return mPump.get();
}

void TPlatformData::GetEvent(TEvent* out) {
    GetEventPump()->GetEvent(out);
}

bool TPlatformData::StartEvents() {
    if (mEventsStarted) return true;
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        WriteDbg("Cannot start the event queue: %s", SDL_GetError());
        return false;
    }
    mEventsStarted = true;
    return true;
}

void TPlatformData::StopEvents() {
    if (!mEventsStarted) return;
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    mEventsStarted = false;
}
