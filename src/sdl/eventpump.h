// The event pump behind TPlatform::GetEvent: quit and close requests first, then queued events
// newest first, then the keys and clicks the movie window passed on, then one wait of 1 ms for
// a platform event; idle turns run the platform task list and, in the background, sleep in
// growing steps. While a Flash movie plays a held key's repeats give no key events: only a key
// pressed while it shows skips it (a key held from before the movie window appeared reaches that
// window as a press, which THeldKeys tells apart).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/platform/event.h"
#include "sdl/eventtranslator.h"
#include "sdl/heldkeys.h"
#include "sdl/rawevent.h"
#include "sdl/sdleventreader.h"

class TPlatformData;

// Keyboard text modes, chosen at start-up from "utf8mode" and "OrvanelUnicode".
extern bool gbQZUnicode;
extern bool gbOrvanelUnicode;

class TEventPump {
public:
    enum EWaitResult { kGotEvent, kTimedOut, kFailed };
    // Waits up to timeoutMs for one platform event and appends its records.
    using TWaitFunction = std::function<EWaitResult(uint32_t timeoutMs, std::vector<TRawEvent>* out)>;
    using TSleepFunction = std::function<void(uint32_t ms)>;
    using TModifierFunction = std::function<int32_t()>;
    // Appends the records of the keys and clicks the movie window passed on.
    using TMovieInputFunction = std::function<void(std::vector<TRawEvent>* out)>;

    static constexpr uint32_t kWaitMs = 1;
    // The longest wait for a platform event in the foreground: sound notifications and work
    // nothing announces are looked at this often.
    static constexpr uint32_t kMaxIdleWaitMs = 50;
    static constexpr uint32_t kBackgroundStepMs = 10;
    static constexpr uint32_t kBackgroundMaxMs = 1000;

    // The pump waits on SDL, sleeps with the system and reads SDL's modifier state until
    // other functions are set.
    explicit TEventPump(TPlatformData* data);

    void SetWaitFunction(TWaitFunction wait) { mWait = std::move(wait); }
    void SetSleepFunction(TSleepFunction sleep) { mSleep = std::move(sleep); }
    void SetModifierFunction(TModifierFunction modifiers) { mModifiers = std::move(modifiers); }
    void SetMovieInputFunction(TMovieInputFunction input) { mMovieInput = std::move(input); }

    void GetEvent(TEvent* out);

    // How long the next wait for a platform event may last: in the foreground until the
    // first task or frame is due (kWaitMs to kMaxIdleWaitMs), in the background kWaitMs
    // (the back-off sleeps after it).
    uint32_t NextWaitMs() const;

    // Sets gbQZUnicode and gbOrvanelUnicode from the configuration.
    static void ReadKeyboardMode();

    uint32_t SleepTime() const { return mSleepTime; }
    bool QuitSent() const { return mQuitSent; }
    TEventTranslator& Translator() { return mTranslator; }

private:
    void Translate(std::vector<TRawEvent> const& records);
    // The movie window shows in place of the game's own window.
    bool MovieWindowOverGame() const;
    void Apply(uint32_t actions);
    void IdleTurn();
    TEvent Simple(int32_t type) const;

    TPlatformData* mData;
    TEventTranslator mTranslator;
    TSdlEventReader mReader;
    THeldKeys mHeldKeys;
    TWaitFunction mWait;
    TSleepFunction mSleep;
    TModifierFunction mModifiers;
    TMovieInputFunction mMovieInput;
    bool mQuitSent = false;
    uint32_t mSleepTime = 0;
    std::vector<TRawEvent> mRecords;
    std::vector<TEvent> mScratch;
    // Where each record's events end in mScratch.
    std::vector<size_t> mRecordEnds;
};
