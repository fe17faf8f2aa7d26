#include "core/sound/sounddata.h"

#include "core/platform/platform.h"
#include "core/sound/mutex.h"
#include "core/sound/sound.h"
#include "core/sound/soundcallback.h"
#include "core/sound/sounddatasource.h"
#include "core/sound/soundinstance.h"
#include "core/sound/soundmanager.h"
#include "core/sound/soundstream.h"

TSoundData::TSoundData() = default;

TSoundData::~TSoundData() = default;

void TSoundData::StreamFinished(TSoundStream* stream) {
    if (!stream) return;
    TMutexLock hold(SoundManagerMutex::mMutex);
    stream->ClearFinishedNotifier();
    // The sound survives whatever the callback does with it.
    boost::shared_ptr<TSound> keep = mOwner ? mOwner->GetRef() : boost::shared_ptr<TSound>();
    bool const shuttingDown = TSound::IsSoundShuttingDown();

    boost::shared_ptr<TSoundInstance> instance = stream->GetInstance().lock();
    if (!instance) return;
    boost::shared_ptr<TSound> next = instance->GetNextSound().lock();
    instance->SetNextSound(boost::weak_ptr<TSound>());
    // After a chained sound took over, the instance plays another sound: it carries on, keeping
    // its stream and its callback for the end of that sound.
    boost::shared_ptr<TSound> playing = instance->GetSound().lock();
    bool const carriesOn = next || (playing && playing.get() != mOwner);

    TSoundCallBack* callback = instance->GetCallBack();
    if (!carriesOn) {
        // The callback sees an ended instance, and can no longer be reached through it.
        if (instance->GetStream() == stream) instance->SetStream(nullptr);
        if (callback) callback->Unwatch(instance);
    }
    if (!next) mInstances.erase(instance);
    if (callback && !shuttingDown) callback->OnComplete(instance, next);
}
