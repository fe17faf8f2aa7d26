// Changes the music by a cross-fade: starts the incoming track silent on its first tick, fades
// the outgoing track out and the incoming one in, and when the incoming track is at full level
// hands it to the sound system as the current music. Runs in the platform's task list; the
// sound system keeps a plain pointer to it while it runs.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>

#include "core/base/str.h"
#include "core/window/animtask.h"

class TSound;
class TSoundInstance;
class TSoundSystem;

class TFadeAndChangeMusic : public TAnimTask {
public:
    // Adopted by the platform's task list.
    explicit TFadeAndChangeMusic(TSoundSystem* system);
    ~TFadeAndChangeMusic() override;

    void SetCurSound(str name, boost::shared_ptr<TSound> sound, boost::shared_ptr<TSoundInstance> instance);
    void SetNextSound(str name, boost::shared_ptr<TSound> sound);
    // A new change from the sound system's current music to the track. Times in seconds.
    void Init(str name, boost::shared_ptr<TSound> sound, float fadeOut, float fadeIn);
    // A change asked for while this one runs: the louder of the two tracks fading now keeps
    // fading out, the other stops, and the new track fades in from silence.
    void Init2(str name, boost::shared_ptr<TSound> sound, float fadeOut, float fadeIn);
    bool Animate() override;

    // Ends the change on its next tick without handing anything over; stops both tracks it
    // holds (the incoming one would otherwise sound on, held by nothing).
    void Kill();
    // The sound system is going: the task ends on its next tick without touching it.
    void Forget() { mSystem = nullptr; }
    // Pauses or resumes both tracks of the change.
    void Pause(bool pause);

    float GetCurrentLevel() const { return mCurrentLevel; }
    float GetNextLevel() const { return mNextLevel; }
    boost::shared_ptr<TSoundInstance> GetCurrentInstance() const { return mCurrentInstance; }
    boost::shared_ptr<TSoundInstance> GetNextInstance() const { return mNextInstance; }
    str const& GetNextName() const { return mNextName; }
    bool IsKilled() const { return mKilled; }

private:
    void SetTimes(float fadeOut, float fadeIn);
    // Puts the track's music level on the instance.
    void ApplyLevel(boost::shared_ptr<TSoundInstance> const& instance, str const& name, float level) const;

    TSoundSystem* mSystem;
    float mFadeOutTime = 1.0f;
    float mFadeInTime = 1.0f;
    boost::shared_ptr<TSoundInstance> mCurrentInstance;
    boost::shared_ptr<TSound> mNextSound;
    boost::shared_ptr<TSound> mCurrentSound;
    boost::shared_ptr<TSoundInstance> mNextInstance;
    uint32_t mStartTime = 0;
    uint32_t mLastTime = 0;
    float mCurrentLevel = 1.0f;
    float mNextLevel = 0.0f;
    bool mFadingOut = false;
    bool mFadingIn = false;
    bool mStarted = false;
    bool mKilled = false;
    str mNextName;
    str mCurrentName;
};
