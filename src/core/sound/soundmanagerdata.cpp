#include "core/sound/soundmanagerdata.h"

#include <AL/al.h>

#include "core/base/debug.h"
#include "core/sound/mutex.h"
#include "core/sound/soundstream.h"
#include "core/sound/soundthread.h"

TSoundManagerData::TSoundManagerData(bool openDevice) {
    if (openDevice) {
        mDevice = alcOpenDevice(nullptr);
        if (mDevice) {
            mContext = alcCreateContext(mDevice, nullptr);
            if (mContext && !alcMakeContextCurrent(mContext)) {
                alcDestroyContext(mContext);
                mContext = nullptr;
            }
            if (!mContext) {
                alcCloseDevice(mDevice);
                mDevice = nullptr;
            }
        }
        alGetError();
        if (!mContext) WriteDbg("No audio device: sounds play silently");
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
        mStreams.clear();
        mDelayedRelease.clear();
        mFinished.clear();
        if (mContext) {
            if (alcGetCurrentContext() == mContext) alcMakeContextCurrent(nullptr);
            alcDestroyContext(mContext);
            mContext = nullptr;
        }
        if (mDevice) {
            alcCloseDevice(mDevice);
            mDevice = nullptr;
        }
    }
    mGroupVolumes.clear();
}
