// The engine's sound service: the audio device, the registry of playing streams, the master and
// group volumes, and the sound thread that keeps every registered stream fed. Stream-finished
// notifications reach the game only on the main thread, through HandleNotifications, which the
// event pump calls after each wait.
#pragma once

#include <atomic>
#include <boost/shared_ptr.hpp>
#include <cstdint>

#include "core/time/clock.h"

class TSoundManagerData;
class TSoundStream;

class TSoundManager {
public:
    // Opens the default audio device; without one every sound plays silently, keeping time.
    TSoundManager();
    // openDevice false: never opens a device (a machine without sound).
    explicit TSoundManager(bool openDevice);
    virtual ~TSoundManager();
    TSoundManager(TSoundManager const&) = delete;
    TSoundManager& operator=(TSoundManager const&) = delete;

    // Starts the sound thread on the first call; returns true.
    bool Init();

    // The master volume times the group's own volume (when it has one); -1 reads the master.
    float GetVolume(int group);
    // Virtual so that tests can record what the game sets.
    virtual void SetVolume(float volume);
    virtual void SetTypeVolume(int group, float volume);
    void UpdateAllVolumes();
    void SetStreamVolume(boost::shared_ptr<TSoundStream> stream);

    void RegisterStream(TSoundStream* stream);
    void StopStream(boost::shared_ptr<TSoundStream> stream);
    void StopStreamDelayed(boost::shared_ptr<TSoundStream> stream);

    // The stream pass of the sound thread: refills every stream and sets aside those that ended.
    void InternalHandleNotifications(bool);
    // Whether any stream is registered (the sound thread has refills to do).
    bool HasStreams();
    // Wakes the sound thread and blocks until it has finished a whole stream pass begun after
    // this call, so a caller that changed what the streams see (a test's clock) knows the
    // streams have seen it. False when there is no sound thread, or when no pass ended within
    // timeoutMs (a stopped thread; the time is a safety net, not a measure).
    bool WaitForStreamPass(int timeoutMs = 60000);
    // Main thread: reports ended sounds and drops the streams set aside for release.
    void HandleNotifications();
    // Pauses (false) or resumes (true) every stream, only when the value changes.
    void AppActivate(bool active);

    bool IsInitialised() const { return mInitialised.load(); }
    bool IsShuttingDown() const { return mShuttingDown.load(); }
    bool IsAppActive() const { return mAppActive.load(); }
    bool HasAudioDevice() const;
    // Milliseconds since Init.
    uint32_t GetTime() const { return mClock.GetTime(); }
    // The number of registered streams (tests, diagnostics).
    int GetStreamCount();

private:
    TSoundManagerData* mData;
    std::atomic<bool> mInitialised{false};
    std::atomic<bool> mShuttingDown{false};
    std::atomic<bool> mAppActive{true};
    TClock mClock;
};
