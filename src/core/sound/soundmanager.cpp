/*
 * Feeds the registered streams, sets their volumes and reports their ends. RegisterStream puts a
 * stream into mStreams; a pass of InternalHandleNotifications refills it and moves it to mFinished
 * once it has ended; HandleNotifications then reports and releases it. The lists and volumes are
 * guarded by the sound lock, the pass counters by a lock of their own. Init has to come first,
 * since passes return at once before it.
 */
#include "core/sound/soundmanager.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "core/base/debug.h"
#include "core/sound/mutex.h"
#include "core/sound/soundmanagerdata.h"
#include "core/sound/soundstream.h"
#include "core/sound/soundthread.h"
#include "core/sound/streamnotify.h"

namespace {
using TStreamList = std::vector<boost::shared_ptr<TSoundStream>>;

// The result tells StopStreamDelayed whether the stream was registered at all.
bool RemoveFrom(TStreamList& list, boost::shared_ptr<TSoundStream> const& stream) {
    auto it = std::find(list.begin(), list.end(), stream);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

// Gives the notifier its report once: it is cleared before it is called.
void Report(boost::shared_ptr<TSoundStream> const& stream, bool finishedNotifier) {
    // Locked before the stream's link is cleared, so the notifier is still at hand, and alive, for
    // the call below.
    boost::shared_ptr<TStreamNotify> notify =
        (finishedNotifier ? stream->GetFinishedNotifier() : stream->GetNotifier()).lock();
    if (finishedNotifier) {
        stream->ClearFinishedNotifier();
    } else {
        stream->ClearNotifier();
    }
    if (notify) notify->StreamFinished(stream.get());
}
}  // namespace

TSoundManager::TSoundManager() : TSoundManager(true) {}

TSoundManager::TSoundManager(bool openDevice) : mData(new TSoundManagerData(openDevice)) {}

TSoundManager::~TSoundManager() {
    // No stream pass runs after this; then streams are dropped without completion callbacks.
    mData->mThread.reset();
    // Set before the delete: a stream that reports its end while the data goes makes
    // StreamFinished ask IsSoundShuttingDown, which then holds the callback back.
    mShuttingDown.store(true);
    delete mData;
    mData = nullptr;
}

bool TSoundManager::Init() {
    if (mInitialised.load()) return true;
    mData->mThread.reset(new SoundThread(this));
    mData->mThread->StartTask();
    mClock.Reset();
    mClock.Start();
    // Set last: a pass that the new thread begins earlier returns without touching streams or
    // counters.
    mInitialised.store(true);
    return true;
}

bool TSoundManager::HasAudioDevice() const {
    return mData && mData->HasDevice();
}

float TSoundManager::GetVolume(int group) {
    TMutexLock hold(SoundManagerMutex::mMutex);
    auto found = mData->mGroupVolumes.find(group);
    // A group without a volume of its own plays at the master volume. With master 0.8 and group
    // 0.5 the result is 0.4.
    if (found == mData->mGroupVolumes.end()) return mData->mMasterVolume;
    return mData->mMasterVolume * found->second;
}

void TSoundManager::SetVolume(float volume) {
    {
        TMutexLock hold(SoundManagerMutex::mMutex);
        mData->mMasterVolume = volume;
    }
    UpdateAllVolumes();
}

void TSoundManager::SetTypeVolume(int group, float volume) {
    {
        TMutexLock hold(SoundManagerMutex::mMutex);
        mData->mGroupVolumes[group] = volume;
    }
    UpdateAllVolumes();
}

void TSoundManager::UpdateAllVolumes() {
    TMutexLock hold(SoundManagerMutex::mMutex);
    TStreamList streams = mData->mStreams;
    for (auto const& stream : streams) SetStreamVolume(stream);
}

void TSoundManager::SetStreamVolume(boost::shared_ptr<TSoundStream> stream) {
    if (!stream) return;
    TMutexLock hold(SoundManagerMutex::mMutex);
    // For 0.3 the gain goes to 0.35 and back, for 1.0 to 0.95 and back. Stepping up below 0.5 and
    // down from there keeps the detour within 0..1 for a volume in that range.
    float v = GetVolume(stream->GetGroup());
    // The gain always moves before it settles on v.
    stream->SetVolume(v < 0.5f ? v + 0.05f : v - 0.05f);
    stream->SetVolume(v);
}

void TSoundManager::RegisterStream(TSoundStream* stream) {
    if (!stream) return;
    boost::shared_ptr<TSoundStream> owned = stream->weak_from_this().lock();
    if (!owned) {
        WriteDbg("TSoundManager::RegisterStream: the stream is not held by a shared pointer");
        return;
    }
    TMutexLock hold(SoundManagerMutex::mMutex);
    // A stream listed twice would be refilled twice in one pass, so a repeated call changes
    // nothing.
    if (std::find(mData->mStreams.begin(), mData->mStreams.end(), owned) == mData->mStreams.end()) {
        mData->mStreams.push_back(owned);
        // The thread may be sleeping for want of streams: this one needs its refills now.
        if (mData->mThread) mData->mThread->Wake();
    }
}

bool TSoundManager::HasStreams() {
    TMutexLock hold(SoundManagerMutex::mMutex);
    return !mData->mStreams.empty();
}

void TSoundManager::StopStream(boost::shared_ptr<TSoundStream> stream) {
    TMutexLock hold(SoundManagerMutex::mMutex);
    RemoveFrom(mData->mStreams, stream);
    RemoveFrom(mData->mDelayedRelease, stream);
    // Leaving this list also withdraws the reports that HandleNotifications would have made for
    // the stream.
    RemoveFrom(mData->mFinished, stream);
}

void TSoundManager::StopStreamDelayed(boost::shared_ptr<TSoundStream> stream) {
    TMutexLock hold(SoundManagerMutex::mMutex);
    // The list keeps the stream alive until the next HandleNotifications. A stream that is not
    // registered is left as it is.
    if (RemoveFrom(mData->mStreams, stream)) mData->mDelayedRelease.push_back(stream);
}

void TSoundManager::InternalHandleNotifications(bool) {
    if (!mInitialised.load()) return;
    {
        // Counted before the streams are touched, so WaitForStreamPass can tell a pass that began
        // before its call from a later one.
        std::lock_guard<std::mutex> count(mData->mPassLock);
        ++mData->mPassesBegun;
    }
    {
        TMutexLock hold(SoundManagerMutex::mMutex);
        TStreamList& streams = mData->mStreams;
        // The index stays put after an erase: when b ends in a, b, c at index 1, c moves to 1 and
        // is handled next.
        for (size_t i = 0; i < streams.size();) {
            boost::shared_ptr<TSoundStream> stream = streams[i];
            stream->Stream(false);
            if (stream->StreamComplete() && !stream->IsLooping()) {
                // Reported and released on the main thread; the sound thread never drops the
                // last reference of a stream.
                mData->mFinished.push_back(stream);
                streams.erase(streams.begin() + static_cast<long>(i));
            } else {
                ++i;
            }
        }
    }
    {
        std::lock_guard<std::mutex> count(mData->mPassLock);
        ++mData->mPassesFinished;
    }
    mData->mPassDone.notify_all();
}

bool TSoundManager::WaitForStreamPass(int timeoutMs) {
    if (!mData || !mData->mThread) return false;
    std::unique_lock<std::mutex> count(mData->mPassLock);
    // A pass under way may have begun before the caller's change: the next one to begin has not.
    uint64_t const target = mData->mPassesBegun + 1;
    // With 5 passes begun and 4 finished, the target is 6, so the end of the running fifth is not
    // enough. The count lock is held until wait_for sleeps, so the awaited end cannot slip by
    // unseen; a timeout returns false.
    mData->mThread->Wake();
    return mData->mPassDone.wait_for(count, std::chrono::milliseconds(timeoutMs),
                                     [&] { return mData->mPassesFinished >= target; });
}

void TSoundManager::HandleNotifications() {
    TMutexLock hold(SoundManagerMutex::mMutex);
    // Moved out first: callbacks may start or kill sounds while these are walked.
    TStreamList delayed = std::move(mData->mDelayedRelease);
    mData->mDelayedRelease.clear();
    // Drops the references held for StopStreamDelayed. A stream stopped that way from now on goes
    // into the emptied member list and waits for the next call.
    delayed.clear();

    TStreamList finished = std::move(mData->mFinished);
    mData->mFinished.clear();
    for (auto const& stream : finished) {
        // The finished notifier goes first, so a sound that a chained one followed is reported
        // before the chained one.
        Report(stream, true);
        Report(stream, false);
        stream->ReleaseFinishedSpoolers();
    }
    finished.clear();

    // A copy, because callbacks run below may register or stop streams; its references also keep
    // the streams alive during the walk.
    TStreamList streams = mData->mStreams;
    for (auto const& stream : streams) {
        if (!stream->GetFinishedNotifier().expired()) Report(stream, true);
        stream->ReleaseFinishedSpoolers();
    }
}

void TSoundManager::AppActivate(bool active) {
    TMutexLock hold(SoundManagerMutex::mMutex);
    // A repeated call with the same state ends here, so SystemPause reaches the streams once per
    // change.
    if (active == mAppActive.load()) return;
    mAppActive.store(active);
    TStreamList streams = mData->mStreams;
    for (auto const& stream : streams) stream->SystemPause(!active);
    // Volumes are applied anew after the streams have left the system pause.
    if (active) UpdateAllVolumes();
}

int TSoundManager::GetStreamCount() {
    TMutexLock hold(SoundManagerMutex::mMutex);
    return static_cast<int>(mData->mStreams.size());
}
