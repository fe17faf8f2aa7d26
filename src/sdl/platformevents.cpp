// TPlatformData: the event pump and the clock.
#include <SDL2/SDL.h>

#include <chrono>

#include "core/base/debug.h"
#include "core/script/script.h"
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

namespace {
TPlatformData* gStopCheckData = nullptr;

bool PlatformStopRequested() {
    return gStopCheckData && gStopCheckData->StopPending();
}
}  // namespace

void TPlatformData::InstallScriptStopCheck() {
    gStopCheckData = this;
    TScript::SetStopCheck(&PlatformStopRequested);
}

void TPlatformData::RemoveScriptStopCheck() {
    if (gStopCheckData != this) return;
    gStopCheckData = nullptr;
    TScript::SetStopCheck(nullptr);
}

bool TPlatformData::StopPending() {
    if (mQuitRequested || mCloseRequested) return true;
    // The video system starts SDL's event queue too, before the pump first waits.
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return false;
    // A script that runs this long keeps the pump from looking: look here, a few times a
    // second at most. SIGTERM and SIGINT reach SDL's queue as a quit when it pumps.
    uint32_t const now = SDL_GetTicks();
    if (mLastStopLook != 0 && now - mLastStopLook < kStopLookMs) return false;
    mLastStopLook = now ? now : 1;
    SDL_PumpEvents();
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) return true;
    SDL_Event events[32];
    int const n = SDL_PeepEvents(events, 32, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    for (int i = 0; i < n; ++i) {
        if (events[i].window.event == SDL_WINDOWEVENT_CLOSE) return true;
    }
    return false;
}
