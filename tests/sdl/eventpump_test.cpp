/*
 * Runs the event pump of a TPlatformData over scripted waits and checks which events GetEvent
 * hands out, in what order and with what side effects. The fixture replaces the wait, sleep and
 * modifier functions, so no test really sleeps and the calls can be counted afterwards. Each Next
 * is one turn: a queued event is returned without waiting, then the movie window's input is taken,
 * and only then comes a wait, which brings records or ends idle. The last two tests cover the
 * millisecond timer alone.
 */
#include "sdl/eventpump.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "sdl/keymap.h"
#include "sdl/movieinput.h"
#include "sdl/platformdata.h"

namespace {

// Counts its runs through a borrowed int that must outlive the task. DoTask returns true, and the
// one adopted task then runs again on later idle turns.
class TCountingTask : public TTask {
public:
    explicit TCountingTask(int* runs) : mRuns(runs) {}
    bool DoTask() override {
        ++*mRuns;
        return true;
    }

private:
    int* mRuns;
};

// A pump over scripted platform events: each wait takes the next script entry, and an empty
// script times out.
class EventPumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        mPump = mData.GetEventPump();
        // The timeout is recorded first, so failed and timed-out waits count in mWaits too. A
        // forced failure comes before the script and leaves its entries in place. The records of
        // one entry belong to one turn.
        mPump->SetWaitFunction([this](uint32_t timeoutMs, std::vector<TRawEvent>* out) {
            mWaits.push_back(timeoutMs);
            if (mFailWaits) return TEventPump::kFailed;
            if (mScript.empty()) return TEventPump::kTimedOut;
            *out = mScript.front();
            mScript.pop_front();
            return TEventPump::kGotEvent;
        });
        mPump->SetSleepFunction([this](uint32_t ms) { mSleeps.push_back(ms); });
        mPump->SetModifierFunction([] { return 0; });
        mData.mHooks.soundNotifications = [] { ++gNotifications; };
        gNotifications = 0;
        mData.mTaskList.AdoptTask(new TCountingTask(&mTaskRuns));
    }

    TEvent Next() {
        TEvent e;
        e.type = -1;
        mData.GetEvent(&e);
        return e;
    }

    static int gNotifications;
    TPlatformData mData{0, nullptr, false};
    TEventPump* mPump = nullptr;
    std::deque<std::vector<TRawEvent>> mScript;
    std::vector<uint32_t> mWaits;
    std::vector<uint32_t> mSleeps;
    bool mFailWaits = false;
    int mTaskRuns = 0;
};

int EventPumpTest::gNotifications = 0;

TEST_F(EventPumpTest, BackgroundBacksOffInTenMillisecondStepsUpToOneSecond) {
    mData.mForeground = false;
    // Turn n in the background sleeps 10 * n ms: index 98 is the 99th turn with 990 ms, index 99
    // reaches 1000 ms, and later turns stay at that limit.
    for (int i = 0; i < 102; ++i) EXPECT_EQ(TEvent::kIdle, Next().type);
    ASSERT_EQ(102u, mSleeps.size());
    EXPECT_EQ(10u, mSleeps[0]);
    EXPECT_EQ(20u, mSleeps[1]);
    EXPECT_EQ(30u, mSleeps[2]);
    EXPECT_EQ(990u, mSleeps[98]);
    EXPECT_EQ(1000u, mSleeps[99]);
    EXPECT_EQ(1000u, mSleeps[101]);
    EXPECT_EQ(102, mTaskRuns);
    for (uint32_t wait : mWaits) EXPECT_EQ(1u, wait);
}

TEST_F(EventPumpTest, ForegroundNeverSleepsAndResetsTheBackOff) {
    mData.mForeground = false;
    Next();
    Next();
    EXPECT_EQ(20u, mPump->SleepTime());
    mData.mForeground = true;
    // One foreground turn sets the sleep time to 0 without sleeping, so the next background turn
    // starts again at 10 ms instead of going on at 30.
    Next();
    EXPECT_EQ(0u, mPump->SleepTime());
    EXPECT_EQ(2u, mSleeps.size());
    mData.mForeground = false;
    Next();
    EXPECT_EQ(10u, mSleeps.back());
}

TEST_F(EventPumpTest, ActivationEventsDriveTheForegroundFlag) {
    TRawEvent deactivate;
    deactivate.kind = TRawEvent::kDeactivated;
    mScript.push_back({deactivate});
    TEvent e = Next();
    EXPECT_EQ(TEvent::kActivate, e.type);
    EXPECT_EQ(0, e.code);
    EXPECT_FALSE(mData.mForeground);
    Next();  // idle turn in the background
    // The turn that delivered the deactivation did not sleep, although it had already cleared
    // mForeground; only the idle turn did.
    EXPECT_EQ(std::vector<uint32_t>{10}, mSleeps);
    TRawEvent activate;
    activate.kind = TRawEvent::kActivated;
    mScript.push_back({activate});
    EXPECT_EQ(1, Next().code);
    EXPECT_TRUE(mData.mForeground);
    Next();
    EXPECT_EQ(1u, mSleeps.size());
}

// Several records of one turn (the movie window's input: its focus lost and taken again) take
// effect in their order, and their events come in that order.
TEST_F(EventPumpTest, RecordsOfOneTurnTakeEffectInTheirOrder) {
    TRawEvent deactivate;
    deactivate.kind = TRawEvent::kDeactivated;
    TRawEvent activate;
    activate.kind = TRawEvent::kActivated;
    mScript.push_back({deactivate, activate});
    TEvent const first = Next();
    // Both records are applied before the first event comes out, so the flag already shows the
    // activation while the event in hand still has code 0.
    EXPECT_TRUE(mData.mForeground);
    EXPECT_EQ(TEvent::kActivate, first.type);
    EXPECT_EQ(0, first.code);
    TEvent const second = Next();
    EXPECT_EQ(TEvent::kActivate, second.type);
    EXPECT_EQ(1, second.code);
    mScript.push_back({activate, deactivate});
    Next();
    EXPECT_FALSE(mData.mForeground);
    EXPECT_EQ(0, Next().code);
}

TEST_F(EventPumpTest, QuitIsSentOnceThenThePumpGoesOn) {
    mData.Exit(0);
    // Exit leaves a request that the next turn hands out as kQuit before any wait. QuitSent then
    // stays true, and later turns are idle.
    EXPECT_EQ(TEvent::kQuit, Next().type);
    EXPECT_EQ(0, gNotifications);  // no wait happened
    EXPECT_EQ(TEvent::kIdle, Next().type);
    EXPECT_EQ(TEvent::kIdle, Next().type);
    EXPECT_TRUE(mPump->QuitSent());
}

TEST_F(EventPumpTest, CloseBoxBecomesOneCloseRequest) {
    static int scriptCalls = 0;
    scriptCalls = 0;
    mData.mHooks.closeRequested = [] { ++scriptCalls; };
    TRawEvent close;
    close.kind = TRawEvent::kCloseBox;
    mScript.push_back({close});
    // The close box takes two turns: the wait that brings it gives an idle event, and the next
    // turn hands out kCloseRequest. The request flag is cleared by then, so the third turn is idle
    // again.
    EXPECT_EQ(TEvent::kIdle, Next().type);
    EXPECT_EQ(TEvent::kCloseRequest, Next().type);
    EXPECT_EQ(1, scriptCalls);
    EXPECT_FALSE(mData.mCloseRequested);
    EXPECT_EQ(TEvent::kIdle, Next().type);
}

TEST_F(EventPumpTest, QueuedEventsComeBeforeWaitingAndNewestFirst) {
    TEvent older;
    older.type = TEvent::kMouseMove;
    TEvent newer;
    newer.type = TEvent::kKeyDown;
    mData.mEventQueue = {older, newer};
    EXPECT_EQ(TEvent::kKeyDown, Next().type);
    EXPECT_EQ(TEvent::kMouseMove, Next().type);
    EXPECT_TRUE(mWaits.empty());
    EXPECT_EQ(0, mTaskRuns);
}

TEST_F(EventPumpTest, TheMovieWindowsInputComesAfterQueuedEventsAndBeforeTheNextWait) {
    TEvent queued;
    queued.type = TEvent::kMouseMove;
    mData.mEventQueue = {queued};
    std::vector<TRawEvent> passedOn(1);
    passedOn[0].kind = TRawEvent::kMouseDown;
    passedOn[0].button = 1;
    passedOn[0].x = 40;
    passedOn[0].y = 30;
    mPump->SetMovieInputFunction([&passedOn](std::vector<TRawEvent>* out) {
        out->insert(out->end(), passedOn.begin(), passedOn.end());
        // Hands the records over once; left in place, the same click would come again whenever the
        // pump asks.
        passedOn.clear();
    });
    TRawEvent own;
    own.kind = TRawEvent::kMouseMove;
    mScript.push_back({own});

    EXPECT_EQ(TEvent::kMouseMove, Next().type);
    TEvent const click = Next();
    EXPECT_EQ(TEvent::kMouseDown, click.type);
    EXPECT_EQ(40, click.x);
    EXPECT_EQ(30, click.y);
    EXPECT_TRUE(mWaits.empty());
    EXPECT_EQ(TEvent::kMouseMove, Next().type);
    EXPECT_EQ(1u, mWaits.size());
}

TEST_F(EventPumpTest, SeveralRecordsOfOneEventArriveInOrder) {
    // Plain text mode gives one character event for each text record. In the other two modes a key
    // down with code 'H' would come first and fail the check.
    gbQZUnicode = false;
    gbOrvanelUnicode = false;
    TRawEvent h;
    h.kind = TRawEvent::kText;
    h.character = 'h';
    TRawEvent i = h;
    i.character = 'i';
    mScript.push_back({h, i});
    EXPECT_EQ('h', Next().code);
    EXPECT_EQ('i', Next().code);
    EXPECT_EQ(1u, mWaits.size());
    EXPECT_EQ(0, mTaskRuns);  // events are not idle turns
}

namespace {
bool gMoviePlaying = false;
bool MoviePlaying() {
    return gMoviePlaying;
}
}  // namespace

// While a movie plays only a key pressed while it shows gives a key down: a key held from before
// repeats through the game's own window, and reaches the movie window as a first press there;
// neither gives one. Escape, Enter and Space alike.
TEST_F(EventPumpTest, WhileAMovieShowsOnlyAKeyPressedThenGivesAKeyDown) {
    mData.mHooks.flashPlaying = &MoviePlaying;
    std::vector<TRawEvent> passedOn;
    mPump->SetMovieInputFunction([&passedOn](std::vector<TRawEvent>* out) {
        out->insert(out->end(), passedOn.begin(), passedOn.end());
        passedOn.clear();
    });
    struct TKey {
        SDL_Keycode key;
        char const* name;
        int32_t code;
    } const keys[] = {{SDLK_ESCAPE, "escape", TEvent::kEscape},
                      {SDLK_RETURN, "enter", TEvent::kEnter},
                      {SDLK_SPACE, "space", ' '}};
    for (TKey const& k : keys) {
        SCOPED_TRACE(k.name);
        auto own = [&](TRawEvent::EKind kind) {
            TRawEvent raw;
            DescribeKey(k.key, &raw);
            raw.kind = kind;
            mScript.push_back({raw});
        };
        // ASSERT_TRUE in a lambda returns from the lambda only: a message that is not accepted
        // fails the test, but the steps after it still run.
        auto movie = [&](char const* action) {
            ASSERT_TRUE(
                TMovieInput::ToRawEvents({"event", "key", action, k.name, ""}, TLetterbox(), &passedOn));
        };
        // The key downs of the key among the events up to the pump's next idle turns.
        auto keyDowns = [&] {
            int n = 0;
            // Eight turns drain what one step sends. Enter gives a key down and a character for
            // each press or repeat, so the first step can take four turns; the rest are idle.
            for (int i = 0; i < 8; ++i) {
                TEvent const e = Next();
                if (e.type == TEvent::kKeyDown && e.code == k.code) ++n;
            }
            return n;
        };

        // The previous key left the flag set. Without a movie both the press and its repeat give a
        // key down, hence the 2.
        gMoviePlaying = false;
        own(TRawEvent::kKeyDown);  // pressed before the movie, in the game's own window
        own(TRawEvent::kKeyRepeat);
        EXPECT_EQ(2, keyDowns());
        gMoviePlaying = true;
        own(TRawEvent::kKeyRepeat);  // held on as the movie starts
        EXPECT_EQ(0, keyDowns());
        movie("down");  // the movie window's first events of the key held from before
        movie("repeat");
        EXPECT_EQ(0, keyDowns());
        movie("up");  // let go and pressed again while the movie shows: that skips it
        movie("down");
        EXPECT_EQ(1, keyDowns());
        movie("repeat");
        movie("up");
        EXPECT_EQ(0, keyDowns());
        own(TRawEvent::kKeyDown);  // a press in the game's own window while the movie shows
        own(TRawEvent::kKeyRepeat);
        own(TRawEvent::kKeyUp);
        EXPECT_EQ(1, keyDowns());
    }
    gMoviePlaying = false;
}

TEST_F(EventPumpTest, FailedWaitIsIdleNotThePreviousEvent) {
    mFailWaits = true;
    // Filled in beforehand, so that a failed wait which left the caller's event alone would show.
    // Unlike a time-out, a failure runs no tasks, but the sound notifications still go out.
    TEvent e;
    e.type = TEvent::kKeyDown;
    e.code = 'X';
    mData.GetEvent(&e);
    EXPECT_EQ(TEvent::kIdle, e.type);
    EXPECT_EQ(0, e.code);
    EXPECT_EQ(0, mTaskRuns);
    EXPECT_EQ(1, gNotifications);
}

TEST_F(EventPumpTest, SoundNotificationsRunAfterEveryWait) {
    TRawEvent move;
    move.kind = TRawEvent::kMouseMove;
    mScript.push_back({move});
    Next();  // an event
    Next();  // a time-out
    mFailWaits = true;
    Next();  // a failure
    EXPECT_EQ(3, gNotifications);
}

TEST_F(EventPumpTest, OptionReturnSwitchesFullScreenBeforeAnyDisplayExists) {
    TRawEvent key;
    key.kind = TRawEvent::kKeyDown;
    key.character = 13;
    key.modifiers = TEvent::kOption;
    mScript.push_back({key});
    EXPECT_EQ(TEvent::kFullScreenToggled, Next().type);
    EXPECT_TRUE(mData.IsFullscreen());
}

TEST(PlatformTimerTest, CountsWholeMillisecondsAndSaturates) {
    int64_t const origin = 5000000;
    EXPECT_EQ(0u, TPlatformData::MillisecondsBetween(origin, origin));
    EXPECT_EQ(0u, TPlatformData::MillisecondsBetween(origin, origin + 999));
    EXPECT_EQ(1u, TPlatformData::MillisecondsBetween(origin, origin + 1000));
    EXPECT_EQ(1234u, TPlatformData::MillisecondsBetween(origin, origin + 1234567));
    EXPECT_EQ(0u, TPlatformData::MillisecondsBetween(origin, origin - 5000));
    // The largest uint32_t count of milliseconds, in microseconds. One microsecond less is rounded
    // down to 4294967294.
    int64_t const limitUs = 4294967295LL * 1000;
    EXPECT_EQ(4294967294u, TPlatformData::MillisecondsBetween(origin, origin + limitUs - 1));
    EXPECT_EQ(4294967295u, TPlatformData::MillisecondsBetween(origin, origin + limitUs));
    // About 49.7 days and beyond: the timer stays at its largest value instead of wrapping.
    EXPECT_EQ(4294967295u, TPlatformData::MillisecondsBetween(origin, origin + 60LL * 86400 * 1000000));
}

TEST(PlatformTimerTest, ReadsTheInjectedClock) {
    TPlatformData data(0, nullptr, false);
    int64_t now = data.mTimerOrigin + 2500000;
    data.mClock = [&now] { return now; };
    EXPECT_EQ(2500u, data.Timer());
    // 50 days are 4320000000 ms, more than a uint32_t holds, so the timer saturates. The LL suffix
    // is needed because the product in microseconds does not fit an int.
    now += 50LL * 86400 * 1000000;
    EXPECT_EQ(4294967295u, data.Timer());
}

}  // namespace
