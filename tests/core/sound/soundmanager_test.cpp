/*
 * Runs the sound manager end to end with real streams: a test builds a stream over a data source,
 * starts it, and then runs the notification pass on its own thread until a recording notifier has
 * been called. The parameterised tests share a fixture that gives a platform a fresh manager, once
 * asking for an audio device and once not, and expect the same results from both. Streams are held
 * by shared pointers, so many checks turn on who drops the last reference and when the end is then
 * reported. The two SoundPlatform tests build their platform themselves and go through InitSound.
 */
#include "core/sound/soundmanager.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/base/debug.h"
#include "core/platform/platform.h"
#include "core/sound/memdatasource.h"
#include "core/sound/oggdatasource.h"
#include "core/sound/soundstream.h"
#include "core/sound/soundstreamdata.h"
#include "core/sound/soundtestsupport.h"
#include "core/sound/streamspooler.h"
#include "sdl/platformdata.h"

namespace {

using Clock = std::chrono::steady_clock;

// A platform with a started sound manager: with the audio device (under the null driver in the
// test runs) or without one.
class SoundManagerTest : public ::testing::TestWithParam<bool> {
protected:
    // The manager is reached through the platform, so the platform must exist first. A failed Init
    // is fatal here, which keeps the test body from running on a manager that did not start.
    void SetUp() override {
        mPlatform.reset(new TPlatform(nullptr));
        mPlatform->SetSoundManager(new TSoundManager(GetParam()));
        ASSERT_TRUE(mPlatform->GetSoundManager()->Init());
    }
    // Streams local to a test body are destroyed before this runs, so the platform and its manager
    // outlive them.
    void TearDown() override { mPlatform.reset(); }

    TSoundManager* Manager() { return mPlatform->GetSoundManager(); }

    // Returns null when Init fails, so callers assert on the result before using it. The stream is
    // put in a shared pointer before Init because Init registers it with the manager, which can
    // only keep a stream held that way. GetBitRate supplies the sample rate, for example 22,050
    // for ShortPattern.
    boost::shared_ptr<TSoundStream> MakeStream(boost::shared_ptr<TSoundDataSource> source, bool loop,
                                               int group, boost::shared_ptr<TStreamNotify> notify) {
        boost::shared_ptr<TSoundStream> stream(
            new TSoundStream(mPlatform.get(), new TStreamSpooler(source), loop, group, notify));
        if (!stream->Init(source->GetBitRate(), source->GetChannels(), 16, 2.0f)) return nullptr;
        return stream;
    }

    // A tenth of a second of mono PCM at 22,050 Hz.
    static boost::shared_ptr<TSoundDataSource> ShortPattern() {
        // 4,410 bytes at 2 bytes a sample are 2,205 samples, and 2,205 / 22,050 is 0.1 s.
        return boost::shared_ptr<TSoundDataSource>(new TPatternSource(4410, 22050, 1));
    }

    std::unique_ptr<TPlatform> mPlatform;
};

// Follows one sound from file to report, with the manager holding the only lasting reference once
// playback has begun.
TEST_P(SoundManagerTest, AStreamPlaysToItsEndAndIsReportedOnceOnTheMainThread) {
    // A device is demanded only when the null driver is selected, since a machine running the
    // tests otherwise may have no audio output.
    if (GetParam() && std::getenv("ALSOFT_DRIVERS") &&
        std::strcmp(std::getenv("ALSOFT_DRIVERS"), "null") == 0) {
        EXPECT_TRUE(Manager()->HasAudioDevice());
    }
    TOggDataSource::Register();
    boost::shared_ptr<TSoundDataSource> source(new TOggDataSource);
    ASSERT_TRUE(
        static_cast<TOggDataSource*>(source.get())->InitFromFile(SoundFixture("mono_short.ogg"), true));
    auto notify = boost::make_shared<TRecordingNotify>();
    boost::shared_ptr<TSoundStream> stream = MakeStream(source, false, 0, notify);
    ASSERT_TRUE(stream);
    EXPECT_EQ(Manager()->GetStreamCount(), 1);
    // A weak pointer lets the test see the stream's release without keeping it alive.
    boost::weak_ptr<TSoundStream> watch = stream;
    stream->Play(false);
    // From here the manager alone keeps the playing stream alive until its end has been reported.
    stream.reset();

    ASSERT_TRUE(PumpUntil(Manager(), [&] { return notify->Calls() > 0; }));
    // Reported only once the whole sound was read and its voice had played every buffer queued.
    // That is the stream's own clock: the device's mixer may run ahead of the wall clock after a
    // stall, so the wall time from Play to the report proves nothing.
    EXPECT_EQ(notify->mBytesReadWhenReported, source->GetRawLength());
    EXPECT_TRUE(notify->mPlayedOutWhenReported);
    EXPECT_EQ(notify->mThreads.front(), std::this_thread::get_id());
    EXPECT_FALSE(notify->mDuringShutdown);
    EXPECT_TRUE(watch.expired());  // released by the notification pass
    EXPECT_EQ(Manager()->GetStreamCount(), 0);

    // Ten further passes, spread over at least 20 ms, would expose a second report of the same
    // end.
    for (int i = 0; i < 10; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Manager()->HandleNotifications();
    }
    EXPECT_EQ(notify->Calls(), 1);
}

// Checks two values for each setting: the product the manager reports for a group, and the gain
// that arrives at a stream already playing in that group.
TEST_P(SoundManagerTest, VolumesAreMasterTimesGroupAndReachEveryStream) {
    TSoundManager* manager = Manager();
    EXPECT_FLOAT_EQ(manager->GetVolume(3), 1.0f);
    auto notify = boost::make_shared<TRecordingNotify>();
    auto music = MakeStream(ShortPattern(), true, 3, notify);
    auto effects = MakeStream(ShortPattern(), true, 7, notify);
    ASSERT_TRUE(music && effects);
    music->Play(false);
    effects->Play(false);

    // GetVolume gives the plain product, while a stream's gain stops at 1. In the fourth row 0.8 *
    // 2.0 is reported as 1.6, yet the stream of group 3 gets 1.0. Group 7 is not given a volume of
    // its own, so its factor stays 1 and it follows the master.
    struct TCase {
        float master;
        float group3;  // < 0: not set
        float expected3, expected7, gain3, gain7;
    } const cases[] = {
        {1.0f, -1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, {0.8f, 0.5f, 0.4f, 0.8f, 0.4f, 0.8f},
        {0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f},  {0.8f, 2.0f, 1.6f, 0.8f, 1.0f, 0.8f},
        {0.5f, 0.0f, 0.0f, 0.5f, 0.0f, 0.5f},
    };
    for (auto const& c : cases) {
        // The first row's -1 skips this call and so tests group 3 at its default of 1. A zero is a
        // real setting and is passed on, as in the last row.
        if (c.group3 >= 0) manager->SetTypeVolume(3, c.group3);
        manager->SetVolume(c.master);
        EXPECT_FLOAT_EQ(manager->GetVolume(3), c.expected3);
        EXPECT_FLOAT_EQ(manager->GetVolume(7), c.expected7);
        // A group of -1 yields the master volume alone, whatever group 3 was set to.
        EXPECT_FLOAT_EQ(manager->GetVolume(-1), c.master);
        EXPECT_FLOAT_EQ(music->GetVolume(), c.gain3);
        EXPECT_FLOAT_EQ(effects->GetVolume(), c.gain7);
    }
    // Both streams loop and would not end by themselves.
    music->Kill(false);
    effects->Kill(false);
}

// Keeps two kinds of pause apart: the one the manager applies when the application goes inactive,
// and the one the game asks for. Stream b has the second kind throughout, so reactivation must not
// start it.
TEST_P(SoundManagerTest, ActivationPausesAndResumesOnlyOnAChange) {
    TSoundManager* manager = Manager();
    auto notify = boost::make_shared<TRecordingNotify>();
    auto a = MakeStream(ShortPattern(), true, 1, notify);
    auto b = MakeStream(ShortPattern(), true, 1, notify);
    ASSERT_TRUE(a && b);
    a->Play(false);
    b->Play(false);
    b->Pause(true);

    // Already active: nothing happens, not even the re-application of volumes.
    a->SetVolume(0.3f);
    manager->AppActivate(true);
    EXPECT_FLOAT_EQ(a->GetVolume(), 0.3f);

    manager->AppActivate(false);
    EXPECT_TRUE(a->IsSystemPaused());
    EXPECT_TRUE(a->GetBackEnd()->IsPaused());
    // Repeating the call must not stack a second pause, because the single activation below has to
    // be enough to resume.
    manager->AppActivate(false);
    EXPECT_TRUE(a->IsSystemPaused());

    // A stream started while inactive starts paused.
    auto c = MakeStream(ShortPattern(), true, 1, notify);
    ASSERT_TRUE(c);
    c->Play(false);
    EXPECT_TRUE(c->IsSystemPaused());
    EXPECT_TRUE(c->GetBackEnd()->IsPaused());

    manager->AppActivate(true);
    EXPECT_FALSE(a->IsSystemPaused());
    EXPECT_FALSE(a->GetBackEnd()->IsPaused());
    EXPECT_FALSE(c->GetBackEnd()->IsPaused());
    EXPECT_FLOAT_EQ(a->GetVolume(), 1.0f);  // volumes re-applied on activation
    // Paused by the game: stays paused until the game resumes it.
    EXPECT_TRUE(b->GetBackEnd()->IsPaused());
    b->Pause(false);
    EXPECT_FALSE(b->GetBackEnd()->IsPaused());

    // The loop goes over pointers to the shared pointers so that reset clears the test's own
    // references. Copies would leave a, b and c holding their streams, and the three reports
    // expected below would not all have come.
    for (auto* s : {&a, &b, &c}) {
        (*s)->Kill(false);
        s->reset();
    }
    EXPECT_EQ(notify->Calls(), 3);
}

// Contrasts the two forms of Kill: the delayed one leaves release and report to the next
// notification pass, the immediate one needs no pass at all.
TEST_P(SoundManagerTest, LoopingStreamsStayUntilKilledAndKillsReportTheEnd) {
    TSoundManager* manager = Manager();
    EXPECT_TRUE(manager->Init());  // a second Init changes nothing
    auto notify = boost::make_shared<TRecordingNotify>();
    auto looping = MakeStream(ShortPattern(), true, 0, notify);
    auto other = MakeStream(ShortPattern(), true, 0, notify);
    ASSERT_TRUE(looping && other);
    looping->Play(false);
    other->Play(false);
    // The pattern lasts 100 ms, so after 150 ms a stream that failed to loop would have run out of
    // data.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // longer than the sound
    manager->HandleNotifications();
    EXPECT_EQ(manager->GetStreamCount(), 2);
    EXPECT_EQ(notify->Calls(), 0);

    // Delayed: alive until the next notification pass, then released there.
    boost::weak_ptr<TSoundStream> watch = looping;
    looping->Kill(true);
    looping.reset();
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(notify->Calls(), 0);
    manager->HandleNotifications();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(notify->Calls(), 1);

    // Immediate: gone (and reported) when the last reference goes.
    watch = other;
    other->Kill(false);
    other.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(notify->Calls(), 2);
    EXPECT_EQ(manager->GetStreamCount(), 0);
}

// A source that notes the thread that destroys it.
struct TWatchedSource : TPatternSource {
    // The destructor writes through the pointer, so the id it points to must outlive the source.
    explicit TWatchedSource(std::thread::id* destroyedOn)
        : TPatternSource(4410, 22050, 1), mOn(destroyedOn) {}
    ~TWatchedSource() override { *mOn = std::this_thread::get_id(); }
    std::thread::id* mOn;
};

TEST_P(SoundManagerTest, AChainedSoundFollowsAndEachEndIsReportedOnce) {
    auto first = boost::make_shared<TRecordingNotify>();
    auto second = boost::make_shared<TRecordingNotify>();
    // A default id matches no running thread, so the last check also fails if the source was never
    // destroyed. It is declared before the stream to outlive the source.
    std::thread::id firstSourceDestroyedOn;
    // The source is passed as a temporary, which leaves the stream's spooler with the last hold on
    // it.
    auto stream = MakeStream(boost::shared_ptr<TSoundDataSource>(new TWatchedSource(&firstSourceDestroyedOn)),
                             false, 0, first);
    ASSERT_TRUE(stream);
    // The follow-up is attached before Play, so it is in place before the first 0.1 s can run out.
    stream->SetNextStreamInfo(second, new TStreamSpooler(ShortPattern()));
    stream->Play(false);
    stream.reset();
    // Waiting for the second report is enough, as the second sound starts only after the first.
    ASSERT_TRUE(PumpUntil(Manager(), [&] { return second->Calls() > 0; }));
    EXPECT_EQ(first->Calls(), 1);
    EXPECT_EQ(second->Calls(), 1);
    EXPECT_LE(first->mFinishedAt, second->mFinishedAt);
    EXPECT_EQ(first->mThreads.front(), std::this_thread::get_id());
    EXPECT_EQ(second->mThreads.front(), std::this_thread::get_id());
    // The first sound's reader, and with it the last hold on its source, went on the main thread.
    EXPECT_EQ(firstSourceDestroyedOn, std::this_thread::get_id());
}

// Removes the manager under two looping streams, one held by the manager alone and one still held
// by the test.
TEST_P(SoundManagerTest, TeardownRunsNoCallbacksAndLaterSoundCallsDoNothing) {
    auto notify = boost::make_shared<TRecordingNotify>();
    auto kept = MakeStream(ShortPattern(), true, 0, notify);
    auto playing = MakeStream(ShortPattern(), true, 0, notify);
    ASSERT_TRUE(kept && playing);
    kept->Play(false);
    playing->Play(false);
    playing.reset();

    // Dropping the manager ends the stream that only it held. That stream's report arrives during
    // this call, while the manager still answers that it is shutting down; the stream in kept has
    // not reported yet.
    mPlatform->SetSoundManager(nullptr);
    EXPECT_EQ(notify->Calls(), 1);
    EXPECT_TRUE(notify->mDuringShutdown);

    // The game still holds a stream: using and dropping it after the manager is gone is harmless.
    kept->Pause(true);
    kept->SetVolume(0.5f);
    kept->Stream(false);
    kept->Kill(false);
    kept->Kill(true);
    // With no manager to register with, Init reports failure.
    EXPECT_FALSE(kept->Init(22050, 1, 16, 2.0f));
    kept.reset();
    EXPECT_EQ(notify->Calls(), 2);
}

// Covers a stream initialised twice and a stream living on the stack.
TEST_P(SoundManagerTest, MisusedStreamsAreHarmless) {
    auto notify = boost::make_shared<TRecordingNotify>();
    auto twice = MakeStream(ShortPattern(), true, 0, notify);
    ASSERT_TRUE(twice);
    EXPECT_TRUE(twice->Init(22050, 1, 16, 2.0f));
    EXPECT_EQ(Manager()->GetStreamCount(), 1);  // registered once

    {
        // Not held by a shared pointer: the manager cannot keep it, and says so.
        std::vector<std::string> lines;
        // The sink captures lines by reference, so it is removed again before that vector goes out
        // of scope.
        SetDbgSink([&lines](char const* line) { lines.push_back(line); });
        TSoundStream loose(mPlatform.get(), new TStreamSpooler(ShortPattern()), false, 0, notify);
        loose.Init(22050, 1, 16, 2.0f);
        SetDbgSink(nullptr);
        EXPECT_EQ(Manager()->GetStreamCount(), 1);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("not held by a shared pointer"), std::string::npos);
        loose.Kill(false);
    }
    // The stack stream still reports its end once by the time its block closes, although the
    // manager did not take it in.
    EXPECT_EQ(notify->Calls(), 1);
    twice->Kill(false);
    twice.reset();
    EXPECT_EQ(notify->Calls(), 2);
}

// Runs the fixture's tests under the suffixes Device and NoDevice in place of the default numeric
// ones.
INSTANTIATE_TEST_SUITE_P(WithAndWithoutDevice, SoundManagerTest, ::testing::Values(true, false),
                         [](::testing::TestParamInfo<bool> const& info) {
                             return info.param ? "Device" : "NoDevice";
                         });

// A second InitSound succeeds and keeps the manager of the first, so pointers already handed out
// stay good until the platform goes.
TEST(SoundPlatform, InitSoundMakesOneManagerAndTeardownDeletesIt) {
    auto platform = std::make_unique<TPlatform>(nullptr);
    EXPECT_EQ(platform->GetSoundManager(), nullptr);
    ASSERT_TRUE(platform->InitSound());
    TSoundManager* manager = platform->GetSoundManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->IsInitialised());
    EXPECT_TRUE(platform->InitSound());
    EXPECT_EQ(platform->GetSoundManager(), manager);
    platform.reset();
}

}  // namespace

namespace {

// Uses the manager through the hooks in the platform's data instead of calling it directly, as an
// event pump would. The hooks are read by reference and must not be used after the platform is
// reset.
TEST(SoundPlatform, TheEventPumpDeliversNotificationsAndActivation) {
    auto platform = std::make_unique<TPlatform>(new TPlatformData(0, nullptr, false));
    ASSERT_TRUE(platform->InitSound());
    TPlatformHooks const& hooks = platform->GetData()->mHooks;
    ASSERT_NE(hooks.soundNotifications, nullptr);
    ASSERT_NE(hooks.soundActivate, nullptr);
    TSoundManager* manager = platform->GetSoundManager();

    auto notify = boost::make_shared<TRecordingNotify>();
    // The source's defaults are 22,050 Hz mono, which the Init call below has to match; 2,205
    // bytes then last 0.05 s.
    boost::shared_ptr<TSoundStream> stream(new TSoundStream(
        platform.get(), new TStreamSpooler(boost::shared_ptr<TSoundDataSource>(new TPatternSource(2205))),
        false, 0, notify));
    ASSERT_TRUE(stream->Init(22050, 1, 16, 2.0f));
    hooks.soundActivate(false);
    EXPECT_FALSE(manager->IsAppActive());
    hooks.soundActivate(true);
    EXPECT_TRUE(manager->IsAppActive());
    stream->Play(false);
    stream.reset();

    // Only the pump's hook delivers the report.
    auto deadline = Clock::now() + std::chrono::seconds(10);
    // PumpUntil would call HandleNotifications itself and hide a hook that does nothing, so the
    // loop is written out. On a timeout it simply ends and the count check fails.
    while (notify->Calls() == 0 && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        hooks.soundNotifications();
    }
    EXPECT_EQ(notify->Calls(), 1);
    platform.reset();
}

}  // namespace
