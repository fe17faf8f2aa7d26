// The back end of one sound stream: a voice with two buffers queued in turn. Each refill takes
// the buffers the voice has finished, fills them with up to 64 KB of PCM from the stream's
// spooler and queues them again. Every call holds the sound lock.
#pragma once

#include <memory>

#include "core/sound/audiovoice.h"

class TStreamSpooler;

class TSoundStreamData {
public:
    static constexpr unsigned int kStreamBufferSize = 65536;

    TSoundStreamData() = default;
    ~TSoundStreamData();
    TSoundStreamData(TSoundStreamData const&) = delete;
    TSoundStreamData& operator=(TSoundStreamData const&) = delete;

    // Uses this voice instead of the default one (tests); call before Init.
    void SetVoice(std::unique_ptr<TAudioVoice> voice);

    // Keeps the spooler (not owned) and makes the voice: one of the current audio device,
    // else a silent one that keeps time. False when the buffers cannot be made.
    bool Init(int, int, int, float, TStreamSpooler* spooler, bool loop);
    void SetStreamSpooler(TStreamSpooler* spooler);
    void Play(bool);
    bool Stream();
    bool StreamHelper();
    void Pause();
    void Resume();
    void SetVolume(float volume);
    float GetVolume() const;
    void Destroy();

    bool IsComplete() const { return mComplete; }
    bool IsEndOfData() const { return mEndOfData; }
    bool IsStarted() const { return mStarted; }
    bool IsPaused() const { return mPaused; }

private:
    bool mLoop = false;
    bool mStarted = false;
    bool mComplete = false;
    bool mEndOfData = false;
    bool mPaused = false;
    TStreamSpooler* mSpooler = nullptr;
    int mBufferFree[2] = {1, 1};
    // The format of the buffers now queued: a source plays one format at a time.
    int mQueuedChannels = 0;
    int mQueuedRate = 0;
    std::unique_ptr<TAudioVoice> mVoice;
};
