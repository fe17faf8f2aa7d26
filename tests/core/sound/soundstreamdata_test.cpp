#include "core/sound/soundstreamdata.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/sound/silentvoice.h"
#include "core/sound/soundtestsupport.h"
#include "core/sound/streamspooler.h"

namespace {

// A back end over a silent voice that keeps the time of a clock the test moves (and that moves by
// itself by mTick at each reading, as real time does while a refill runs).
class SoundStreamDataTest : public ::testing::Test {
protected:
    void Make(unsigned int bytes, int rate, int channels, bool loop) {
        mSource.reset(new TPatternSource(bytes, rate, channels));
        mSpooler.reset(new TStreamSpooler(mSource));
        mData.reset(new TSoundStreamData);
        mData->SetVoice(std::unique_ptr<TAudioVoice>(new TSilentVoice([this] {
            uint32_t const now = mNow;
            mNow += mTick;
            return now;
        })));
        ASSERT_TRUE(mData->Init(0, 0, 0, 0.0f, mSpooler.get(), loop));
    }

    uint32_t mNow = 1000;
    uint32_t mTick = 0;
    boost::shared_ptr<TSoundDataSource> mSource;
    std::unique_ptr<TStreamSpooler> mSpooler;
    std::unique_ptr<TSoundStreamData> mData;
};

TEST_F(SoundStreamDataTest, ASoundOfOneFullBufferCompletesAfterThatBufferHasPlayed) {
    // 65,536 bytes of 16-bit mono at 32,768 Hz: one buffer of exactly one second.
    Make(65536, 32768, 1, false);
    mData->Play(false);
    EXPECT_TRUE(mData->IsEndOfData());  // the second buffer got nothing
    EXPECT_FALSE(mData->IsComplete());
    mNow += 999;
    EXPECT_TRUE(mData->Stream());
    EXPECT_FALSE(mData->IsComplete());
    mNow += 2;
    EXPECT_FALSE(mData->Stream());
    EXPECT_TRUE(mData->IsComplete());
}

TEST_F(SoundStreamDataTest, RefillsKeepTwoBuffersQueuedUntilTheDataRunsOut) {
    // 2.5 buffers: played in 2.5 seconds at 32,768 Hz mono.
    Make(65536 * 2 + 32768, 32768, 1, false);
    mData->Play(false);
    EXPECT_FALSE(mData->IsEndOfData());
    mNow += 1001;  // the first buffer has played; the half buffer is queued in its place
    EXPECT_TRUE(mData->Stream());
    EXPECT_FALSE(mData->IsEndOfData());
    mNow += 1000;
    EXPECT_TRUE(mData->Stream());
    EXPECT_TRUE(mData->IsEndOfData());
    mNow += 498;
    EXPECT_TRUE(mData->Stream());
    mNow += 3;
    EXPECT_FALSE(mData->Stream());
    EXPECT_TRUE(mData->IsComplete());
}

TEST_F(SoundStreamDataTest, APausedStreamIsNotRefilledAndKeepsItsBuffers) {
    Make(65536 * 4, 32768, 1, false);
    mData->Play(false);
    mData->Pause();
    int reads = static_cast<TPatternSource*>(mSource.get())->mReads;
    mNow += 5000;
    EXPECT_TRUE(mData->Stream());
    EXPECT_EQ(static_cast<TPatternSource*>(mSource.get())->mReads, reads);
    mData->Resume();
    mNow += 1001;  // paused time did not count: only now has the first buffer played
    EXPECT_TRUE(mData->Stream());
    EXPECT_GT(static_cast<TPatternSource*>(mSource.get())->mReads, reads);
}

TEST_F(SoundStreamDataTest, AVoiceThatRanDryIsStartedAgain) {
    Make(65536 * 4, 32768, 1, false);
    mData->Play(false);
    mNow += 2500;  // the refills came too late: both buffers played and the voice stopped
    EXPECT_TRUE(mData->Stream());
    EXPECT_FALSE(mData->IsComplete());
    // The two new buffers play from now on, so the rest of the sound is heard.
    mNow += 1999;
    EXPECT_TRUE(mData->Stream());
    mNow += 2;
    EXPECT_FALSE(mData->Stream());
    EXPECT_TRUE(mData->IsComplete());
}

TEST_F(SoundStreamDataTest, AVoiceThatPlaysOutDuringARefillIsNotStartedAgain) {
    // One buffer of exactly one second; it plays out while the refill that finds the end of the
    // data runs. Started again, the voice would play that second once more.
    Make(65536, 32768, 1, false);
    mData->Play(false);
    mNow += 999;
    mTick = 1;
    mData->Stream();
    mTick = 0;
    mNow += 10;
    EXPECT_FALSE(mData->Stream());
    EXPECT_TRUE(mData->IsComplete());
}

TEST_F(SoundStreamDataTest, ALoopingStreamOverAnEmptySourceNeverHangs) {
    Make(0, 22050, 1, true);
    mData->Play(false);
    mNow += 10000;
    EXPECT_TRUE(mData->Stream());
    EXPECT_FALSE(mData->IsComplete());
    mData->Destroy();
    mData->Destroy();
    EXPECT_FALSE(mData->IsStarted());
}

TEST_F(SoundStreamDataTest, AChainedSoundOfAnotherFormatStartsAfterThePreviousOnePlayedOut) {
    Make(65536 + 32768, 32768, 1, false);  // 1.5 s of mono
    mData->Play(false);
    boost::shared_ptr<TSoundDataSource> stereo(new TPatternSource(65536, 16384, 2));  // 1 s of stereo
    TStreamSpooler next(stereo);
    mNow += 1001;
    EXPECT_TRUE(mData->Stream());
    EXPECT_TRUE(mData->IsEndOfData());
    mData->SetStreamSpooler(&next);
    EXPECT_TRUE(mData->Stream());  // the mono half buffer is still queued: the stereo data waits
    EXPECT_EQ(next.GetPosition(), 0u);
    mNow += 500;
    EXPECT_TRUE(mData->Stream());
    EXPECT_EQ(next.GetPosition(), 65536u);  // queued once the mono data had played
    mNow += 999;
    EXPECT_TRUE(mData->Stream());
    mNow += 2;
    EXPECT_FALSE(mData->Stream());
    EXPECT_TRUE(mData->IsComplete());
}

TEST(SilentVoice, KeepsTheTimeOfItsQueue) {
    uint32_t now = 0;
    TSilentVoice voice([&now] { return now; });
    ASSERT_TRUE(voice.Create());
    char pcm[4] = {};
    EXPECT_TRUE(voice.Queue(0, pcm, 8000, 2, 1000));   // 2,000 frames of stereo at 1 kHz: 2 s
    EXPECT_FALSE(voice.Queue(1, pcm, 1000, 1, 1000));  // one format at a time
    EXPECT_TRUE(voice.Queue(1, pcm, 2000, 2, 1000));   // 0.5 s
    EXPECT_FALSE(voice.IsStopped());                   // not started yet counts as not stopped
    voice.Play();
    int freed[2];
    now = 1999;
    EXPECT_EQ(voice.UnqueueProcessed(freed), 0);
    now = 2000;
    ASSERT_EQ(voice.UnqueueProcessed(freed), 1);
    EXPECT_EQ(freed[0], 0);
    voice.Pause();
    now = 9000;
    EXPECT_EQ(voice.UnqueueProcessed(freed), 0);
    voice.Resume();
    now = 9500;
    ASSERT_EQ(voice.UnqueueProcessed(freed), 1);
    EXPECT_EQ(freed[0], 1);
    EXPECT_TRUE(voice.IsStopped());
    voice.SetGain(0.25f);
    EXPECT_FLOAT_EQ(voice.GetGain(), 0.25f);
}

}  // namespace
