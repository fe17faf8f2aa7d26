// The asset of one sound file: its decoder, its name, its sound group and its playing instances.
// Get hands out one object per file, memory flag and group while anybody holds it. A sound has no
// volume of its own: it plays at the volume of its group.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/asset/asset.h"
#include "core/base/str.h"

class TSoundCallBack;
class TSoundData;
class TSoundInstance;

class TSound : public TAsset {
    VELMORA_CLASS_IDENTITY(TSound, TAsset)

public:
    // The sound of the file: the live one registered under its handle, or a new one. A "?group="
    // part in the name sets the group. A file that cannot be decoded still gives a sound, which
    // plays nothing. Empty only for an empty name.
    static boost::shared_ptr<TSound> Get(str name, bool inMemory, int group);
    static boost::shared_ptr<TSound> InternalGet(str handle);
    static boost::shared_ptr<TSound> InternalNew(str handle);
    // The registry key: the file name (no '?' part), 1 or 0 for the memory flag, the group.
    static str Handle(str fileName, bool inMemory, int group);
    // True once the sound manager is going (or gone): completion callbacks are no longer run.
    static bool IsSoundShuttingDown();

    TSound();
    ~TSound() override;

    // Starts a new instance; empty when the sound has no data or there is no sound manager.
    boost::shared_ptr<TSoundInstance> Play(bool loop);
    // Pauses (true) or resumes (false) every instance; false when none plays.
    bool Pause(bool pause);
    // Ends every instance (their callbacks run); true when any was ended.
    bool Kill();
    // Ends one instance; false only for an empty pointer.
    bool KillInstance(boost::shared_ptr<TSoundInstance> instance);
    // The callback runs when the instance's sound ends; next (when given) follows without a gap.
    // On an instance that has already ended, the callback runs at once.
    void SetCompleteAction(boost::shared_ptr<TSoundInstance> instance, TSoundCallBack* callback,
                           boost::shared_ptr<TSound> next);

    // Seconds; 0 without data.
    float GetSoundLength();
    str GetName() const;
    int GetGroup() const;
    bool HasData() const;
    // The number of playing instances.
    int GetInstanceCount() const;
    boost::shared_ptr<TSound> GetRef();
    boost::shared_ptr<TSoundData> GetData() const { return mData; }

private:
    boost::shared_ptr<TSoundData> mData;
};
