// The game's one door to sound: the named effects and music tracks of "sound.xml", the effects
// playing, the music and its changes, and the player's volumes re-applied to what plays. A
// singleton made on first use (reading "sound.xml" then); Main shuts it down.
//
// Until the game sound system arrives it reads "sound.xml" into its tables, which the
// resource groups read, and plays nothing. It counts the volume restores asked of it.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "soundsystem/musicwrapper.h"
#include "soundsystem/soundwrapper.h"

class TSoundInstance;

class TSoundSystem {
public:
    static TSoundSystem* GetInstance();
    static void Shutdown();

    // Reads "sound.xml" into the tables.
    void RegisterSoundXML();

    // The player's volumes put back on the music and on the effects that play.
    void RestoreMusicVolume();
    void RestoreSoundsVolume();

    void PlayMusic(str id);
    void StopMusic();
    void PauseMusic(bool pause);
    void StopAmbient();
    void PauseAmbient(bool pause);
    void PauseAllPlayingSound(bool pause);
    void LuaPlaySound(str id);
    // Empty when nothing was started.
    boost::shared_ptr<TSoundInstance> PlayNamedSound(str name, str id, bool loop);
    void PauseSound(str name, bool pause);
    // Plays the listed sound of that id once (or looping); empty when nothing was started.
    boost::shared_ptr<TSoundInstance> PlaySoundA(str id, bool loop);
    // Stops the first playing sound kept under the name.
    void KillPlayingSoundByName(str name);
    void SetPlayingSoundVolume(str name, float factor);
    void SetSoundVolume(str id, float volume);
    void SetMusicVolume(str id, float volume);
    void PlaySingleAmbient(str id);

    int GetMusicVolumeRestores() const { return mMusicVolumeRestores; }
    int GetSoundsVolumeRestores() const { return mSoundsVolumeRestores; }

    // The records of "sound.xml" by name; the resource groups read them.
    TSoundTable mSounds;
    TMusicTable mMusic;

private:
    TSoundSystem();

    static TSoundSystem* mInstance;
    int mMusicVolumeRestores = 0;
    int mSoundsVolumeRestores = 0;
};
