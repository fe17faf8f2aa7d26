// One playing voice: a source with two PCM buffers queued on it in turn. The OpenAL voice plays
// through the device; the silent voice stands in when there is no device and only keeps time.
#pragma once

class TAudioVoice {
public:
    virtual ~TAudioVoice() = default;

    // Makes the two buffers and the source; false when the buffers cannot be made.
    virtual bool Create() = 0;
    // Unqueues the buffers the source has finished, in play order; stores their indices (0 or 1)
    // in freed and returns how many there were.
    virtual int UnqueueProcessed(int freed[2]) = 0;
    // Uploads 16-bit PCM into buffer index and queues it on the source; false when it could not
    // be queued.
    virtual bool Queue(int index, void const* pcm, unsigned int bytes, int channels, int rate) = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // True when the source has played everything queued (or was stopped).
    virtual bool IsStopped() = 0;
    virtual void SetGain(float gain) = 0;
    virtual float GetGain() = 0;
    // Stops the source and deletes it and the buffers; a second call does nothing.
    virtual void Destroy() = 0;
};
