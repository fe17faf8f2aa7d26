// The state of the sound manager: the stream registries, the volumes, the sound thread and the
// audio device (opened by the constructor, closed by the destructor).
#pragma once

#include <boost/shared_ptr.hpp>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "core/sound/audiodevice.h"

class SoundThread;
class TSoundStream;

class TSoundManagerData {
public:
    // openDevice false: no device is opened (every sound plays silently and keeps time). An
    // opened device becomes the one streams play through until this is deleted.
    explicit TSoundManagerData(bool openDevice);
    ~TSoundManagerData();
    TSoundManagerData(TSoundManagerData const&) = delete;
    TSoundManagerData& operator=(TSoundManagerData const&) = delete;

    bool HasDevice() const { return mDevice != nullptr; }

    // The streams the sound thread services, in registration order.
    std::vector<boost::shared_ptr<TSoundStream>> mStreams;
    float mMasterVolume = 1.0f;
    std::map<int, float> mGroupVolumes;
    // Streams killed with delayed release: dropped by the next notification pass.
    std::vector<boost::shared_ptr<TSoundStream>> mDelayedRelease;
    // Streams that played to their end: reported and dropped by the next notification pass,
    // so that completion callbacks and the last release happen on the main thread.
    std::vector<boost::shared_ptr<TSoundStream>> mFinished;
    std::unique_ptr<SoundThread> mThread;
    // The stream passes the sound thread has begun and finished, under mPassLock; mPassDone is
    // told at the end of each.
    std::mutex mPassLock;
    std::condition_variable mPassDone;
    uint64_t mPassesBegun = 0;
    uint64_t mPassesFinished = 0;

private:
    std::unique_ptr<TAudioDevice> mDevice;  // open, or null
};
