// The game's handle on one playing sound: it points at the stream that plays for it, knows which
// sound it plays and which sound is chained to follow, and carries the completion callback. When
// a chained sound takes over, the same instance carries on with it. Every field is read and
// written under the sound lock.
#pragma once

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

class TSound;
class TSoundCallBack;
class TSoundStream;

class TSoundInstance : public boost::enable_shared_from_this<TSoundInstance> {
public:
    explicit TSoundInstance(TSoundStream* stream);
    virtual ~TSoundInstance();
    TSoundInstance(TSoundInstance const&) = delete;
    TSoundInstance& operator=(TSoundInstance const&) = delete;

    // True pauses, false resumes; nothing once the sound has ended.
    void Pause(bool pause);
    // The stream's own gain, clamped to 0..1 (not scaled by the group volume).
    void SetVolume(float volume);
    // Runs the callback when the sound ends, and plays next (when given) after it without a gap.
    // A null callback and no sound clear both.
    void SetCompleteAction(TSoundCallBack* callback, boost::shared_ptr<TSound> next);
    // Stops the sound; its completion callback runs as at a natural end.
    void Kill();

    // True while a stream plays for this instance.
    bool IsPlaying() const;
    // The gain of the stream playing for this instance; 0 once it has ended.
    float GetVolume() const;
    bool IsPaused() const;

    // The sound and stream parts below are kept up to date by sounds and streams.
    TSoundStream* GetStream() const;
    void SetStream(TSoundStream* stream);
    boost::weak_ptr<TSound> GetSound() const;
    void SetSound(boost::weak_ptr<TSound> sound);
    boost::weak_ptr<TSound> GetNextSound() const;
    void SetNextSound(boost::weak_ptr<TSound> next);
    // The chained sound takes over: it becomes the sound, and nothing is chained any more.
    void MoveToNextSound();
    TSoundCallBack* GetCallBack() const;
    void SetCallBack(TSoundCallBack* callback);

private:
    TSoundStream* mStream;
    boost::weak_ptr<TSound> mSound;
    boost::weak_ptr<TSound> mNextSound;
    TSoundCallBack* mCallBack = nullptr;
};
