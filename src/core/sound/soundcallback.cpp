/*
 * Keeps both sides of a watch in step: the weak set held here and the plain pointer each instance
 * holds back. Watch takes an instance over from an earlier callback, while Unwatch and the
 * destructor clear the pointer only if it still leads here. All of it runs under the sound lock.
 */
#include "core/sound/soundcallback.h"

#include "core/sound/mutex.h"
#include "core/sound/soundinstance.h"

TSoundCallBack::TSoundCallBack() = default;

TSoundCallBack::~TSoundCallBack() {
    TMutexLock hold(SoundManagerMutex::mMutex);
    // Collected first: the set is not walked while instances change.
    auto watched = std::move(mInstances);
    mInstances.clear();
    for (auto const& weak : watched) {
        boost::shared_ptr<TSoundInstance> instance = weak.lock();
        if (instance && instance->GetCallBack() == this) instance->SetCallBack(nullptr);
    }
}

void TSoundCallBack::Watch(boost::shared_ptr<TSoundInstance> const& instance) {
    if (!instance) return;
    TMutexLock hold(SoundManagerMutex::mMutex);
    TSoundCallBack* previous = instance->GetCallBack();
    // An instance has one callback at a time. The earlier one must drop it, or its set would keep
    // an instance that no longer reports to it.
    if (previous && previous != this) previous->Unwatch(instance);
    mInstances.insert(instance);
    instance->SetCallBack(this);
}

void TSoundCallBack::Unwatch(boost::shared_ptr<TSoundInstance> const& instance) {
    if (!instance) return;
    TMutexLock hold(SoundManagerMutex::mMutex);
    mInstances.erase(instance);
    if (instance->GetCallBack() == this) instance->SetCallBack(nullptr);
}

bool TSoundCallBack::IsWatching(boost::shared_ptr<TSoundInstance> const& instance) const {
    TMutexLock hold(SoundManagerMutex::mMutex);
    return instance && mInstances.count(instance) > 0;
}
