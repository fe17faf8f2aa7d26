/*
 * Cross-fades music as a timed task that moves two levels between 0 and 1, one per track. Init
 * takes the outgoing track from the sound system, and Init2 redirects a running change. Animate
 * starts the incoming track on its first tick, fades on later ticks, and at full level passes the
 * track to SetMusic. The system's mMusicChangeTask points back here, so each way out that still
 * has a system clears that pointer first.
 */
#include "soundsystem/fadeandchangemusic.h"

#include <algorithm>

#include "base/gametime.h"
#include "core/platform/platform.h"
#include "core/sound/sound.h"
#include "core/sound/soundinstance.h"
#include "soundsystem/soundsystem.h"

TFadeAndChangeMusic::TFadeAndChangeMusic(TSoundSystem* system) : mSystem(system) {
    SetDelay(kGameTickMs, true, true, false);
    if (TPlatform* platform = TPlatform::GetInstance()) platform->AdoptTask(this);
}

TFadeAndChangeMusic::~TFadeAndChangeMusic() {
    // Cleared only when it still names this task, so the deletion of an old task cannot wipe out a
    // newer one.
    if (mSystem && mSystem->mMusicChangeTask == this) mSystem->mMusicChangeTask = nullptr;
}

void TFadeAndChangeMusic::SetCurSound(str name, boost::shared_ptr<TSound> sound,
                                      boost::shared_ptr<TSoundInstance> instance) {
    mCurrentName = name;
    mCurrentSound = sound;
    mCurrentInstance = instance;
}

void TFadeAndChangeMusic::SetNextSound(str name, boost::shared_ptr<TSound> sound) {
    mNextName = name;
    mNextSound = sound;
}

void TFadeAndChangeMusic::SetTimes(float fadeOut, float fadeIn) {
    // Animate divides by these times, so zero becomes one millisecond, which completes the fade in
    // a single tick of that length or more.
    mFadeOutTime = fadeOut == 0.0f ? 0.001f : fadeOut;
    mFadeInTime = fadeIn == 0.0f ? 0.001f : fadeIn;
    mKilled = false;
    // Makes the next Animate start the new track and restart the clock. The levels are left as
    // they are, since Init2 carries one over.
    mStarted = false;
    mFadingOut = true;
    mFadingIn = true;
}

void TFadeAndChangeMusic::Init(str name, boost::shared_ptr<TSound> sound, float fadeOut, float fadeIn) {
    SetTimes(fadeOut, fadeIn);
    if (mSystem) SetCurSound(mSystem->mCurrentMusicName, mSystem->mMusicSound, mSystem->mMusicInstance);
    SetNextSound(name, sound);
}

void TFadeAndChangeMusic::Init2(str name, boost::shared_ptr<TSound> sound, float fadeOut, float fadeIn) {
    SetTimes(fadeOut, fadeIn);
    // With the outgoing track at 0.3 and the incoming at 0.7, the incoming one takes over at 0.7,
    // and a two-second fade-out then silences it in 1.4 seconds. On a tie the outgoing track
    // stays.
    if (mNextLevel > mCurrentLevel) {
        // The incoming track is the louder one: it becomes the outgoing track, from its level.
        if (mCurrentInstance) mCurrentInstance->Kill();
        SetCurSound(mNextName, mNextSound, mNextInstance);
        mCurrentLevel = mNextLevel;
    } else if (mNextInstance) {
        mNextInstance->Kill();
    }
    // Only this reference is dropped; a track that was just promoted plays on through
    // mCurrentInstance.
    mNextInstance.reset();
    mNextLevel = 0.0f;
    SetNextSound(name, sound);
}

void TFadeAndChangeMusic::Kill() {
    mKilled = true;
    if (mNextInstance) mNextInstance->Kill();
    if (mCurrentInstance) mCurrentInstance->Kill();
    mNextInstance.reset();
    mCurrentInstance.reset();
    // The system has forgotten this task and may go before the task list deletes it.
    if (mSystem && mSystem->mMusicChangeTask == this) mSystem->mMusicChangeTask = nullptr;
    mSystem = nullptr;
}

void TFadeAndChangeMusic::Pause(bool pause) {
    if (mCurrentInstance) mCurrentInstance->Pause(pause);
    if (mNextInstance) mNextInstance->Pause(pause);
}

void TFadeAndChangeMusic::ApplyLevel(boost::shared_ptr<TSoundInstance> const& instance, str const& name,
                                     float level) const {
    if (instance && mSystem) instance->SetVolume(mSystem->MusicVolume(name, level));
}

bool TFadeAndChangeMusic::Animate() {
    if (mKilled || !mSystem) return false;
    uint32_t const now = GetTime();
    if (!mStarted) {
        mLastTime = mStartTime = now;
        mStarted = true;
        TMusicWrapper const* record = mSystem->FindMusicRecord(mNextName);
        // A track without a record loops.
        bool const loop = record ? record->mLoop : true;
        // A null sound gives no instance, yet the levels still run, so the change ends as a fade
        // to silence.
        mNextInstance = mNextSound ? mNextSound->Play(loop) : boost::shared_ptr<TSoundInstance>();
        if (mNextInstance) mNextInstance->SetVolume(0.0f);
        return true;
    }
    // Milliseconds to seconds: a 50 ms tick with a two-second fade-in raises the level by 0.025.
    float const dt = static_cast<float>(now - mLastTime) / 1000.0f;
    mLastTime = now;

    if (mFadingOut) {
        mCurrentLevel = std::max(0.0f, mCurrentLevel - dt / mFadeOutTime);
        ApplyLevel(mCurrentInstance, mCurrentName, mCurrentLevel);
        // The exact comparison works because max returns 0 itself once the level would fall below
        // it; min does the same for 1 further down.
        if (mCurrentLevel == 0.0f) {
            mFadingOut = false;
            if (mCurrentInstance) mCurrentInstance->Kill();
        }
    }
    if (!mFadingIn) return true;
    mNextLevel = std::min(1.0f, mNextLevel + dt / mFadeInTime);
    ApplyLevel(mNextInstance, mNextName, mNextLevel);
    if (mNextLevel != 1.0f) return true;

    // The change is complete; an outgoing track still sounding (a slower fade-out) stops now.
    if (mFadingOut && mCurrentInstance) mCurrentInstance->Kill();
    // Both links are cut before SetMusic, so it runs with no change registered, and the destructor
    // later leaves the system alone. The local copy is needed because mSystem is already null by
    // then.
    TSoundSystem* system = mSystem;
    system->mMusicChangeTask = nullptr;
    mSystem = nullptr;
    system->SetMusic(mNextName, mNextSound, mNextInstance);
    return false;
}
