// One sound of an ambience: it waits a drawn delay, plays its sound (once, or looping), waits
// a drawn pause after the sound ends and starts again with new draws. Its values come from
// the lists of its section of the ambience file. Owned by its stream.
#pragma once

#include <boost/shared_ptr.hpp>
#include <map>
#include <memory>

#include "ambience/selementparam.h"
#include "core/base/str.h"

class TAmbientSoundDeadNotifier;
class TSound;
class TSoundInstance;

class TAmbientElement {
public:
    static constexpr int kAmbientGroup = 1003;

    // One playing instance with its notifier.
    struct sInstanseWithCB {
        sInstanseWithCB();
        ~sInstanseWithCB();
        boost::shared_ptr<TSoundInstance> mInstance;
        std::unique_ptr<TAmbientSoundDeadNotifier> mNotifier;
    };

    TAmbientElement();
    ~TAmbientElement();
    TAmbientElement(TAmbientElement const&) = delete;
    TAmbientElement& operator=(TAmbientElement const&) = delete;

    void Create(str name, str streamName);
    // A copy under the key, replacing one of that key.
    void AddParam(str key, sElementParam param);
    // Looks its sound up in the loaded resource groups.
    void Init();
    // A new cycle with new draws, from its delay.
    void Start();
    void Update(float dt);
    // Starts the sound when none of this element plays.
    void PlayElement();
    // The instance of that id ended: it goes; with none left the element pauses.
    void KillByID(unsigned int id);
    // Stops every instance without a completion.
    void KillAll();
    void Stop();
    // Drops the sound and its instances.
    void Delete();
    void Pause(bool pause);
    // Every instance's volume from the ambience group, the drawn volume and the fade level.
    void VolumeControl();
    unsigned int GenerateUniqueId() const;

    // The sound a test plays in place of the resource groups' one.
    void SetSound(boost::shared_ptr<TSound> sound) { mSound = sound; }

    str const& GetName() const { return mName; }
    str const& GetState() const { return mState; }
    float GetVolume() const { return mVolume; }
    float GetDelayLeft() const { return mDelayLeft; }
    float GetPauseTime() const { return mPauseTime; }
    float GetFadeLevel() const { return mFadeLevel; }
    bool IsLooping() const { return mLooping; }
    bool IsPaused() const { return mPaused; }
    bool IsActive() const { return mActive; }
    std::map<str, sElementParam> const& GetParams() const { return mParams; }
    std::map<unsigned int, std::unique_ptr<sInstanseWithCB>> const& GetInstances() const {
        return mInstances;
    }

private:
    float Volume() const;

    boost::shared_ptr<TSound> mSound;
    std::map<unsigned int, std::unique_ptr<sInstanseWithCB>> mInstances;
    bool mPaused = true;
    // Used as drawn; without a "volume" list the element plays at 1, without "pause" it
    // starts again at once.
    float mVolume = 1.0f;
    float mPauseElapsed = 0.0f;
    float mPauseTime = 0.0f;
    float mDelayLeft = 0.0f;
    bool mLooping = false;
    float mFadeLevel = 0.0f;
    float mFadeRate = 1.0f;
    bool mActive = false;
    str mState = "not created";
    str mName = "__not_named_sound";
    str mStreamName;
    std::map<str, sElementParam> mParams;
};
