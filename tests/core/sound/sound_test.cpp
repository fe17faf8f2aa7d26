// Sound assets, instances and their streams without an audio device: the streams play on silent
// voices that keep the time of a test clock, so a sound ends exactly when the test moves the
// clock past its length. The tests wait for the sound thread's passes, never for time.
#include "core/sound/sound.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/asset/assetmanager.h"
#include "core/base/debug.h"
#include "core/platform/platform.h"
#include "core/sound/soundcallback.h"
#include "core/sound/sounddata.h"
#include "core/sound/soundinstance.h"
#include "core/sound/soundmanager.h"
#include "core/sound/soundstream.h"
#include "core/sound/soundtestsupport.h"
#include "testpaths.h"

namespace {

std::atomic<uint32_t> gNow{0};
uint32_t TestTimer() {
    return gNow.load();
}

struct TCall {
    boost::shared_ptr<TSoundInstance> instance;
    boost::shared_ptr<TSound> next;
    std::thread::id thread;
};

// Records every completion; an optional action runs inside OnComplete.
class TRecordingCallBack : public TSoundCallBack {
public:
    void OnComplete(boost::shared_ptr<TSoundInstance> instance, boost::shared_ptr<TSound> next) override {
        mCalls.push_back({instance, next, std::this_thread::get_id()});
        if (mAction) mAction(instance);
    }
    int Count() const { return static_cast<int>(mCalls.size()); }

    std::vector<TCall> mCalls;
    std::function<void(boost::shared_ptr<TSoundInstance>)> mAction;
};

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sound thread reads the timer: it is installed before the manager starts.
        gNow = 1000;
        TPlatform::SetTimerSource(&TestTimer);
        mRegistry.reset(new TAssetManager);
        mPlatform.reset(new TPlatform(nullptr));
        mPlatform->SetSoundManager(new TSoundManager(false));
        ASSERT_TRUE(Manager()->Init());
        SetDbgSink([this](char const* line) { mLog.push_back(line); });
    }
    void TearDown() override {
        SetDbgSink(nullptr);
        mPlatform.reset();
        mRegistry.reset();
        TPlatform::SetTimerSource(nullptr);
    }

    TSoundManager* Manager() { return mPlatform->GetSoundManager(); }

    // A sound over generated PCM: mono 22,050 Hz, 'milliseconds' long.
    static boost::shared_ptr<TSound> PatternSound(char const* name, int milliseconds, int group = -1) {
        boost::shared_ptr<TSound> sound = TSound::InternalNew(TSound::Handle(name, true, group));
        sound->GetData()->mFileName = name;
        sound->GetData()->mGroup = group;
        sound->GetData()->mSource.reset(
            new TPatternSource(static_cast<unsigned int>(milliseconds) * 44, 22050, 1));
        return sound;
    }

    // Moves the clock on; the sound thread's next passes see the new time.
    void Advance(uint32_t milliseconds) { gNow += milliseconds; }
    // Runs stream passes and the notification pass until done() holds (a few passes at most: the
    // clock does not move meanwhile, so more would change nothing).
    bool Pump(std::function<bool()> done) { return PumpPasses(Manager(), std::move(done)); }
    // Waits for the sound thread to finish a whole stream pass begun after the last clock move,
    // then runs the main thread's notification pass: every sound has seen the clock and every end
    // it found is reported.
    void Settle() {
        ASSERT_TRUE(Manager()->WaitForStreamPass());
        Manager()->HandleNotifications();
    }

    std::unique_ptr<TAssetManager> mRegistry;
    std::unique_ptr<TPlatform> mPlatform;
    std::vector<std::string> mLog;
};

TEST_F(SoundTest, GetSharesOneSoundPerFileMemoryFlagAndGroup) {
    str const file = SoundFixture("mono_short.ogg");
    boost::shared_ptr<TSound> a = TSound::Get(file, true, 0);
    ASSERT_TRUE(a && a->HasData());
    EXPECT_EQ(a, TSound::Get(file, true, 0));
    EXPECT_EQ(a, TSound::Get(file + "?group=0", true, 7));
    boost::shared_ptr<TSound> other = TSound::Get(file, true, 3);
    EXPECT_NE(a, other);
    EXPECT_NE(a->GetData()->mSource, other->GetData()->mSource);
    EXPECT_EQ(a, mRegistry->GetAsset(file + ";1;0")->GetCast<TSound>());
    EXPECT_STREQ("TSound", a->GetTypeName());
    EXPECT_TRUE(a->IsKindOf(TAsset::ClassId()));
    EXPECT_NEAR(a->GetSoundLength(), 0.25f, 0.01f);
    EXPECT_FALSE(TSound::Get("", true, 0));

    boost::weak_ptr<TSound> watch = a;
    a.reset();
    EXPECT_TRUE(watch.expired());  // the registry holds sounds weakly
}

TEST_F(SoundTest, NamesCarryTheirGroup) {
    struct TCase {
        char const* suffix;
        int group;
        int expected;
    } const cases[] = {
        {"?group=1002", -1, 1002},     {"?group=1000", 5, 1000},
        {"?volume=3", 1001, 1001},  // a '?' part without a group is dropped
        {"?group=", 1001, 0},       // no digits read as 0
        {"?x=1&group=1003", -1, 1003}, {"", 1001, 1001},
    };
    str const file = SoundFixture("mono_short.ogg");
    for (auto const& c : cases) {
        boost::shared_ptr<TSound> sound = TSound::Get(file + c.suffix, true, c.group);
        ASSERT_TRUE(sound) << c.suffix;
        EXPECT_EQ(c.expected, sound->GetGroup()) << c.suffix;
        EXPECT_EQ(file, sound->GetName()) << c.suffix;
        EXPECT_TRUE(sound->HasData()) << c.suffix;
    }
}

TEST_F(SoundTest, AMissingFileGivesASoundThatPlaysNothing) {
    str const file = SoundFixture("no_such_sound.ogg");
    boost::shared_ptr<TSound> sound = TSound::Get(file, true, 0);
    ASSERT_TRUE(sound);
    boost::shared_ptr<TSound> again = TSound::Get(file, true, 0);
    EXPECT_EQ(sound, again);  // cached: no second attempt
    ASSERT_EQ(1u, mLog.size());
    EXPECT_EQ(std::string("TSound::Get: No valid sound file found: ") + file.c_str(), mLog[0]);
    EXPECT_FALSE(sound->Play(false));
    EXPECT_EQ(0.0f, sound->GetSoundLength());
    EXPECT_FALSE(sound->Pause(true));
    EXPECT_FALSE(sound->Kill());
    EXPECT_FALSE(sound->KillInstance(boost::shared_ptr<TSoundInstance>()));
    EXPECT_EQ(1u, mLog.size());
}

TEST_F(SoundTest, PlayWithoutASoundManagerLogs) {
    boost::shared_ptr<TSound> sound = PatternSound("pattern", 100);
    mPlatform->SetSoundManager(nullptr);
    EXPECT_FALSE(sound->Play(false));
    ASSERT_EQ(1u, mLog.size());
    EXPECT_EQ("No Sound Manager", mLog[0]);
}

TEST_F(SoundTest, ASoundPlaysToItsEndAndTellsItsCallbackOnceOnTheMainThread) {
    boost::shared_ptr<TSound> sound = PatternSound("pattern", 100);
    TRecordingCallBack callback;
    boost::shared_ptr<TSoundInstance> instance = sound->Play(false);
    ASSERT_TRUE(instance);
    instance->SetCompleteAction(&callback, boost::shared_ptr<TSound>());
    EXPECT_TRUE(instance->IsPlaying());
    EXPECT_EQ(1, sound->GetInstanceCount());
    EXPECT_TRUE(callback.IsWatching(instance));

    Settle();
    EXPECT_EQ(0, callback.Count());  // the clock has not moved
    Advance(99);
    Settle();
    EXPECT_EQ(0, callback.Count());
    Advance(2);
    ASSERT_TRUE(Pump([&] { return callback.Count() > 0; }));
    Settle();
    ASSERT_EQ(1, callback.Count());
    EXPECT_EQ(instance, callback.mCalls[0].instance);
    EXPECT_FALSE(callback.mCalls[0].next);
    EXPECT_EQ(std::this_thread::get_id(), callback.mCalls[0].thread);
    EXPECT_FALSE(instance->IsPlaying());
    EXPECT_EQ(0, sound->GetInstanceCount());
    EXPECT_FALSE(callback.IsWatching(instance));
    EXPECT_EQ(0, Manager()->GetStreamCount());

    // A kept instance of an ended sound takes every call quietly.
    instance->Pause(true);
    instance->SetVolume(0.5f);
    instance->Kill();
    EXPECT_EQ(1, callback.Count());
    EXPECT_TRUE(mLog.empty());
}

TEST_F(SoundTest, AnInstanceNobodyKeepsGoesWhenItsSoundEnds) {
    boost::shared_ptr<TSound> sound = PatternSound("pattern", 50);
    boost::weak_ptr<TSoundInstance> watch = sound->Play(false);
    EXPECT_FALSE(watch.expired());  // the sound holds it while it plays
    Advance(60);
    ASSERT_TRUE(Pump([&] { return watch.expired(); }));
    EXPECT_EQ(0, sound->GetInstanceCount());
}

TEST_F(SoundTest, ALoopingSoundNeverEndsUntilItIsKilled) {
    boost::shared_ptr<TSound> sound = PatternSound("loop", 100);
    TRecordingCallBack callback;
    boost::shared_ptr<TSoundInstance> instance = sound->Play(true);
    instance->SetCompleteAction(&callback, boost::shared_ptr<TSound>());
    for (int i = 0; i < 10; ++i) {
        Advance(250);
        Settle();
    }
    EXPECT_EQ(0, callback.Count());
    EXPECT_TRUE(instance->IsPlaying());
    EXPECT_EQ(1, Manager()->GetStreamCount());

    EXPECT_TRUE(sound->Kill());
    EXPECT_EQ(1, callback.Count());  // at once, on the caller's thread
    EXPECT_EQ(std::this_thread::get_id(), callback.mCalls[0].thread);
    EXPECT_FALSE(instance->IsPlaying());
    EXPECT_EQ(0, Manager()->GetStreamCount());
    Advance(500);
    Settle();
    EXPECT_EQ(1, callback.Count());
    EXPECT_FALSE(sound->Kill());
}

TEST_F(SoundTest, KillingOneInstanceLeavesTheOthersPlaying) {
    boost::shared_ptr<TSound> sound = PatternSound("pattern", 100);
    TRecordingCallBack first, second;
    boost::shared_ptr<TSoundInstance> a = sound->Play(false);
    boost::shared_ptr<TSoundInstance> b = sound->Play(false);
    a->SetCompleteAction(&first, boost::shared_ptr<TSound>());
    b->SetCompleteAction(&second, boost::shared_ptr<TSound>());
    EXPECT_EQ(2, sound->GetInstanceCount());

    a->Kill();
    EXPECT_EQ(1, first.Count());
    EXPECT_EQ(0, second.Count());
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_TRUE(b->IsPlaying());
    EXPECT_EQ(1, sound->GetInstanceCount());
    EXPECT_TRUE(sound->KillInstance(a));  // already ended: nothing more happens
    EXPECT_EQ(1, first.Count());

    Advance(150);
    ASSERT_TRUE(Pump([&] { return second.Count() > 0; }));
    Settle();
    EXPECT_EQ(1, first.Count());
    EXPECT_EQ(1, second.Count());
}

TEST_F(SoundTest, AKillWhoseCallbacksKillAndPlayFinishesItsWalk) {
    boost::shared_ptr<TSound> sound = PatternSound("pattern", 100);
    boost::shared_ptr<TSound> other = PatternSound("other", 100);
    TRecordingCallBack callback;
    std::vector<boost::shared_ptr<TSoundInstance>> started;
    // Each completion kills the whole sound again and starts another sound.
    callback.mAction = [&](boost::shared_ptr<TSoundInstance>) {
        sound->Kill();
        started.push_back(other->Play(false));
    };
    std::vector<boost::shared_ptr<TSoundInstance>> instances;
    for (int i = 0; i < 4; ++i) {
        instances.push_back(sound->Play(false));
        instances.back()->SetCompleteAction(&callback, boost::shared_ptr<TSound>());
    }
    EXPECT_TRUE(sound->Kill());
    EXPECT_EQ(4, callback.Count());  // once each, however the walk was disturbed
    EXPECT_EQ(0, sound->GetInstanceCount());
    EXPECT_EQ(4, other->GetInstanceCount());
    for (auto const& instance : instances) EXPECT_FALSE(instance->IsPlaying());
}

TEST_F(SoundTest, ACallbackThatDropsTheLastReferenceToItsSoundIsSafe) {
    boost::shared_ptr<TSound> sound = PatternSound("pattern", 100);
    boost::weak_ptr<TSound> watch = sound;
    TRecordingCallBack callback;
    callback.mAction = [&](boost::shared_ptr<TSoundInstance>) { sound.reset(); };
    boost::shared_ptr<TSoundInstance> instance = sound->Play(false);
    instance->SetCompleteAction(&callback, boost::shared_ptr<TSound>());
    instance->Kill();
    EXPECT_EQ(1, callback.Count());
    EXPECT_TRUE(watch.expired());
}

TEST_F(SoundTest, DestroyingTheSoundStopsItsInstancesWithoutCallbacks) {
    boost::shared_ptr<TSound> sound = PatternSound("pattern", 100);
    TRecordingCallBack callback;
    boost::shared_ptr<TSoundInstance> instance = sound->Play(false);
    instance->SetCompleteAction(&callback, boost::shared_ptr<TSound>());
    sound.reset();
    EXPECT_EQ(0, callback.Count());
    EXPECT_FALSE(instance->IsPlaying());
    EXPECT_EQ(0, Manager()->GetStreamCount());
    instance->Kill();  // the sound is gone: nothing happens
    instance->SetCompleteAction(&callback, boost::shared_ptr<TSound>());
    EXPECT_EQ(0, callback.Count());
}

TEST_F(SoundTest, ADestroyedCallbackIsNeverCalled) {
    boost::shared_ptr<TSound> sound = PatternSound("pattern", 100);
    boost::shared_ptr<TSoundInstance> instance = sound->Play(false);
    {
        TRecordingCallBack callback;
        instance->SetCompleteAction(&callback, boost::shared_ptr<TSound>());
        EXPECT_EQ(&callback, instance->GetCallBack());
    }
    EXPECT_EQ(nullptr, instance->GetCallBack());
    Advance(150);
    ASSERT_TRUE(Pump([&] { return !instance->IsPlaying(); }));
}

TEST_F(SoundTest, ACallbackSetOnAnEndedInstanceRunsAtOnce) {
    boost::shared_ptr<TSound> sound = PatternSound("pattern", 20);
    boost::shared_ptr<TSoundInstance> instance = sound->Play(false);
    Advance(30);
    ASSERT_TRUE(Pump([&] { return !instance->IsPlaying(); }));
    TRecordingCallBack callback;
    instance->SetCompleteAction(&callback, boost::shared_ptr<TSound>());
    ASSERT_EQ(1, callback.Count());
    EXPECT_EQ(instance, callback.mCalls[0].instance);
    EXPECT_EQ(std::this_thread::get_id(), callback.mCalls[0].thread);
    EXPECT_FALSE(callback.IsWatching(instance));
    // Also when a sound was to follow: it cannot follow an ended sound.
    instance->SetCompleteAction(&callback, PatternSound("next", 20));
    EXPECT_EQ(2, callback.Count());
    EXPECT_FALSE(callback.mCalls[1].next);
    Settle();
    EXPECT_EQ(2, callback.Count());
}

TEST_F(SoundTest, AStreamThatCannotStartEndsAtOnce) {
    // A manager that was never started takes no streams.
    mPlatform->SetSoundManager(new TSoundManager(false));
    boost::shared_ptr<TSound> sound = PatternSound("pattern", 100);
    boost::shared_ptr<TSoundInstance> instance = sound->Play(false);
    ASSERT_TRUE(instance);
    EXPECT_FALSE(instance->IsPlaying());
    EXPECT_EQ(0, sound->GetInstanceCount());
    TRecordingCallBack callback;
    instance->SetCompleteAction(&callback, boost::shared_ptr<TSound>());
    EXPECT_EQ(1, callback.Count());
    EXPECT_TRUE(mLog.empty());
}

TEST_F(SoundTest, ReplacingOrClearingTheCallbackDetachesTheOldOne) {
    boost::shared_ptr<TSound> sound = PatternSound("pattern", 100);
    TRecordingCallBack first, second;
    boost::shared_ptr<TSoundInstance> instance = sound->Play(false);
    instance->SetCompleteAction(&first, boost::shared_ptr<TSound>());
    instance->SetCompleteAction(&second, boost::shared_ptr<TSound>());
    EXPECT_FALSE(first.IsWatching(instance));
    EXPECT_TRUE(second.IsWatching(instance));
    instance->SetCompleteAction(nullptr, boost::shared_ptr<TSound>());
    EXPECT_FALSE(second.IsWatching(instance));
    instance->Kill();
    EXPECT_EQ(0, first.Count());
    EXPECT_EQ(0, second.Count());
}

TEST_F(SoundTest, PauseHoldsTheSoundUntilResumed) {
    boost::shared_ptr<TSound> sound = PatternSound("pattern", 100);
    EXPECT_FALSE(sound->Pause(true));  // never played
    TRecordingCallBack callback;
    boost::shared_ptr<TSoundInstance> instance = sound->Play(false);
    instance->SetCompleteAction(&callback, boost::shared_ptr<TSound>());
    Advance(50);
    Settle();
    instance->Pause(true);
    EXPECT_TRUE(instance->IsPaused());
    Advance(1000);
    Settle();
    EXPECT_EQ(0, callback.Count());

    // A paused instance stays silent through an application deactivation and reactivation.
    Manager()->AppActivate(false);
    Manager()->AppActivate(true);
    Advance(1000);
    Settle();
    EXPECT_EQ(0, callback.Count());

    EXPECT_TRUE(sound->Pause(false));
    EXPECT_FALSE(instance->IsPaused());
    Advance(40);
    Settle();
    EXPECT_EQ(0, callback.Count());  // 10 ms are left
    Advance(20);
    ASSERT_TRUE(Pump([&] { return callback.Count() > 0; }));

    boost::shared_ptr<TSoundInstance> second = sound->Play(false);
    EXPECT_TRUE(sound->Pause(true));
    EXPECT_TRUE(second->IsPaused());
}

TEST_F(SoundTest, GroupVolumesSetTheGainOfEachInstance) {
    boost::shared_ptr<TSound> music = PatternSound("music", 100, 1001);
    boost::shared_ptr<TSound> effect = PatternSound("effect", 100, 1002);
    boost::shared_ptr<TSound> plain = PatternSound("plain", 100, -1);
    Manager()->SetTypeVolume(1001, 0.5f);
    Manager()->SetVolume(0.8f);
    boost::shared_ptr<TSoundInstance> m = music->Play(true);
    boost::shared_ptr<TSoundInstance> e = effect->Play(true);
    boost::shared_ptr<TSoundInstance> p = plain->Play(true);
    EXPECT_FLOAT_EQ(0.4f, m->GetVolume());
    EXPECT_FLOAT_EQ(0.8f, e->GetVolume());  // a group without a volume plays at the master volume
    EXPECT_FLOAT_EQ(0.8f, p->GetVolume());

    Manager()->SetTypeVolume(1002, 0.25f);
    EXPECT_FLOAT_EQ(0.2f, e->GetVolume());
    EXPECT_FLOAT_EQ(0.4f, m->GetVolume());

    // An instance's own gain is clamped and not scaled; the next re-application replaces it.
    struct TCase {
        float set, expected;
    } const cases[] = {{1.5f, 1.0f}, {-1.0f, 0.0f}, {0.3f, 0.3f}};
    for (auto const& c : cases) {
        m->SetVolume(c.set);
        EXPECT_FLOAT_EQ(c.expected, m->GetVolume()) << c.set;
    }
    Manager()->SetVolume(0.8f);
    EXPECT_FLOAT_EQ(0.4f, m->GetVolume());
}

TEST_F(SoundTest, AChainedSoundFollowsOnTheSameInstance) {
    boost::shared_ptr<TSound> first = PatternSound("first", 100);
    boost::shared_ptr<TSound> second = PatternSound("second", 100);
    TRecordingCallBack callback;
    boost::shared_ptr<TSoundInstance> instance = first->Play(false);
    instance->SetCompleteAction(&callback, second);
    EXPECT_EQ(second, instance->GetNextSound().lock());
    TSoundStream* stream = instance->GetStream();

    // The stream moves on to the second sound as soon as the first one's data is queued; the
    // end of the first is told by the main thread's notification pass.
    ASSERT_TRUE(Pump([&] { return callback.Count() > 0; }));
    ASSERT_EQ(1, callback.Count());
    EXPECT_EQ(instance, callback.mCalls[0].instance);
    EXPECT_EQ(std::this_thread::get_id(), callback.mCalls[0].thread);
    EXPECT_EQ(second, instance->GetSound().lock());
    EXPECT_TRUE(instance->GetNextSound().expired());
    EXPECT_EQ(stream, instance->GetStream());
    EXPECT_EQ(0, first->GetInstanceCount());
    EXPECT_TRUE(instance->IsPlaying());

    // Killing the first sound leaves the chained one playing.
    EXPECT_FALSE(first->Kill());
    EXPECT_TRUE(instance->IsPlaying());

    // The same instance now pauses the second sound.
    instance->Pause(true);
    Advance(1000);
    Settle();
    EXPECT_EQ(1, callback.Count());
    instance->Pause(false);
    Advance(99);  // both sounds: 200 ms in all
    Settle();
    EXPECT_EQ(1, callback.Count());
    Advance(102);
    ASSERT_TRUE(Pump([&] { return callback.Count() > 1; }));
    Settle();
    ASSERT_EQ(2, callback.Count());
    EXPECT_EQ(std::this_thread::get_id(), callback.mCalls[1].thread);
    EXPECT_FALSE(instance->IsPlaying());
    EXPECT_EQ(0, Manager()->GetStreamCount());
}

TEST_F(SoundTest, KillingAChainedInstanceStopsTheFollowingSound) {
    boost::shared_ptr<TSound> first = PatternSound("first", 100);
    boost::shared_ptr<TSound> second = PatternSound("second", 100);
    TRecordingCallBack callback;
    boost::shared_ptr<TSoundInstance> instance = first->Play(false);
    instance->SetCompleteAction(&callback, second);
    ASSERT_TRUE(Pump([&] { return callback.Count() > 0; }));
    instance->Kill();  // the instance plays the second sound now
    EXPECT_EQ(2, callback.Count());
    EXPECT_FALSE(instance->IsPlaying());
    EXPECT_EQ(0, Manager()->GetStreamCount());
}

TEST_F(SoundTest, KillingBeforeTheChainStartsTellsTheCallbackOnce) {
    // Long enough that the first sound's data has not run out when it is killed.
    boost::shared_ptr<TSound> first = PatternSound("first", 3000);
    boost::shared_ptr<TSound> second = PatternSound("second", 100);
    TRecordingCallBack callback;
    boost::shared_ptr<TSoundInstance> instance = first->Play(false);
    instance->SetCompleteAction(&callback, second);
    Settle();
    instance->Kill();
    ASSERT_EQ(1, callback.Count());
    EXPECT_EQ(second, callback.mCalls[0].next);
    EXPECT_FALSE(instance->IsPlaying());
    Advance(5000);
    Settle();
    EXPECT_EQ(1, callback.Count());
}

TEST_F(SoundTest, ShuttingDownRunsNoCallbacks) {
    boost::shared_ptr<TSound> sound = PatternSound("pattern", 100);
    TRecordingCallBack callback;
    boost::shared_ptr<TSoundInstance> instance = sound->Play(true);
    instance->SetCompleteAction(&callback, boost::shared_ptr<TSound>());
    mPlatform.reset();
    EXPECT_EQ(0, callback.Count());
    EXPECT_FALSE(instance->IsPlaying());
    EXPECT_FALSE(sound->Play(false));  // no sound manager any more
}

TEST_F(SoundTest, TheSampleGameSoundsLoad) {
    struct TCase {
        char const* name;
        float seconds;
    } const cases[] = {
        {"sounds/click.ogg", 0.035f}, {"sounds/rollover.ogg", 0.09f}, {"sounds/music_loop.ogg", 4.0f}};
    for (auto const& c : cases) {
        boost::shared_ptr<TSound> sound = TSound::Get(str("::" VELMORA_ASSETS "/") + c.name, true, 1002);
        ASSERT_TRUE(sound && sound->HasData()) << c.name;
        EXPECT_NEAR(c.seconds, sound->GetSoundLength(), 0.005f) << c.name;
    }
    EXPECT_TRUE(mLog.empty());
}

}  // namespace
