/*
 * Opens the audio device and publishes it as the current one, and at the end releases the streams
 * before closing it, since their voices may come from that device.
 */
#include "core/sound/soundmanagerdata.h"

#include "core/base/debug.h"
#include "core/sound/mutex.h"
#include "core/sound/soundstream.h"
#include "core/sound/soundthread.h"

TSoundManagerData::TSoundManagerData(bool openDevice) {
    if (openDevice) {
        mDevice = TAudioDevice::Make();
        if (mDevice && !mDevice->Open()) mDevice.reset();
        if (mDevice) {
            TMutexLock hold(SoundManagerMutex::mMutex);
            TAudioDevice::SetCurrent(mDevice.get());
        } else {
            WriteDbg("No audio device: sounds play silently");
        }
    }
}

TSoundManagerData::~TSoundManagerData() {
    {
        TMutexLock hold(SoundManagerMutex::mMutex);
        // Moved out first: a stream's destructor may reach the manager while these are cleared.
        auto streams = std::move(mStreams);
        auto delayed = std::move(mDelayedRelease);
        auto finished = std::move(mFinished);
        streams.clear();
        delayed.clear();
        finished.clear();
        // Clears again whatever callbacks added to the members while the local lists were
        // released.
        mStreams.clear();
        mDelayedRelease.clear();
        mFinished.clear();
        if (mDevice) {
            // Withdraws the current device only if it is still this one, so that one published
            // later stays.
            if (TAudioDevice::GetCurrent() == mDevice.get()) TAudioDevice::SetCurrent(nullptr);
            mDevice->Close();
            mDevice.reset();
        }
    }
    mGroupVolumes.clear();
}
