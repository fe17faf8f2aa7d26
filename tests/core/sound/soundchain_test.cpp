// A sound chained after another follows it without a gap, judged on what the sound system hands
// the audio device: the PCM of every buffer queued on the voice, in order, and whether the voice
// ever ran dry and had to be started again. The voice keeps the time of a test clock, and the
// test waits for the sound thread's passes, never for time.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "al/aldevice.h"
#include "core/asset/assetmanager.h"
#include "core/platform/platform.h"
#include "core/sound/audiodevice.h"
#include "core/sound/oggdatasource.h"
#include "core/sound/silentvoice.h"
#include "core/sound/sound.h"
#include "core/sound/soundcallback.h"
#include "core/sound/sounddata.h"
#include "core/sound/soundinstance.h"
#include "core/sound/soundmanager.h"
#include "core/sound/soundtestsupport.h"

namespace {

std::atomic<uint32_t> gChainNow{0};
uint32_t ChainTimer() {
    return gChainNow.load();
}

// What the voices of the recording device were handed, on the sound thread (under the sound
// lock) and read by the test between passes.
struct TDeviceLog {
    std::vector<unsigned char> pcm;  // every buffer queued, in queue order
    std::vector<int> formats;        // channels * 100000 + rate of each buffer
    int voices = 0;
    int starts = 0;  // Play calls: the first, and one for each time a voice ran dry
};
TDeviceLog gDeviceLog;

// A voice that keeps the test clock's time as the silent voice does and notes what it is given.
class TRecordingVoice : public TAudioVoice {
public:
    TRecordingVoice() : mTime([] { return ChainTimer(); }) {}
    bool Create() override { return mTime.Create(); }
    int UnqueueProcessed(int freed[2]) override { return mTime.UnqueueProcessed(freed); }
    bool Queue(int index, void const* pcm, unsigned int bytes, int channels, int rate) override {
        if (!mTime.Queue(index, pcm, bytes, channels, rate)) return false;
        auto const* from = static_cast<unsigned char const*>(pcm);
        gDeviceLog.pcm.insert(gDeviceLog.pcm.end(), from, from + bytes);
        gDeviceLog.formats.push_back(channels * 100000 + rate);
        return true;
    }
    void Play() override {
        ++gDeviceLog.starts;
        mTime.Play();
    }
    void Pause() override { mTime.Pause(); }
    void Resume() override { mTime.Resume(); }
    bool IsStopped() override { return mTime.IsStopped(); }
    void SetGain(float gain) override { mTime.SetGain(gain); }
    float GetGain() override { return mTime.GetGain(); }
    void Destroy() override { mTime.Destroy(); }

private:
    TSilentVoice mTime;
};

class TRecordingDevice : public TAudioDevice {
public:
    bool Open() override { return true; }
    std::unique_ptr<TAudioVoice> MakeVoice() override {
        ++gDeviceLog.voices;
        return std::unique_ptr<TAudioVoice>(new TRecordingVoice());
    }
    void Close() override {}
};

struct TEnd {
    uint32_t at;  // the test clock when the end was told
};

class TEndLog : public TSoundCallBack {
public:
    void OnComplete(boost::shared_ptr<TSoundInstance>, boost::shared_ptr<TSound>) override {
        mEnds.push_back({gChainNow.load()});
    }
    std::vector<TEnd> mEnds;
};

class SoundChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        gChainNow = 1000;
        gDeviceLog = TDeviceLog();
        TPlatform::SetTimerSource(&ChainTimer);
        TOggDataSource::Register();
        mRegistry.reset(new TAssetManager);
        mPlatform.reset(new TPlatform(nullptr));
        TAudioDevice::SetMaker([]() -> TAudioDevice* { return new TRecordingDevice(); });
        mPlatform->SetSoundManager(new TSoundManager(true));
        TALDevice::Install();
        ASSERT_TRUE(Manager()->HasAudioDevice());
        ASSERT_TRUE(Manager()->Init());
    }
    void TearDown() override {
        mPlatform.reset();
        mRegistry.reset();
        TPlatform::SetTimerSource(nullptr);
    }
    TSoundManager* Manager() { return mPlatform->GetSoundManager(); }

    // Moves the clock in 10 ms steps, each followed by a whole stream pass and the notification
    // pass, until done() holds or the clock has moved the given milliseconds.
    bool Play(int milliseconds, std::function<bool()> done) {
        for (int t = 0; t < milliseconds && !done(); t += 10) {
            gChainNow += 10;
            if (!Manager()->WaitForStreamPass()) return false;
            Manager()->HandleNotifications();
        }
        return done();
    }

    // The whole PCM of a fixture, as a fresh decoder gives it.
    static std::vector<unsigned char> Decoded(char const* name) {
        TOggDataSource source;
        std::vector<unsigned char> pcm;
        if (!source.InitFromFile(SoundFixture(name), false)) return pcm;
        pcm.resize(static_cast<size_t>(source.GetRawLength()));
        pcm.resize(source.Read(pcm.data(), 0, static_cast<unsigned int>(pcm.size())));
        return pcm;
    }

    std::unique_ptr<TAssetManager> mRegistry;
    std::unique_ptr<TPlatform> mPlatform;
};

// Where two PCM blocks first differ, as a sample frame of 16-bit stereo; -1 when they are equal.
long FirstDifference(std::vector<unsigned char> const& a, std::vector<unsigned char> const& b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return static_cast<long>(i / 4);
    return a.size() == b.size() ? -1 : static_cast<long>(n / 4);
}

TEST_F(SoundChainTest, TheChainedSoundIsQueuedRightAfterTheFirstOnTheSameVoice) {
    // Two objects over the same half second of 44.1 kHz stereo (another group), each with a
    // decoder of its own; together more than two of the voice's buffers.
    boost::shared_ptr<TSound> first = TSound::Get(SoundFixture("stereo_short.ogg"), true, 0);
    boost::shared_ptr<TSound> second = TSound::Get(SoundFixture("stereo_short.ogg?group=5"), true, -1);
    ASSERT_TRUE(first && second && first != second);
    ASSERT_TRUE(first->HasData() && second->HasData());
    std::vector<unsigned char> const one = Decoded("stereo_short.ogg");
    ASSERT_EQ(one.size(), 88200u);  // 0.5 s

    TEndLog ends;
    boost::shared_ptr<TSoundInstance> instance = first->Play(false);
    ASSERT_TRUE(instance);
    instance->SetCompleteAction(&ends, second);
    ASSERT_TRUE(Play(2000, [&] { return ends.mEnds.size() >= 2; }));

    // Every sample of both sounds went to the device once, in order, with nothing between them.
    std::vector<unsigned char> expected = one;
    expected.insert(expected.end(), one.begin(), one.end());
    EXPECT_EQ(gDeviceLog.pcm.size(), expected.size());
    EXPECT_EQ(FirstDifference(gDeviceLog.pcm, expected), -1) << "the queued sound differs from frame";
    for (int format : gDeviceLog.formats) EXPECT_EQ(format, 2 * 100000 + 44100);
    // One voice, started once: its queue never ran dry between the two sounds.
    EXPECT_EQ(gDeviceLog.voices, 1);
    EXPECT_EQ(gDeviceLog.starts, 1);
    // The first end is told once the stream has moved on to the chained sound; the second once
    // the voice has played the whole second on the test clock (within one 10 ms step).
    ASSERT_EQ(ends.mEnds.size(), 2u);
    EXPECT_LE(ends.mEnds[0].at, 1000u + 500u);
    EXPECT_GE(ends.mEnds[1].at, 1000u + 1000u);
    EXPECT_LE(ends.mEnds[1].at, 1000u + 1010u);
    EXPECT_FALSE(instance->IsPlaying());
}

TEST_F(SoundChainTest, AChainedSoundOfAnotherFormatWaitsForTheFirstToPlayOut) {
    // Mono 22,050 Hz, then stereo 44.1 kHz: a voice plays one format at a time, so the second
    // is queued only once the first has played out, and the voice is started again for it.
    boost::shared_ptr<TSound> first = TSound::Get(SoundFixture("mono_short.ogg"), true, 0);
    boost::shared_ptr<TSound> second = TSound::Get(SoundFixture("stereo_short.ogg"), true, 0);
    ASSERT_TRUE(first->HasData() && second->HasData());
    TEndLog ends;
    boost::shared_ptr<TSoundInstance> instance = first->Play(false);
    instance->SetCompleteAction(&ends, second);
    ASSERT_TRUE(Play(2000, [&] { return ends.mEnds.size() >= 2; }));

    std::vector<unsigned char> expected = Decoded("mono_short.ogg");
    std::vector<unsigned char> const stereo = Decoded("stereo_short.ogg");
    size_t const monoBytes = expected.size();
    expected.insert(expected.end(), stereo.begin(), stereo.end());
    EXPECT_EQ(FirstDifference(gDeviceLog.pcm, expected), -1);
    ASSERT_FALSE(gDeviceLog.formats.empty());
    EXPECT_EQ(gDeviceLog.formats.front(), 1 * 100000 + 22050);
    EXPECT_EQ(gDeviceLog.formats.back(), 2 * 100000 + 44100);
    EXPECT_GT(monoBytes, 0u);
    EXPECT_EQ(gDeviceLog.voices, 1);
    EXPECT_EQ(gDeviceLog.starts, 2);
}

}  // namespace
