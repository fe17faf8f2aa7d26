/*
 * Turns a file name into a shared sound asset and runs its playing instances. Get finds or
 * registers the asset and gives its data a decoder; Play wraps that decoder in a spooler and a
 * stream and ties them to a new instance, which the data keeps in its set. Pause, Kill and
 * SetCompleteAction reach the stream back through the instance. They do so under the sound lock,
 * and Pause and Kill walk a copy of the set, because an end reported on the way changes it.
 */
#include "core/sound/sound.h"

#include <vector>

#include "core/asset/assetmanager.h"
#include "core/base/debug.h"
#include "core/platform/platform.h"
#include "core/sound/mutex.h"
#include "core/sound/soundcallback.h"
#include "core/sound/sounddata.h"
#include "core/sound/sounddatasource.h"
#include "core/sound/sounddatasourcefactory.h"
#include "core/sound/soundinstance.h"
#include "core/sound/soundmanager.h"
#include "core/sound/soundstream.h"
#include "core/sound/streamspooler.h"

namespace {
// Null both without a platform and without a manager, so callers need one test.
TSoundManager* RunningManager() {
    TPlatform* platform = TPlatform::GetInstance();
    return platform ? platform->GetSoundManager() : nullptr;
}
}  // namespace

// The file "a.ogg" in memory with group 2 gives "a.ogg;1;2"; another group or memory flag gives
// another asset.
str TSound::Handle(str fileName, bool inMemory, int group) {
    return str::getFormatted("%s;%d;%d", fileName.c_str(), inMemory ? 1 : 0, group);
}

bool TSound::IsSoundShuttingDown() {
    TSoundManager* manager = RunningManager();
    return !manager || manager->IsShuttingDown();
}

boost::shared_ptr<TSound> TSound::Get(str name, bool inMemory, int group) {
    if (name.empty()) return boost::shared_ptr<TSound>();
    str fileName = name;
    unsigned int const question = fileName.find('?');
    if (question != static_cast<unsigned int>(-1)) {
        // In "door.ogg?group=3" the '?' is at 8 and "group=" at 9, so the number starts at 9 + 6 =
        // 15. It overrides the group argument and has to be read before the name is cut.
        unsigned int const at = fileName.find(str("group="), 0, question);
        if (at != static_cast<unsigned int>(-1)) group = fileName.substr(at + 6).to_int();
        fileName = fileName.substr(0, static_cast<int>(question));
    }
    // Built from the cut name and the final group, so "door.ogg?group=3" and "door.ogg" asked for
    // with group 3 share one sound.
    str const handle = Handle(fileName, inMemory, group);
    if (boost::shared_ptr<TSound> found = InternalGet(handle)) return found;

    boost::shared_ptr<TSound> sound = InternalNew(handle);
    sound->mData->mFileName = fileName;
    sound->mData->mGroup = group;
    sound->mData->mSource = TSoundDataSourceFactory::Create(fileName, !inMemory);
    // A missing source is only logged: the sound stays registered, HasData is false and Play
    // returns an empty pointer.
    if (!sound->mData->mSource) WriteDbg("TSound::Get: No valid sound file found: %s", fileName.c_str());
    return sound;
}

boost::shared_ptr<TSound> TSound::InternalGet(str handle) {
    TAssetManager* registry = TAssetManager::GetInstance();
    // Without a registry nothing is ever found, so Get makes a new sound on each call.
    if (!registry) return boost::shared_ptr<TSound>();
    return TAsset::GetCast<TSound>(registry->GetAsset(handle));
}

boost::shared_ptr<TSound> TSound::InternalNew(str handle) {
    boost::shared_ptr<TSound> sound(new TSound);
    if (TAssetManager* registry = TAssetManager::GetInstance()) registry->AddAsset(handle, sound);
    return sound;
}

TSound::TSound() : mData(new TSoundData) {
    // A plain pointer, since a shared one would let the data keep its own sound alive. The
    // destructor clears it because others may hold the data for longer.
    mData->mOwner = this;
}

TSound::~TSound() {
    TMutexLock hold(SoundManagerMutex::mMutex);
    // The instances end without their callbacks: the owner of a callback may be going too.
    std::vector<boost::shared_ptr<TSoundInstance>> instances(mData->mInstances.begin(),
                                                             mData->mInstances.end());
    // Detached before Kill, so that StreamFinished finds no callback on these instances.
    for (auto const& instance : instances) {
        if (TSoundCallBack* callback = instance->GetCallBack()) callback->Unwatch(instance);
    }
    mData->mOwner = nullptr;
    Kill();
    // Dropped last: Kill and KillInstance work through mData and would stop nothing without it.
    mData.reset();
}

boost::shared_ptr<TSound> TSound::GetRef() {
    // Empty once the last owner is gone, as when the destructor calls Kill.
    return boost::static_pointer_cast<TSound>(weak_from_this().lock());
}

boost::shared_ptr<TSoundInstance> TSound::Play(bool loop) {
    if (!mData) {
        WriteDbg("Play of uninitialized sound");
        return boost::shared_ptr<TSoundInstance>();
    }
    boost::shared_ptr<TSoundDataSource> source = mData->mSource;
    if (!source) return boost::shared_ptr<TSoundInstance>();
    TPlatform* platform = TPlatform::GetInstance();
    if (!platform || !platform->GetSoundManager()) {
        WriteDbg("No Sound Manager");
        return boost::shared_ptr<TSoundInstance>();
    }
    // Declared before the stream, so it is released after it: a stream that goes at the return
    // still reports its end under the lock.
    TMutexLock hold(SoundManagerMutex::mMutex);
    boost::shared_ptr<TSoundStream> stream(
        new TSoundStream(platform, new TStreamSpooler(source), loop, mData->mGroup, mData));
    boost::shared_ptr<TSoundInstance> instance(new TSoundInstance(stream.get()));
    instance->SetSound(GetRef());
    // The set holds a shared reference, so the sound plays on even if the caller drops the
    // returned instance. StreamFinished or KillInstance takes it out again.
    mData->mInstances.insert(instance);
    // Without an audio device that can make buffers the stream is not registered: it goes with
    // the reference below and reports the end at once, so the instance has already ended.
    stream->Init(source->GetBitRate(), source->GetChannels(), 16, 2.0f);
    stream->Play(false);
    // StreamFinished finds the instance through the stream, so this link must stand before the
    // local stream reference goes.
    stream->SetInstance(instance);
    return instance;
}

bool TSound::Pause(bool pause) {
    if (!mData) return false;
    TMutexLock hold(SoundManagerMutex::mMutex);
    std::vector<boost::shared_ptr<TSoundInstance>> instances(mData->mInstances.begin(),
                                                             mData->mInstances.end());
    for (auto const& instance : instances) {
        TSoundStream* raw = instance->GetStream();
        // The instance has just a plain pointer; the shared reference keeps the stream alive
        // during the call.
        boost::shared_ptr<TSoundStream> stream = raw ? raw->weak_from_this().lock() : nullptr;
        if (stream) stream->Pause(pause);
    }
    return !instances.empty();
}

bool TSound::Kill() {
    // Kept for the walk: a callback may drop the last outside reference to this sound.
    boost::shared_ptr<TSound> self = GetRef();
    boost::shared_ptr<TSoundData> data = mData;
    if (!data) return false;
    TMutexLock hold(SoundManagerMutex::mMutex);
    // Collected first: each kill runs callbacks that may play or kill sounds.
    std::vector<boost::shared_ptr<TSoundInstance>> instances(data->mInstances.begin(),
                                                             data->mInstances.end());
    bool any = false;
    // The call stands left of ||, so it runs for every instance. The other way round, the first
    // true would skip the remaining kills.
    for (auto const& instance : instances) any = KillInstance(instance) || any;
    return any;
}

bool TSound::KillInstance(boost::shared_ptr<TSoundInstance> instance) {
    if (!instance) return false;
    boost::shared_ptr<TSoundData> data = mData;
    // Without data there is no stream to stop, and the instance counts as ended.
    if (!data) return true;
    TMutexLock hold(SoundManagerMutex::mMutex);
    // Erased even when the stream is left playing for a chained sound below, so this sound stops
    // counting the instance either way.
    data->mInstances.erase(instance);
    TSoundStream* raw = instance->GetStream();
    boost::shared_ptr<TSoundStream> stream = raw ? raw->weak_from_this().lock() : nullptr;
    // A stream that moved on to a chained sound belongs to that sound now and keeps playing.
    if (stream && stream->GetNotifier().lock().get() == data.get()) {
        stream->Kill(false);
        // The stream goes with this reference and reports the end of the sound.
        stream.reset();
    }
    return true;
}

void TSound::SetCompleteAction(boost::shared_ptr<TSoundInstance> instance, TSoundCallBack* callback,
                               boost::shared_ptr<TSound> next) {
    if (!instance || !mData) return;
    TMutexLock hold(SoundManagerMutex::mMutex);
    TSoundCallBack* previous = instance->GetCallBack();
    // Stays false when the instance has no stream any more, or when the stream does not accept the
    // chained sound. The callback is then told at the end of this method instead of being attached
    // for later.
    bool attached = false;
    if (!next) {
        if (!callback) {
            if (previous) previous->Unwatch(instance);
            instance->SetNextSound(boost::weak_ptr<TSound>());
            return;
        }
        if (instance->GetStream()) {
            callback->Watch(instance);
            // The instance is tied to this sound again and loses a sound chained earlier, so
            // StreamFinished treats the coming end as final.
            instance->SetSound(GetRef());
            instance->SetNextSound(boost::weak_ptr<TSound>());
            attached = true;
        }
    } else {
        TSoundStream* stream = instance->GetStream();
        boost::shared_ptr<TSoundDataSource> source = next->mData ? next->mData->mSource : nullptr;
        // A next sound without data gives a spooler with a null source; whether it can follow is
        // decided by SetNextStreamInfo.
        TStreamSpooler* spooler = new TStreamSpooler(source);
        if (stream && stream->SetNextStreamInfo(next->mData, spooler)) {
            instance->SetNextSound(next);
            if (callback) {
                callback->Watch(instance);
            } else if (previous) {
                // Chaining without a callback also removes the earlier one, so it is not told
                // about this end.
                previous->Unwatch(instance);
            }
            attached = true;
        } else {
            // The stream did not take the spooler over, so it has to be let go here.
            spooler->Destroy();
        }
    }
    // The sound has already ended (no device, a very short sound, a failed start): the callback
    // is told now rather than never.
    if (!attached && callback && !IsSoundShuttingDown())
        callback->OnComplete(instance, boost::shared_ptr<TSound>());
}

float TSound::GetSoundLength() {
    if (!mData || !mData->mSource) return 0.0f;
    return static_cast<float>(mData->mSource->GetSeconds());
}

str TSound::GetName() const {
    return mData ? mData->mFileName : str();
}

int TSound::GetGroup() const {
    return mData ? mData->mGroup : -1;
}

bool TSound::HasData() const {
    return mData && mData->mSource;
}

int TSound::GetInstanceCount() const {
    if (!mData) return 0;
    TMutexLock hold(SoundManagerMutex::mMutex);
    return static_cast<int>(mData->mInstances.size());
}
