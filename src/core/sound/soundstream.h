// Plays one sound (and the chained sounds after it) through a back end of its own. The sound
// manager registers every initialised stream and refills it from the sound thread; the stream
// tells its notifier when a sound ends. Every operation holds the sound lock.
#pragma once

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include <vector>

class TPlatform;
class TSoundManager;
class TSoundInstance;
class TSoundStreamData;
class TStreamNotify;
class TStreamSpooler;

class TSoundStream : public boost::enable_shared_from_this<TSoundStream> {
public:
    // Takes ownership of the spooler; keeps a weak reference to the notifier.
    TSoundStream(TPlatform* platform, TStreamSpooler* spooler, bool loop, int group,
                 boost::shared_ptr<TStreamNotify> notifier);
    virtual ~TSoundStream();
    TSoundStream(TSoundStream const&) = delete;
    TSoundStream& operator=(TSoundStream const&) = delete;

    // Prepares the back end and registers the stream; the stream must be held by a shared pointer.
    bool Init(int rate, int channels, int bits, float seconds);
    void Play(bool);
    void Pause(bool pause);
    void SystemPause(bool pause);
    void SetVolume(float volume);
    bool StreamComplete();
    bool Stream(bool);
    void AdvanceStream();
    bool SetNextStreamInfo(boost::shared_ptr<TStreamNotify> notifier, TStreamSpooler* spooler);
    // Stops the stream and leaves the manager: at once, or (delayed) in the next notification pass.
    void Kill(bool delayed);

    int GetGroup() const { return mGroup; }
    bool IsLooping() const { return mLoop; }
    bool IsPaused() const { return mPaused; }
    bool IsSystemPaused() const { return mSystemPaused; }
    float GetVolume() const;
    TStreamSpooler* GetSpooler() const { return mSpooler; }
    TSoundStreamData* GetBackEnd() const { return mData; }

    // The instance playing through this stream (set by TSound::Play after Play).
    void SetInstance(boost::weak_ptr<TSoundInstance> instance);
    boost::weak_ptr<TSoundInstance> GetInstance() const;

    boost::weak_ptr<TStreamNotify> GetNotifier() const { return mNotifier; }
    void ClearNotifier() { mNotifier.reset(); }
    boost::weak_ptr<TStreamNotify> GetFinishedNotifier() const { return mFinishedNotifier; }
    void ClearFinishedNotifier() { mFinishedNotifier.reset(); }
    // Main thread: destroys the readers of sounds that were followed by a chained sound (their
    // last hold on a sound's data source is given up here, not on the sound thread), and drops
    // the references the sound thread took while it moved an instance on.
    void ReleaseFinishedSpoolers();

private:
    // The sound manager of the running platform; null once it is gone.
    TSoundManager* Manager() const;

    TPlatform* mPlatform;
    TStreamSpooler* mSpooler;
    TStreamSpooler* mNextSpooler = nullptr;
    std::vector<TStreamSpooler*> mFinishedSpoolers;
    boost::weak_ptr<TStreamNotify> mNotifier;
    boost::weak_ptr<TStreamNotify> mNextNotifier;
    boost::weak_ptr<TStreamNotify> mFinishedNotifier;
    TSoundStreamData* mData = nullptr;
    boost::weak_ptr<TSoundInstance> mInstance;
    // Instances the sound thread held while moving them onto a chained sound; released on the
    // main thread, so the last reference of an instance is never dropped on the sound thread.
    std::vector<boost::shared_ptr<TSoundInstance>> mHeldInstances;
    int mGroup;
    bool mLoop;
    bool mPaused = false;
    bool mSystemPaused = false;
};
