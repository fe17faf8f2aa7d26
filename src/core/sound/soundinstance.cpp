/*
 * Ties one playing sound to its stream, its chained sound and its callback, and passes pause and
 * volume on to the stream. The stream is a plain pointer that becomes null at the end, so it is
 * tested and used under one hold of the sound lock. Kill and SetCompleteAction go through the
 * sound, which owns the set of instances. Sound code calls these methods with the lock already
 * held, so the lock must allow nesting on one thread.
 */
#include "core/sound/soundinstance.h"

#include "core/sound/mutex.h"
#include "core/sound/sound.h"
#include "core/sound/soundstream.h"

TSoundInstance::TSoundInstance(TSoundStream* stream) : mStream(stream) {}

TSoundInstance::~TSoundInstance() = default;

void TSoundInstance::Pause(bool pause) {
    TMutexLock hold(SoundManagerMutex::mMutex);
    if (mStream) mStream->Pause(pause);
}

void TSoundInstance::SetVolume(float volume) {
    TMutexLock hold(SoundManagerMutex::mMutex);
    if (mStream) mStream->SetVolume(volume);
}

void TSoundInstance::SetCompleteAction(TSoundCallBack* callback, boost::shared_ptr<TSound> next) {
    TMutexLock hold(SoundManagerMutex::mMutex);
    // The locked reference keeps the sound alive during the call. If the sound is gone, nothing is
    // set and the callback is not told.
    if (boost::shared_ptr<TSound> sound = mSound.lock()) {
        sound->SetCompleteAction(shared_from_this(), callback, next);
    }
}

void TSoundInstance::Kill() {
    TMutexLock hold(SoundManagerMutex::mMutex);
    // shared_from_this needs an instance that a shared pointer already owns, as Play makes it.
    if (boost::shared_ptr<TSound> sound = mSound.lock()) sound->KillInstance(shared_from_this());
}

bool TSoundInstance::IsPlaying() const {
    TMutexLock hold(SoundManagerMutex::mMutex);
    return mStream != nullptr;
}

float TSoundInstance::GetVolume() const {
    TMutexLock hold(SoundManagerMutex::mMutex);
    return mStream ? mStream->GetVolume() : 0.0f;
}

bool TSoundInstance::IsPaused() const {
    TMutexLock hold(SoundManagerMutex::mMutex);
    return mStream && mStream->IsPaused();
}

TSoundStream* TSoundInstance::GetStream() const {
    TMutexLock hold(SoundManagerMutex::mMutex);
    return mStream;
}

void TSoundInstance::SetStream(TSoundStream* stream) {
    TMutexLock hold(SoundManagerMutex::mMutex);
    mStream = stream;
}

boost::weak_ptr<TSound> TSoundInstance::GetSound() const {
    TMutexLock hold(SoundManagerMutex::mMutex);
    return mSound;
}

void TSoundInstance::SetSound(boost::weak_ptr<TSound> sound) {
    TMutexLock hold(SoundManagerMutex::mMutex);
    mSound = sound;
}

boost::weak_ptr<TSound> TSoundInstance::GetNextSound() const {
    TMutexLock hold(SoundManagerMutex::mMutex);
    return mNextSound;
}

void TSoundInstance::SetNextSound(boost::weak_ptr<TSound> next) {
    TMutexLock hold(SoundManagerMutex::mMutex);
    mNextSound = next;
}

void TSoundInstance::MoveToNextSound() {
    TMutexLock hold(SoundManagerMutex::mMutex);
    // Weak to weak: the sound thread may run this and must not hold a sound.
    mSound = mNextSound;
    // With nothing chained, mSound is now empty too, and Kill and SetCompleteAction have no
    // effect.
    mNextSound.reset();
}

TSoundCallBack* TSoundInstance::GetCallBack() const {
    TMutexLock hold(SoundManagerMutex::mMutex);
    return mCallBack;
}

void TSoundInstance::SetCallBack(TSoundCallBack* callback) {
    TMutexLock hold(SoundManagerMutex::mMutex);
    mCallBack = callback;
}
