// The voice of a machine without an audio device: it plays nothing but keeps the time each
// queued buffer would take, so sounds end when they would have ended and report it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>

#include "core/sound/audiovoice.h"

class TSilentVoice : public TAudioVoice {
public:
    // now: milliseconds of a steady clock.
    explicit TSilentVoice(std::function<uint32_t()> now);

    bool Create() override;
    int UnqueueProcessed(int freed[2]) override;
    bool Queue(int index, void const* pcm, unsigned int bytes, int channels, int rate) override;
    void Play() override;
    void Pause() override;
    void Resume() override;
    bool IsStopped() override;
    void SetGain(float gain) override { mGain = gain; }
    float GetGain() override { return mGain; }
    void Destroy() override;

private:
    enum class eState { kInitial, kPlaying, kPaused, kStopped };
    struct TQueued {
        int index;
        double milliseconds;
    };

    // Moves the play position on to the current time.
    void Advance();

    std::function<uint32_t()> mNow;
    eState mState = eState::kInitial;
    std::deque<TQueued> mPending;    // queued, not yet played (the first one is playing)
    std::deque<TQueued> mProcessed;  // played, waiting to be unqueued
    double mPlayedOfFirst = 0;       // milliseconds of the first pending buffer already played
    uint32_t mLastTime = 0;
    float mGain = 1.0f;
    int mChannels = 0;
    int mRate = 0;
    bool mCreated = false;
};
