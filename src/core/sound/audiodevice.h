// The sound output the sound manager opens: a back end's device (the OpenAL one: TALDevice)
// that makes the voices streams play through. The back end installs its maker once at
// start-up; without one there is no device and every sound plays silently, keeping time.
#pragma once

#include <memory>

#include "core/sound/audiovoice.h"

class TAudioDevice {
public:
    virtual ~TAudioDevice() = default;

    // Opens the system's default output; false when there is none.
    virtual bool Open() = 0;
    // A new voice playing through the open device (not made yet: see TAudioVoice::Create).
    virtual std::unique_ptr<TAudioVoice> MakeVoice() = 0;
    // Closes the device. Voices made on it are forgotten by the back end, not touched.
    virtual void Close() = 0;

    // A new, closed device from the back end's maker; null when no back end is installed.
    using TMaker = TAudioDevice* (*)();
    static void SetMaker(TMaker maker);
    static std::unique_ptr<TAudioDevice> Make();

    // The device streams play through now: the last one the sound manager opened, until it
    // is closed. Null when sounds play silently.
    static TAudioDevice* GetCurrent();
    static void SetCurrent(TAudioDevice* device);
};
