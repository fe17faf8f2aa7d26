// The OpenAL back end's audio device: the default OpenAL device with one context, made
// current while the device is open. Its voices are TOpenALVoice. Install registers it as the
// device the sound manager opens.
#pragma once

#include <AL/alc.h>

#include "core/sound/audiodevice.h"

class TALDevice : public TAudioDevice {
public:
    TALDevice() = default;
    ~TALDevice() override { Close(); }
    TALDevice(TALDevice const&) = delete;
    TALDevice& operator=(TALDevice const&) = delete;

    bool Open() override;
    std::unique_ptr<TAudioVoice> MakeVoice() override;
    void Close() override;

    static void Install();

private:
    ALCdevice* mDevice = nullptr;
    ALCcontext* mContext = nullptr;
};
