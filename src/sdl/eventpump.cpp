#include "sdl/eventpump.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "core/base/debug.h"
#include "core/platform/platform.h"
#include "sdl/keymap.h"
#include "sdl/movieinput.h"
#include "sdl/moviewindowprocess.h"
#include "sdl/platformdata.h"
#include "sdl/sdleventreader.h"

bool gbQZUnicode = false;
bool gbOrvanelUnicode = false;

TEventPump::TEventPump(TPlatformData* data) : mData(data) {
    mSleep = [](uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    mModifiers = [] { return static_cast<int32_t>(ModifierBits(SDL_GetModState())); };
    mWait = [this](uint32_t timeoutMs, std::vector<TRawEvent>* out) {
        if (!mData->StartEvents()) return kFailed;
        SDL_Event event;
        // SDL reports a failed wait like a time-out.
        if (!SDL_WaitEventTimeout(&event, static_cast<int>(timeoutMs))) return kTimedOut;
        static TLetterbox const kNoWindow;
        TLetterbox const* box = mData->GetLetterbox();
        size_t const before = out->size();
        mReader.Read(event, box ? *box : kNoWindow, mData->GetWindowId(), out);
        // The game hid its own window for the movie, and the focus went to the movie window
        // standing in for it: its focus (passed on as the movie window's input) is the game's.
        if (MovieWindowOverGame()) TMovieInput::DropFocusRecords(out, before);
        return kGotEvent;
    };
    mMovieInput = [this](std::vector<TRawEvent>* out) {
        if (mData->mMovieWindow) mData->mMovieWindow->TakeInput(out);
    };
}

void TEventPump::ReadKeyboardMode() {
    bool orvanel = !TPlatform::GetConfig("OrvanelUnicode", str()).empty();
    bool qz = std::atoi(TPlatform::GetConfig(TPlatform::kUTF8Mode, str()).c_str()) != 0;
    gbOrvanelUnicode = false;
    gbQZUnicode = false;
    if (orvanel || qz) {
        gbOrvanelUnicode = orvanel;
        gbQZUnicode = qz;
    }
}

TEvent TEventPump::Simple(int32_t type) const {
    TEvent e;
    e.type = type;
    e.modifiers = mModifiers ? mModifiers() : 0;
    return e;
}

void TEventPump::GetEvent(TEvent* out) {
    if (mData->mQuitRequested && !mQuitSent) {
        mQuitSent = true;
        *out = Simple(TEvent::kQuit);
        return;
    }
    // The movie window's close is the game's close.
    if (mData->mMovieWindow && mData->mMovieWindow->TakeCloseRequest()) mData->mCloseRequested = true;
    if (mData->mCloseRequested) {
        mData->mCloseRequested = false;
        if (mData->mHooks.closeRequested) mData->mHooks.closeRequested();
        *out = Simple(TEvent::kCloseRequest);
        return;
    }
    std::vector<TEvent>& queue = mData->mEventQueue;
    if (!queue.empty()) {
        *out = queue.back();
        queue.pop_back();
        return;
    }

    // The movie window's keys and clicks come first, handled as those of the game's own window.
    mRecords.clear();
    if (mMovieInput) mMovieInput(&mRecords);
    EWaitResult result = kGotEvent;
    if (!mRecords.empty()) {
        mHeldKeys.FromMovieWindow(&mRecords);
    } else {
        result = mWait ? mWait(NextWaitMs(), &mRecords) : kFailed;
        if (result == kGotEvent) mHeldKeys.FromGameWindow(mRecords, MovieWindowOverGame());
    }
    if (result == kGotEvent) {
        Translate(mRecords);
        if (queue.empty()) {
            *out = Simple(TEvent::kIdle);
        } else {
            *out = queue.back();
            queue.pop_back();
        }
    } else if (result == kTimedOut) {
        IdleTurn();
        *out = Simple(TEvent::kIdle);
    } else {
        // A failed wait is an idle event, not the caller's previous event again.
        *out = Simple(TEvent::kIdle);
    }
    if (mData->mHooks.soundNotifications) mData->mHooks.soundNotifications();
}

uint32_t TEventPump::NextWaitMs() const {
    if (!mData->mForeground) return kWaitMs;
    unsigned int due = mData->mTaskList.TimeUntilDue();
    if (mData->mHooks.windowTimeUntilDue) due = std::min(due, mData->mHooks.windowTimeUntilDue());
    return std::clamp<uint32_t>(due, kWaitMs, kMaxIdleWaitMs);
}

void TEventPump::Translate(std::vector<TRawEvent> const& records) {
    TEventTranslator::TContext context;
    context.qzUnicode = gbQZUnicode;
    context.orvanelUnicode = gbOrvanelUnicode;
    context.flashPlaying = mData->mHooks.flashPlaying && mData->mHooks.flashPlaying();
    // One platform event may carry several records (a typed word, a wheel moved on both
    // axes), and the movie window's input several events (its focus lost and taken again, say).
    // Their actions take effect in their order. The queue is taken from its end, so the records'
    // events go in from the last record's to the first's, each record's as the translator laid
    // them out (its last event first): the game gets the records in their order, and each
    // record's events in the order the translator meant.
    std::vector<TEvent>& queue = mData->mEventQueue;
    mScratch.clear();
    mRecordEnds.clear();
    for (TRawEvent const& record : records) {
        // A movie is skipped by a key pressed while it shows, not by one held down.
        if (context.flashPlaying && record.kind == TRawEvent::kKeyRepeat) continue;
        context.fullscreen = mData->mFullscreen;
        Apply(mTranslator.Translate(record, context, &mScratch));
        mRecordEnds.push_back(mScratch.size());
    }
    for (size_t i = mRecordEnds.size(); i-- > 0;) {
        size_t const begin = i == 0 ? 0 : mRecordEnds[i - 1];
        queue.insert(queue.end(), mScratch.begin() + static_cast<std::ptrdiff_t>(begin),
                     mScratch.begin() + static_cast<std::ptrdiff_t>(mRecordEnds[i]));
    }
}

bool TEventPump::MovieWindowOverGame() const {
    return mData->mMovieWindow && mData->mMovieWindow->IsOverGame();
}

void TEventPump::Apply(uint32_t actions) {
    using T = TEventTranslator;
    TPlatformHooks const& hooks = mData->mHooks;
    if (actions & T::kSetForeground) mData->mForeground = true;
    if (actions & T::kSetBackground) mData->mForeground = false;
    if ((actions & T::kSoundActivate) && hooks.soundActivate) hooks.soundActivate(true);
    if ((actions & T::kSoundDeactivate) && hooks.soundActivate) hooks.soundActivate(false);
    if (actions & T::kToggleFullscreen) mData->SetFullscreen(!mData->mFullscreen);
    if ((actions & T::kToggleHud) && hooks.toggleHud) hooks.toggleHud();
    if (actions & T::kHideApplication) mData->HideApplication();
    if (actions & T::kSwapDisplayMode) mData->SwapDisplayMode();
    if (actions & T::kCloseRequested) mData->mCloseRequested = true;
    if ((actions & T::kInvalidateScreen) && hooks.invalidateScreen) hooks.invalidateScreen();
    if (actions & T::kHideSystemCursor) mData->HideSystemCursorOverContent();
    if (actions & T::kShowSystemCursor) mData->ShowSystemCursorOutsideContent();
    if (actions & T::kRebuildMouseTracker) mData->BuildMouseTracker();
}

void TEventPump::IdleTurn() {
    if (mData->mForeground) {
        mSleepTime = 0;
    } else {
        mSleepTime = std::min(mSleepTime + kBackgroundStepMs, kBackgroundMaxMs);
        if (mSleep) mSleep(mSleepTime);
    }
    // A focused full-screen window stays in front on its own: the desktop keeps it there.
    mData->mTaskList.DoAll(TTask::kIdlePass);
}
