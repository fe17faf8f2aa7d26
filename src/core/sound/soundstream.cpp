/*
 * Plays a sound through the back end in mData and carries on with a chained sound when the current
 * data runs out. Init registers the stream with the manager, Play starts it, and repeated Stream
 * calls refill the buffers and switch spoolers. What a switch leaves behind (the old spooler, its
 * notifier and the moved instance) is parked until a later pass or the destructor deals with it.
 * Methods call each other while holding the sound lock, so that lock must be re-entrant.
 */
#include "core/sound/soundstream.h"

#include "core/platform/platform.h"
#include "core/sound/mutex.h"
#include "core/sound/soundinstance.h"
#include "core/sound/soundmanager.h"
#include "core/sound/soundstreamdata.h"
#include "core/sound/streamnotify.h"
#include "core/sound/streamspooler.h"

namespace {
float Clamp01(float v) {
    return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
}
}  // namespace

TSoundStream::TSoundStream(TPlatform* platform, TStreamSpooler* spooler, bool loop, int group,
                           boost::shared_ptr<TStreamNotify> notifier)
    : mPlatform(platform), mSpooler(spooler), mNotifier(notifier), mGroup(group), mLoop(loop) {
    TMutexLock hold(SoundManagerMutex::mMutex);
    mData = new TSoundStreamData;
}

TSoundStream::~TSoundStream() {
    TMutexLock hold(SoundManagerMutex::mMutex);
    if (mSpooler) mSpooler->Destroy();
    mSpooler = nullptr;
    if (mNextSpooler) mNextSpooler->Destroy();
    mNextSpooler = nullptr;
    // Kept until the reports below are done: the instance is told of the end of its sound.
    std::vector<boost::shared_ptr<TSoundInstance>> held;
    // Moved out first, because ReleaseFinishedSpoolers would otherwise drop these instances before
    // the reports.
    held.swap(mHeldInstances);
    ReleaseFinishedSpoolers();
    // Each pending notifier is told once; a notifier already told has been cleared.
    boost::weak_ptr<TStreamNotify> pending[3] = {mFinishedNotifier, mNotifier, mNextNotifier};
    mFinishedNotifier.reset();
    mNotifier.reset();
    mNextNotifier.reset();
    // The instance leaves this stream before it is told, so a completion callback sees it ended.
    if (boost::shared_ptr<TSoundInstance> instance = mInstance.lock()) {
        if (instance->GetStream() == this) instance->SetStream(nullptr);
    }
    for (auto& weak : pending) {
        if (boost::shared_ptr<TStreamNotify> notify = weak.lock()) notify->StreamFinished(this);
    }
    mInstance.reset();
    // Deleted after the callbacks, which may still query this stream: GetVolume, for one, reads
    // mData.
    delete mData;
    mData = nullptr;
}

TSoundManager* TSoundStream::Manager() const {
    TPlatform* platform = TPlatform::GetInstance();
    // A stream that outlives its platform gets null here rather than the manager of a later
    // platform.
    if (!platform || platform != mPlatform) return nullptr;
    return platform->GetSoundManager();
}

bool TSoundStream::Init(int rate, int channels, int bits, float seconds) {
    TMutexLock hold(SoundManagerMutex::mMutex);
    TSoundManager* manager = Manager();
    if (!manager || !manager->IsInitialised()) return false;
    bool ok = mData->Init(rate, channels, bits, seconds, mSpooler, mLoop);
    if (ok) manager->RegisterStream(this);
    return ok;
}

void TSoundStream::Play(bool flag) {
    TMutexLock hold(SoundManagerMutex::mMutex);
    TSoundManager* manager = Manager();
    mData->SetVolume(Clamp01(manager ? manager->GetVolume(mGroup) : 1.0f));
    mData->Play(flag);
    if (manager && !manager->IsAppActive()) {
        // Paused after Play because the back end's Play clears its own pause flag. The flag set
        // here lets a later SystemPause(false) resume the sound.
        mSystemPaused = true;
        mData->Pause();
    }
    // An instance that waits for a chained sound carries on with this stream.
    if (boost::shared_ptr<TSoundInstance> instance = mInstance.lock()) {
        if (!instance->GetNextSound().expired()) {
            if (instance->GetStream()) instance->MoveToNextSound();
            instance->SetStream(this);
        }
    }
}

void TSoundStream::SetInstance(boost::weak_ptr<TSoundInstance> instance) {
    TMutexLock hold(SoundManagerMutex::mMutex);
    mInstance = instance;
}

boost::weak_ptr<TSoundInstance> TSoundStream::GetInstance() const {
    TMutexLock hold(SoundManagerMutex::mMutex);
    return mInstance;
}

void TSoundStream::Pause(bool pause) {
    TMutexLock hold(SoundManagerMutex::mMutex);
    if (pause == mPaused) return;
    mPaused = pause;
    if (pause) {
        // Two independent reasons can pause the sound, and it resumes when both are gone: after
        // Pause(true) and SystemPause(true), SystemPause(false) alone leaves it paused until
        // Pause(false).
        mData->Pause();
    } else if (!mSystemPaused) {
        mData->Resume();
    }
}

void TSoundStream::SystemPause(bool pause) {
    TMutexLock hold(SoundManagerMutex::mMutex);
    if (pause == mSystemPaused) return;
    mSystemPaused = pause;
    if (pause) {
        mData->Pause();
    } else if (!mPaused) {
        mData->Resume();
    }
}

void TSoundStream::SetVolume(float volume) {
    TMutexLock hold(SoundManagerMutex::mMutex);
    mData->SetVolume(Clamp01(volume));
}

float TSoundStream::GetVolume() const {
    TMutexLock hold(SoundManagerMutex::mMutex);
    return mData->GetVolume();
}

bool TSoundStream::StreamComplete() {
    TMutexLock hold(SoundManagerMutex::mMutex);
    return mData->IsComplete();
}

bool TSoundStream::Stream(bool) {
    TMutexLock hold(SoundManagerMutex::mMutex);
    bool result = mData->Stream();
    // End of data means a refill read no bytes, though a buffer of the old sound may still be
    // playing. The second refill tries to queue the chained sound right away, and its result
    // replaces the first, which may have said the stream was over.
    if (mData->IsEndOfData() && mNextSpooler) {
        AdvanceStream();
        result = mData->Stream();
    }
    return result;
}

void TSoundStream::AdvanceStream() {
    TMutexLock hold(SoundManagerMutex::mMutex);
    if (!mNextSpooler) return;
    if (mSpooler) mFinishedSpoolers.push_back(mSpooler);
    mSpooler = mNextSpooler;
    mNextSpooler = nullptr;
    // Clears the end-of-data and complete flags left by the old sound and rewinds the new spooler.
    mData->SetStreamSpooler(mSpooler);
    // The ended sound is reported by the next notification pass on the main thread.
    mFinishedNotifier = mNotifier;
    // The game's handle carries on with the chained sound.
    if (boost::shared_ptr<TSoundInstance> instance = mInstance.lock()) {
        instance->MoveToNextSound();
        instance->SetStream(this);
        mHeldInstances.push_back(instance);
    }
    mNotifier = mNextNotifier;
    mNextNotifier.reset();
}

void TSoundStream::ReleaseFinishedSpoolers() {
    TMutexLock hold(SoundManagerMutex::mMutex);
    // Swapped into a local list, so a call back into this stream during the destruction finds the
    // member empty.
    std::vector<TStreamSpooler*> finished;
    finished.swap(mFinishedSpoolers);
    for (TStreamSpooler* spooler : finished) spooler->Destroy();
    std::vector<boost::shared_ptr<TSoundInstance>> held;
    held.swap(mHeldInstances);
    held.clear();
}

// A second call replaces the sound chained before: its spooler is destroyed and its notifier is
// dropped untold. A null spooler leaves nothing chained.
bool TSoundStream::SetNextStreamInfo(boost::shared_ptr<TStreamNotify> notifier, TStreamSpooler* spooler) {
    TMutexLock hold(SoundManagerMutex::mMutex);
    mNextNotifier = notifier;
    if (mNextSpooler) mNextSpooler->Destroy();
    mNextSpooler = spooler;
    return true;
}

void TSoundStream::Kill(bool delayed) {
    TMutexLock hold(SoundManagerMutex::mMutex);
    // Keeps this stream alive until the lock is released, whoever held it last.
    boost::shared_ptr<TSoundStream> self = weak_from_this().lock();
    mData->Pause();
    // The chained sound is dropped here, so no refill can advance to it and the destructor does
    // not report it. mNotifier is left set, so the destructor can still report the current sound.
    if (mNextSpooler) mNextSpooler->Destroy();
    mNextSpooler = nullptr;
    mNextNotifier.reset();
    TSoundManager* manager = Manager();
    if (!manager || !self) return;
    if (delayed) {
        manager->StopStreamDelayed(self);
    } else {
        manager->StopStream(self);
    }
}
