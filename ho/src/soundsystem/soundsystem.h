// The game's one door to sound: the named effects and music tracks of "sound.xml", the effects
// playing (each under a numeric id and an optional name, so scripts and puzzles can pause,
// re-volume or stop them), the music with its cross-fades and ducking, and the player's
// volumes re-applied to what plays. A singleton made on first use (reading "sound.xml" then);
// Main shuts it down. Main thread only.
//
// Volumes given to instances are final: the record's volume times the group volume of the
// sound manager (effects 1002, music 1001, ambience 1003) times the game's own factors (an
// entry's factor; for music the duck factor and, during a change, the fade level).
#pragma once

#include <boost/shared_ptr.hpp>
#include <map>
#include <memory>
#include <set>

#include "base/luaglobals.h"
#include "core/base/str.h"
#include "soundsystem/musicwrapper.h"
#include "soundsystem/soundwrapper.h"

struct lua_State;
class TFadeAndChangeMusic;
class TMusicDownTask;
class TSound;
class TSoundDeadNotifier;
class TSoundInstance;

class TSoundSystem {
public:
    static constexpr int kMusicGroup = 1001;
    static constexpr int kSoundGroup = 1002;
    static constexpr int kAmbientGroup = 1003;

    // One effect in the playing list.
    struct sNamedSound {
        sNamedSound();
        sNamedSound(sNamedSound&&) noexcept;
        sNamedSound& operator=(sNamedSound&&) noexcept;
        ~sNamedSound();

        str mSoundId;  // the "sound.xml" id
        str mName;     // the caller's name; empty when none
        bool mPaused = false;
        bool mAmbient = false;
        float mVolumeFactor = 1.0f;
        boost::shared_ptr<TSoundInstance> mInstance;
        std::unique_ptr<TSoundDeadNotifier> mNotifier;
    };
    using TPlayingSounds = std::map<unsigned int, sNamedSound>;

    static TSoundSystem* GetInstance();
    // The singleton when it exists; never makes one.
    static TSoundSystem* PeekInstance() { return mInstance; }
    static void Shutdown();

    ~TSoundSystem();
    TSoundSystem(TSoundSystem const&) = delete;
    TSoundSystem& operator=(TSoundSystem const&) = delete;

    // Reads "sound.xml" into the tables.
    void RegisterSoundXML();
    // Destroys every record.
    void FlushSoundBanks();

    // ----- Effects. The sound comes from the loaded resource groups by the effect's id.
    boost::shared_ptr<TSoundInstance> PlaySoundA(str id, bool loop);
    // The name comes first, the effect id second.
    boost::shared_ptr<TSoundInstance> PlayNamedSound(str name, str id, bool loop);
    void LuaPlaySound(str id);
    // True when an instance was started (the Lua form of PlayNamedSound).
    bool LuaPlayNamedSound(str name, str id, bool loop);
    // Once, unnamed, in the ambience group; no ducking.
    void PlaySingleAmbient(str id);
    void AddPlayingSound(boost::shared_ptr<TSoundInstance> instance, str soundId, str name, bool ambient);
    // The smallest id from 0 up that no entry holds.
    unsigned int GenerateUniqueId() const;
    // Stops the first playing entry (in id order) of the name and removes it; nothing for "".
    void KillPlayingSoundByName(str name);
    void RemovePlayingSoundById(unsigned int id);
    void KillAllPlayingSound();
    // Every entry of the name; an empty name means every unnamed entry.
    void PauseSound(str name, bool pause);
    // Every entry not paused by name, then the music.
    void PauseAllPlayingSound(bool pause);
    void SetPlayingSoundVolume(str name, float factor);
    // The record's volume, for later plays and restores.
    void SetSoundVolume(str id, float volume);
    void SetMusicVolume(str id, float volume);

    // The game's volumes put back after the engine reset the streams to their group volumes.
    void RestoreSoundsVolume();
    void RestoreMusicVolume();

    // ----- Music.
    // Cross-fades from the current music to the track (one second each way).
    void PlayMusic(str id);
    // Ends a running change (both of its tracks stop), stops the music and forgets its name.
    void StopMusic();
    // The change's end: the track becomes the current music.
    void SetMusic(str id, boost::shared_ptr<TSound> sound, boost::shared_ptr<TSoundInstance> instance);
    void PauseMusic(bool pause);

    // ----- The single ambient track (nothing fills it; kept for the scripts that call these).
    void StopAmbient();
    void PauseAmbient(bool pause);

    // ----- Lua.
    // Closures on this system: once it is shut down they are refused with a log line.
    void RegisterLuaFunctions(lua_State* L);
    void RegisterComicsLuaFunctions(lua_State* L);
    // Their liveness and the names bound, in every state.
    TLuaGlobals const& GetLuaGlobals() const { return mLuaGlobals; }

    // ----- Reading the state.
    TPlayingSounds const& GetPlayingSounds() const { return mPlayingSounds; }
    str const& GetCurrentMusicName() const { return mCurrentMusicName; }
    boost::shared_ptr<TSoundInstance> GetMusicInstance() const { return mMusicInstance; }
    float GetMusicDuckFactor() const { return mMusicDuckFactor; }
    TFadeAndChangeMusic* GetMusicChangeTask() const { return mMusicChangeTask; }
    TMusicDownTask* GetMusicDownTask() const { return mMusicDownTask; }

    // The record of an id; null (logged once per id) when "sound.xml" has none.
    TSoundWrapper* FindSoundRecord(str const& id);
    TMusicWrapper* FindMusicRecord(str const& id);
    // The music level of a track: its volume x the music group's x the duck factor x fade.
    float MusicVolume(str const& id, float fade);
    // The engine's volume of a group (master x group); 1 without a sound manager.
    static float GroupVolume(int group);

    // The records of "sound.xml" by name; the resource groups read them.
    TSoundTable mSounds;
    TMusicTable mMusic;

    // Kept by the music tasks, which clear them when they end.
    boost::shared_ptr<TSound> mMusicSound;
    boost::shared_ptr<TSoundInstance> mMusicInstance;
    TFadeAndChangeMusic* mMusicChangeTask = nullptr;
    TMusicDownTask* mMusicDownTask = nullptr;
    str mCurrentMusicName;
    float mMusicDuckFactor = 1.0f;

private:
    TSoundSystem();

    boost::shared_ptr<TSoundInstance> PlayEffect(str const& name, str const& id, bool loop);
    // Lowers the music for an effect as its record asks.
    void DuckMusic(TSoundWrapper const& record, TSound& sound);
    // The entry's effect volume with the given group.
    void ApplyEntryVolume(sNamedSound const& entry, int group);
    // The effect's sound from the loaded resource groups; empty (logged there) when none.
    static boost::shared_ptr<TSound> GetEffectSound(str const& id);

    static TSoundSystem* mInstance;

    // The single ambient track: nothing fills it.
    boost::shared_ptr<TSound> mAmbientSound;
    boost::shared_ptr<TSoundInstance> mAmbientInstance;
    str mAmbientName;
    TFadeAndChangeMusic* mAmbientChangeTask = nullptr;

    TPlayingSounds mPlayingSounds;
    // Ids without a record that were logged already.
    std::set<str> mReportedSounds;
    std::set<str> mReportedMusic;

    TLuaGlobals mLuaGlobals{"the sound system"};
};
