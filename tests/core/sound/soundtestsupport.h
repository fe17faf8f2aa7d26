// Shared pieces of the sound tests: fixture names, a data source with known bytes, a notifier
// that records its reports, and a pump that runs the main thread's notification pass.
#pragma once

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/base/str.h"
#include "core/platform/platform.h"
#include "core/sound/sounddatasource.h"
#include "core/sound/soundmanager.h"
#include "core/sound/soundstream.h"
#include "core/sound/streamnotify.h"
#include "core/sound/streamspooler.h"
#include "testpaths.h"

// The logical name of a file of tests/data/sound.
inline str SoundFixture(char const* name) {
    return str("::" VELMORA_TEST_DATA "/sound/") + name;
}

// PCM whose byte i is (i * 7 + 3) & 0xFF, at a given rate and channel count.
class TPatternSource : public TSoundDataSource {
public:
    TPatternSource(unsigned int size, int rate = 22050, int channels = 1)
        : mSize(size), mRate(rate), mChannels(channels) {}
    static unsigned char ByteAt(unsigned int i) { return static_cast<unsigned char>((i * 7u + 3u) & 0xFFu); }

    unsigned int Read(void* buffer, unsigned int position, unsigned int length) override {
        TMutexLock hold(mDecoderLock);
        ++mReads;
        if (position >= mSize) return 0;
        unsigned int n = length < mSize - position ? length : mSize - position;
        auto* out = static_cast<unsigned char*>(buffer);
        for (unsigned int k = 0; k < n; ++k) out[k] = ByteAt(position + k);
        return n;
    }
    uint64_t GetRawLength() override { return mSize; }
    int GetBitRate() override { return mRate; }
    int GetChannels() override { return mChannels; }
    double GetSeconds() override { return mRate > 0 ? double(mSize) / (2.0 * mChannels * mRate) : 0.0; }

    int mReads = 0;

private:
    unsigned int mSize;
    int mRate;
    int mChannels;
};

// Records every report: how many, from which thread, whether the manager was shutting down, and
// how far the stream had got by its own measure: whether its voice had played every buffer
// queued, and how many bytes of its sound it had read.
class TRecordingNotify : public TStreamNotify {
public:
    void StreamFinished(TSoundStream* stream) override {
        std::lock_guard<std::mutex> hold(mLock);
        ++mCalls;
        mPlayedOutWhenReported = stream && stream->StreamComplete();
        TStreamSpooler* spooler = stream ? stream->GetSpooler() : nullptr;
        mBytesReadWhenReported = spooler ? spooler->GetPosition() : 0;
        mThreads.push_back(std::this_thread::get_id());
        TPlatform* platform = TPlatform::GetInstance();
        TSoundManager* manager = platform ? platform->GetSoundManager() : nullptr;
        mDuringShutdown = manager && manager->IsShuttingDown();
        mFinishedAt = std::chrono::steady_clock::now();
    }
    int Calls() {
        std::lock_guard<std::mutex> hold(mLock);
        return mCalls;
    }

    std::mutex mLock;
    int mCalls = 0;
    std::vector<std::thread::id> mThreads;
    bool mDuringShutdown = false;
    bool mPlayedOutWhenReported = false;
    uint64_t mBytesReadWhenReported = 0;
    std::chrono::steady_clock::time_point mFinishedAt;
};

// Runs the main thread's notification pass after each stream pass of the sound thread until done()
// holds, for at most the given number of passes; returns done(). For sounds that keep the time of
// a test clock: whether they have ended depends on the passes that saw the clock, not on how long
// the passes took.
inline bool PumpPasses(TSoundManager* manager, std::function<bool()> done, int passes = 20) {
    for (int i = 0; i < passes && !done(); ++i) {
        if (!manager->WaitForStreamPass()) return false;
        manager->HandleNotifications();
    }
    return done();
}

// Runs the main thread's notification pass every couple of milliseconds until done() holds
// or the time is up; returns done(). For sounds that play in real time.
inline bool PumpUntil(TSoundManager* manager, std::function<bool()> done, int timeoutMs = 10000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        manager->HandleNotifications();
    }
    return true;
}
