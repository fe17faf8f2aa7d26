// A sound chained after another follows it without a gap: played through OpenAL Soft's "wave"
// back end in a child process, two half-second tones must come out as one second of sound.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "core/asset/assetmanager.h"
#include "core/platform/platform.h"
#include "core/sound/sound.h"
#include "core/sound/soundcallback.h"
#include "core/sound/soundinstance.h"
#include "core/sound/soundmanager.h"
#include "core/sound/soundtestsupport.h"
#include "core/sound/wavetestsupport.h"

namespace {

char const* const kChildFlag = "VELMORA_CHAIN_CAPTURE_CHILD";

class TCountingCallBack : public TSoundCallBack {
public:
    void OnComplete(boost::shared_ptr<TSoundInstance>, boost::shared_ptr<TSound>) override { ++mCalls; }
    int mCalls = 0;
};

TEST(SoundChainCapture, PlayInChild) {
    if (!std::getenv(kChildFlag)) GTEST_SKIP() << "runs inside SoundChainCapture.ChainedSoundsLeaveNoGap";
    TAssetManager registry;
    auto platform = std::make_unique<TPlatform>(nullptr);
    ASSERT_TRUE(platform->InitSound());
    TSoundManager* manager = platform->GetSoundManager();
    ASSERT_TRUE(manager->HasAudioDevice());
    // Two objects over the same file (another group), each with a decoder of its own.
    boost::shared_ptr<TSound> first = TSound::Get(SoundFixture("stereo_short.ogg"), true, 0);
    boost::shared_ptr<TSound> second = TSound::Get(SoundFixture("stereo_short.ogg?group=5"), true, -1);
    ASSERT_TRUE(first && second && first != second);
    ASSERT_TRUE(first->HasData() && second->HasData());
    TCountingCallBack callback;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // some silence first
    boost::shared_ptr<TSoundInstance> instance = first->Play(false);
    ASSERT_TRUE(instance);
    instance->SetCompleteAction(&callback, second);
    ASSERT_TRUE(PumpUntil(manager, [&] { return callback.mCalls >= 2; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // and some after
    platform.reset();  // closes the device, which completes the file
}

// What is wrong with a capture of the two chained half-second tones; empty when nothing is.
std::string CheckNoGap(wavetest::TCapture const& capture) {
    if (capture.channels != 2) return "the capture is not stereo";
    // Loudness of the left channel in 5 ms windows.
    int const window = capture.rate / 200;
    size_t frames = capture.samples.size() / 2;
    std::vector<double> rms;
    for (size_t start = 0; start + window <= frames; start += window) {
        double sum = 0;
        for (int k = 0; k < window; ++k) {
            double v = capture.samples[(start + k) * 2];
            sum += v * v;
        }
        rms.push_back(std::sqrt(sum / window));
    }
    double const loud = 0.05;  // the tone is at half scale: about 0.35 RMS
    size_t first = rms.size(), last = 0;
    for (size_t w = 0; w < rms.size(); ++w) {
        if (rms[w] > loud) {
            if (first == rms.size()) first = w;
            last = w;
        }
    }
    if (first == rms.size()) return "the capture is silent";
    std::ostringstream problems;
    size_t windows = last - first + 1;
    if (windows < 196 || windows > 204) problems << "the sound lasts " << windows * 5 << " ms, not 1000; ";
    for (size_t w = first + 1; w < last; ++w) {
        if (rms[w] <= loud) problems << "the sound drops out at " << (w - first) * 5 << " ms; ";
    }
    return problems.str();
}

TEST(SoundChainCapture, ChainedSoundsLeaveNoGap) {
    EXPECT_EQ("", wavetest::CheckCaptures("SoundChainCapture.PlayInChild", kChildFlag, CheckNoGap));
}

}  // namespace
