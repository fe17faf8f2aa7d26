#include "core/sound/audiodevice.h"

#include <atomic>

namespace {
TAudioDevice::TMaker gAudioDeviceMaker = nullptr;
// Read by the sound thread when a stream starts, written by the main thread.
std::atomic<TAudioDevice*> gCurrentAudioDevice{nullptr};
}  // namespace

void TAudioDevice::SetMaker(TMaker maker) {
    gAudioDeviceMaker = maker;
}

std::unique_ptr<TAudioDevice> TAudioDevice::Make() {
    return std::unique_ptr<TAudioDevice>(gAudioDeviceMaker ? gAudioDeviceMaker() : nullptr);
}

TAudioDevice* TAudioDevice::GetCurrent() {
    return gCurrentAudioDevice.load();
}

void TAudioDevice::SetCurrent(TAudioDevice* device) {
    gCurrentAudioDevice.store(device);
}
