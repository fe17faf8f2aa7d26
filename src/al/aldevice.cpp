/*
 * Opens the default OpenAL device, makes a context on it and hands out voices; Close undoes this
 * in reverse order. After Open or Close the device and the context are either both set or both
 * null, so a failed Open can be tried again.
 */
#include "al/aldevice.h"

#include <AL/al.h>

#include "al/openalvoice.h"

void TALDevice::Install() {
    TAudioDevice::SetMaker([]() -> TAudioDevice* { return new TALDevice(); });
}

bool TALDevice::Open() {
    if (mContext) return true;
    UseDevice(alcOpenDevice(nullptr), nullptr);
    // Drops an error left from opening, so that a later check does not take it for its own.
    alGetError();
    return mContext != nullptr;
}

bool TALDevice::UseDevice(ALCdevice* device, ALCint const* attributes) {
    mDevice = device;
    if (!mDevice) return false;
    mContext = alcCreateContext(mDevice, attributes);
    // A context that cannot be made current is destroyed and then handled like one that was never
    // made.
    if (mContext && !alcMakeContextCurrent(mContext)) {
        alcDestroyContext(mContext);
        mContext = nullptr;
    }
    if (!mContext) {
        alcCloseDevice(mDevice);
        mDevice = nullptr;
        return false;
    }
    return true;
}

std::unique_ptr<TAudioVoice> TALDevice::MakeVoice() {
    return std::unique_ptr<TAudioVoice>(new TOpenALVoice());
}

void TALDevice::Close() {
    if (mContext) {
        // A context has to stop being current before it is destroyed; one that belongs to someone
        // else stays current.
        if (alcGetCurrentContext() == mContext) alcMakeContextCurrent(nullptr);
        alcDestroyContext(mContext);
        mContext = nullptr;
    }
    if (mDevice) {
        alcCloseDevice(mDevice);
        mDevice = nullptr;
    }
}
