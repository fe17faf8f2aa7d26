// A sound played through OpenAL: mixed by a loopback device on the test's clock, the mix must
// hold the sound for its whole length, in both channels; and with no usable back end at all (in
// a child process, because OpenAL Soft chooses its back end once per process), sounds must still
// end.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/make_shared.hpp>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/platform/platform.h"
#include "core/sound/loopbackdevice.h"
#include "core/sound/oggdatasource.h"
#include "core/sound/sounddatasourcefactory.h"
#include "core/sound/soundmanager.h"
#include "core/sound/soundstream.h"
#include "core/sound/soundtestsupport.h"
#include "core/sound/streamspooler.h"
#include "core/sound/wavetestsupport.h"

namespace {

char const* const kChildFlag = "VELMORA_WAVE_CAPTURE_CHILD";

using wavetest::RunChild;
using wavetest::TCapture;

// Plays the half-second stereo tone through a loopback device, the test's 10 ms steps each
// followed by a stream pass and 10 ms of the mix, from 100 ms of silence to 100 ms after the end
// was reported.
TCapture CaptureTone() {
    TCapture capture;
    auto platform = std::make_unique<TPlatform>(nullptr);
    TLoopbackDevice::TUse use(platform.get());
    if (!use.Device()) return capture;
    TSoundManager* manager = use.Manager();
    TOggDataSource::Register();
    auto source = TSoundDataSourceFactory::Create(SoundFixture("stereo_short.ogg"), true);
    if (!source) return capture;
    auto notify = boost::make_shared<TRecordingNotify>();
    boost::shared_ptr<TSoundStream> stream(
        new TSoundStream(platform.get(), new TStreamSpooler(source), false, 0, notify));
    if (!stream->Init(source->GetBitRate(), source->GetChannels(), 16, 2.0f)) return capture;
    for (int t = 0; t < 100; t += 10) use.Device()->Advance(manager, 10);
    stream->Play(false);
    stream.reset();
    for (int t = 0; t < 2000 && notify->Calls() == 0; t += 10) {
        if (!use.Device()->Advance(manager, 10)) return capture;
        manager->HandleNotifications();
    }
    if (notify->Calls() == 0) return capture;
    for (int t = 0; t < 100; t += 10) use.Device()->Advance(manager, 10);
    capture.channels = 2;
    capture.rate = TLoopbackDevice::kRate;
    capture.samples = use.Device()->mSamples;
    return capture;
}

// What is wrong with a capture of the half-second stereo tone; empty when nothing is.
std::string CheckWholeSound(TCapture const& capture) {
    std::ostringstream problems;
    if (capture.channels != 2 || capture.rate != 44100) return "the capture is not 44.1 kHz stereo";
    // Loudness of each 10 ms window, per channel.
    int const window = capture.rate / 100;
    size_t frames = capture.samples.size() / 2;
    std::vector<double> rms[2];
    for (size_t start = 0; start + window <= frames; start += window) {
        for (int ch = 0; ch < 2; ++ch) {
            double sum = 0;
            for (int k = 0; k < window; ++k) {
                double v = capture.samples[(start + k) * 2 + ch];
                sum += v * v;
            }
            rms[ch].push_back(std::sqrt(sum / window));
        }
    }
    double const loud = 0.05;  // the tone is at half scale: about 0.35 RMS
    size_t first = rms[0].size(), last = 0;
    for (size_t w = 0; w < rms[0].size(); ++w) {
        if (rms[0][w] > loud) {
            if (first == rms[0].size()) first = w;
            last = w;
        }
    }
    if (first == rms[0].size()) return "the capture is silent";
    size_t windows = last - first + 1;
    if (windows < 47 || windows > 53) problems << "the sound lasts " << windows * 10 << " ms, not 500; ";
    for (size_t w = first + 1; w < last; ++w) {
        if (rms[0][w] <= loud) problems << "left channel drops out at " << w * 10 << " ms; ";
        if (rms[1][w] <= loud) problems << "right channel drops out at " << w * 10 << " ms; ";
    }
    // Left 440 Hz, right 660 Hz: count the rising zero crossings inside the sound.
    for (int ch = 0; ch < 2; ++ch) {
        size_t from = (first + 2) * window, to = (last - 1) * window;
        int crossings = 0;
        for (size_t f = from + 1; f < to; ++f) {
            if (capture.samples[(f - 1) * 2 + ch] < 0 && capture.samples[f * 2 + ch] >= 0) ++crossings;
        }
        double hertz = crossings / (double(to - from) / capture.rate);
        double expected = ch == 0 ? 440.0 : 660.0;
        if (std::fabs(hertz - expected) > 15.0) problems << "channel " << ch << " at " << hertz << " Hz; ";
    }
    return problems.str();
}

TEST(SoundLoopbackCapture, TheMixHoldsTheWholeSound) {
    EXPECT_EQ("", CheckWholeSound(CaptureTone()));
}

TEST(SoundWithoutDevice, PlayInChild) {
    if (!std::getenv(kChildFlag)) GTEST_SKIP() << "runs inside SoundWithoutDevice.SoundsStillEndOnTime";
    auto platform = std::make_unique<TPlatform>(nullptr);
    ASSERT_TRUE(platform->InitSound());
    TSoundManager* manager = platform->GetSoundManager();
    ASSERT_FALSE(manager->HasAudioDevice());
    TOggDataSource::Register();
    auto source = TSoundDataSourceFactory::Create(SoundFixture("stereo_short.ogg"), false);
    ASSERT_TRUE(source);
    auto notify = boost::make_shared<TRecordingNotify>();
    boost::shared_ptr<TSoundStream> stream(
        new TSoundStream(platform.get(), new TStreamSpooler(source), false, 0, notify));
    ASSERT_TRUE(stream->Init(source->GetBitRate(), source->GetChannels(), 16, 2.0f));
    auto started = std::chrono::steady_clock::now();
    stream->Play(false);
    stream.reset();
    ASSERT_TRUE(PumpUntil(manager, [&] { return notify->Calls() > 0; }));
    double seconds = std::chrono::duration<double>(notify->mFinishedAt - started).count();
    // The silent voice keeps time in whole milliseconds of the platform timer, so the sound cannot
    // end early. How late the report comes depends on the machine's load; that the voice ends on
    // its queue's time is shown with a clock of its own (SilentVoice.KeepsTheTimeOfItsQueue).
    EXPECT_GE(seconds, 0.49);
    EXPECT_EQ(notify->mThreads.front(), std::this_thread::get_id());
}

TEST(SoundWithoutDevice, SoundsStillEndOnTime) {
    int status =
        RunChild("SoundWithoutDevice.PlayInChild",
                 {"ALSOFT_DRIVERS=no-such-driver", "ALSOFT_CONF=/dev/null", std::string(kChildFlag) + "=1"});
    EXPECT_EQ(status, 0);
}

}  // namespace
