// A voice on the current OpenAL context.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include "core/sound/audiovoice.h"

class TOpenALVoice : public TAudioVoice {
public:
    TOpenALVoice() = default;
    ~TOpenALVoice() override;

    bool Create() override;
    int UnqueueProcessed(int freed[2]) override;
    bool Queue(int index, void const* pcm, unsigned int bytes, int channels, int rate) override;
    void Play() override;
    void Pause() override;
    void Resume() override;
    bool IsStopped() override;
    void SetGain(float gain) override;
    float GetGain() override;
    void Destroy() override;

private:
    // The objects belong to the context they were made on; once that context is gone
    // (the sound manager was deleted first) they are forgotten, not touched.
    bool Usable() const { return mContext && alcGetCurrentContext() == mContext; }

    ALCcontext* mContext = nullptr;
    ALuint mBuffers[2] = {0, 0};
    bool mHasBuffers = false;
    ALuint mSource = 0;
    bool mHasSource = false;
};
