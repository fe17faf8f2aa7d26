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

protected:
    // Makes a context with the given attributes on an opened device and makes it current; a
    // device without one is closed again. False when device is null or no context can be made.
    bool UseDevice(ALCdevice* device, ALCint const* attributes);
    ALCdevice* Device() const { return mDevice; }
    bool IsOpen() const { return mContext != nullptr; }

private:
    ALCdevice* mDevice = nullptr;
    ALCcontext* mContext = nullptr;
};
