// The sound output for tests that listen to what the engine plays: OpenAL Soft's loopback device
// as the sound manager's audio device. Nothing reaches a sound card and nothing mixes on its own:
// the test mixes as many frames as its clock (or the game's) moved, so the capture follows that
// clock and no stall of the machine can move a sound in it.
//
//     TLoopbackDevice::TUse use(platform);    // the platform's sound manager now plays here
//     ... move the clock 10 ms, run the game's tasks ...
//     use.Device()->Advance(manager, 10);     // a stream pass, then 10 ms of the mix
#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "al/aldevice.h"
#include "core/platform/platform.h"
#include "core/sound/audiodevice.h"
#include "core/sound/soundmanager.h"

class TLoopbackDevice : public TALDevice {
public:
    static constexpr int kRate = 44100;

    // Stereo 32-bit float at 44.1 kHz, without OpenAL Soft's output limiter: a sum past full
    // scale stays in the capture as a sample beyond +-1 instead of being turned down.
    bool Open() override {
        if (IsOpen()) return true;
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        mRender =
            reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!open || !mRender) return false;
        ALCint const attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                     ALC_FLOAT_SOFT,           ALC_FREQUENCY,   kRate,
                                     ALC_OUTPUT_LIMITER_SOFT,  ALC_FALSE,       0};
        return UseDevice(open(nullptr), attributes);
    }

    // Lets the sound thread finish a whole stream pass (so every stream has taken the clock's
    // news and is refilled), then mixes the given milliseconds onto the capture.
    bool Advance(TSoundManager* manager, uint32_t milliseconds) {
        if (!manager->WaitForStreamPass()) return false;
        Render(static_cast<int>(milliseconds) * kRate / 1000);
        return true;
    }
    void Render(int frames) {
        if (!Device() || frames <= 0) return;
        size_t const at = mSamples.size();
        mSamples.resize(at + static_cast<size_t>(frames) * 2);
        mRender(Device(), &mSamples[at], frames);
    }

    // Interleaved left and right samples, full scale at +-1.
    std::vector<float> mSamples;

    // Gives the platform a new sound manager that plays through a loopback device, for the life
    // of this object; then the platform gets a sound manager on the back end's own device again
    // (and a test after this one finds the back end's maker installed, as the test program set it).
    class TUse {
    public:
        explicit TUse(TPlatform* platform) : mPlatform(platform) {
            // The old manager goes first, while its device's context is still the current one.
            mPlatform->SetSoundManager(nullptr);
            TAudioDevice::SetMaker([]() -> TAudioDevice* { return new TLoopbackDevice(); });
            auto* manager = new TSoundManager();
            TALDevice::Install();
            mPlatform->SetSoundManager(manager);
            manager->Init();
            mDevice = dynamic_cast<TLoopbackDevice*>(TAudioDevice::GetCurrent());
        }
        ~TUse() {
            mPlatform->SetSoundManager(nullptr);
            auto* manager = new TSoundManager();
            mPlatform->SetSoundManager(manager);
            manager->Init();
        }
        TUse(TUse const&) = delete;
        TUse& operator=(TUse const&) = delete;

        // Null when the loopback device could not be opened.
        TLoopbackDevice* Device() const { return mDevice; }
        TSoundManager* Manager() const { return mPlatform->GetSoundManager(); }

    private:
        TPlatform* mPlatform;
        TLoopbackDevice* mDevice = nullptr;
    };

private:
    LPALCRENDERSAMPLESSOFT mRender = nullptr;
};
