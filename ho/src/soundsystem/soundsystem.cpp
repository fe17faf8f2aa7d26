/*
 * Starts effects and music, sets their volumes and keeps track of what plays until it ends or is
 * stopped. An effect goes from its loaded sound to an instance, gets its volume, may duck the
 * music, then enters mPlayingSounds; its notifier takes the entry out when the sound completes.
 * Music goes through a change task that the platform's list deletes, and the plain task pointers
 * here tell whether a change or a ducking is running. Volumes are recomputed as a whole product,
 * so a stored factor must be set before the call that applies it.
 */
#include "soundsystem/soundsystem.h"

#include <algorithm>
#include <vector>

#include "base/resourcemanager.h"
#include "core/base/debug.h"
#include "core/platform/platform.h"
#include "core/sound/sound.h"
#include "core/sound/soundinstance.h"
#include "core/sound/soundmanager.h"
#include "soundsystem/fadeandchangemusic.h"
#include "soundsystem/musicdowntask.h"
#include "soundsystem/sounddeadnotifier.h"
#include "soundsystem/soundxmlreader.h"

TSoundSystem* TSoundSystem::mInstance = nullptr;

// Defined here, where TSoundDeadNotifier is a complete type: the header only declares it, and the
// entry's unique_ptr needs the full class to delete it.
TSoundSystem::sNamedSound::sNamedSound() = default;
TSoundSystem::sNamedSound::sNamedSound(sNamedSound&&) noexcept = default;
TSoundSystem::sNamedSound& TSoundSystem::sNamedSound::operator=(sNamedSound&&) noexcept = default;
TSoundSystem::sNamedSound::~sNamedSound() = default;

TSoundSystem* TSoundSystem::GetInstance() {
    if (!mInstance) mInstance = new TSoundSystem();
    return mInstance;
}

void TSoundSystem::Shutdown() {
    TSoundSystem* system = mInstance;
    // Cleared before the delete, so a sound that ends while the destructor runs finds no system
    // through PeekInstance and does not call into one half destroyed.
    mInstance = nullptr;
    delete system;
}

TSoundSystem::TSoundSystem() {
    RegisterSoundXML();
}

TSoundSystem::~TSoundSystem() {
    // The tasks stay with the platform's list until their next tick; they must not reach back.
    if (mMusicChangeTask) {
        mMusicChangeTask->Forget();
        mMusicChangeTask->Kill();
        mMusicChangeTask = nullptr;
    }
    if (mMusicDownTask) {
        mMusicDownTask->Forget();
        mMusicDownTask = nullptr;
    }
    if (mMusicSound) mMusicSound->Kill();
    KillAllPlayingSound();
    FlushSoundBanks();
}

void TSoundSystem::RegisterSoundXML() {
    TSoundXMLReader reader;
    if (!reader.ParseXml("sound.xml", &mSounds, &mMusic))
        WriteDbg("Sound system: \"sound.xml\" cannot be read; the game has no named sounds or music");
}

void TSoundSystem::FlushSoundBanks() {
    mSounds.clear();
    mMusic.clear();
}

float TSoundSystem::GroupVolume(int group) {
    TPlatform* platform = TPlatform::GetInstance();
    TSoundManager* manager = platform ? platform->GetSoundManager() : nullptr;
    return manager ? manager->GetVolume(group) : 1.0f;
}

// The table keeps ownership: the returned pointer dies when a later read replaces the record or
// FlushSoundBanks drops it.
TSoundWrapper* TSoundSystem::FindSoundRecord(str const& id) {
    auto const found = mSounds.find(id);
    if (found != mSounds.end() && found->second) return found->second.get();
    // The insert succeeds only for an id not yet in the set, so a missing sound played a hundred
    // times is logged once.
    if (mReportedSounds.insert(id).second)
        WriteDbg("Sound system: \"sound.xml\" has no sound \"%s\"; it plays at full volume and ducks nothing",
                 id.c_str());
    return nullptr;
}

TMusicWrapper* TSoundSystem::FindMusicRecord(str const& id) {
    auto const found = mMusic.find(id);
    if (found != mMusic.end() && found->second) return found->second.get();
    if (mReportedMusic.insert(id).second)
        WriteDbg("Sound system: \"sound.xml\" has no music \"%s\"; the music does not change", id.c_str());
    return nullptr;
}

// Looks in the table directly, so an id without a record counts as volume 1 and logs nothing. A
// record at 0.8, the group at 0.5, the duck factor at 0.5 and a fade of 1 give 0.2.
float TSoundSystem::MusicVolume(str const& id, float fade) {
    auto const found = mMusic.find(id);
    float const volume = found != mMusic.end() && found->second ? found->second->mVolume : 1.0f;
    return volume * GroupVolume(kMusicGroup) * mMusicDuckFactor * fade;
}

boost::shared_ptr<TSound> TSoundSystem::GetEffectSound(str const& id) {
    // Without a resource manager no group is loaded: the answer is the same as a fresh one's,
    // without making one (and reading "resources.xml") as a side effect of a sound.
    TResourceManager* resources = TResourceManager::PeekInstance();
    if (!resources) {
        WriteDbg("RESMAN: TSoundRef not found: %s", id.c_str());
        return boost::shared_ptr<TSound>();
    }
    return resources->GetSound(id);
}

// ----- Effects

boost::shared_ptr<TSoundInstance> TSoundSystem::PlaySoundA(str id, bool loop) {
    return PlayEffect(str(), id, loop);
}

boost::shared_ptr<TSoundInstance> TSoundSystem::PlayNamedSound(str name, str id, bool loop) {
    return PlayEffect(name, id, loop);
}

void TSoundSystem::LuaPlaySound(str id) {
    PlaySoundA(id, false);
}

bool TSoundSystem::LuaPlayNamedSound(str name, str id, bool loop) {
    return static_cast<bool>(PlayNamedSound(name, id, loop));
}

boost::shared_ptr<TSoundInstance> TSoundSystem::PlayEffect(str const& name, str const& id, bool loop) {
    boost::shared_ptr<TSound> sound = GetEffectSound(id);
    if (!sound) return boost::shared_ptr<TSoundInstance>();
    boost::shared_ptr<TSoundInstance> instance = sound->Play(loop);
    if (!instance) return instance;
    TSoundWrapper const* record = FindSoundRecord(id);
    instance->SetVolume((record ? record->mVolume : 1.0f) * GroupVolume(kSoundGroup));
    if (record) DuckMusic(*record, *sound);
    // Added last, because attaching the notifier can remove the entry at once; the local pointer
    // still holds the instance for the caller.
    AddPlayingSound(instance, id, name, false);
    return instance;
}

void TSoundSystem::DuckMusic(TSoundWrapper const& record, TSound& sound) {
    float level = record.mMusicDown;
    if (level == -1.0f) level = sound.GetSoundLength();
    if (level < 0.0f) return;
    level = std::min(1.0f, level);
    if (mMusicDownTask) {
        mMusicDownTask->mLevel = std::min(mMusicDownTask->mLevel, level);
        if (record.mMusicDownDuration > mMusicDownTask->mRemaining)
            mMusicDownTask->mRemaining = record.mMusicDownDuration;
    } else {
        // The task puts itself in the platform's list and clears mMusicDownTask when it ends, so
        // the next effect that ducks makes a new one.
        mMusicDownTask = new TMusicDownTask(this);
        mMusicDownTask->mLevel = level;
        mMusicDownTask->mRemaining = record.mMusicDownDuration;
    }
    // Applied now rather than on a later tick, so the music drops together with the effect. A
    // duration of -1 on a new task leaves no time to hold, and this call puts its level back to 1.
    mMusicDownTask->RefreshVolume();
}

void TSoundSystem::PlaySingleAmbient(str id) {
    boost::shared_ptr<TSound> sound = GetEffectSound(id);
    if (!sound) return;
    boost::shared_ptr<TSoundInstance> instance = sound->Play(false);
    if (!instance) return;
    TSoundWrapper const* record = FindSoundRecord(id);
    instance->SetVolume((record ? record->mVolume : 1.0f) * GroupVolume(kAmbientGroup));
    // The ambient flag lets RestoreSoundsVolume use the ambience group for this entry again.
    AddPlayingSound(instance, id, str(), true);
}

void TSoundSystem::AddPlayingSound(boost::shared_ptr<TSoundInstance> instance, str soundId, str name,
                                   bool ambient) {
    if (!instance) return;
    unsigned int const id = GenerateUniqueId();
    sNamedSound& entry = mPlayingSounds[id];
    entry.mSoundId = soundId;
    entry.mName = name;
    entry.mAmbient = ambient;
    entry.mInstance = instance;
    entry.mNotifier = std::make_unique<TSoundDeadNotifier>(id);
    // The entry is in the list before the notifier is attached: a sound that has already ended
    // reports at once, and its entry must go with that report.
    TSoundDeadNotifier* notifier = entry.mNotifier.get();
    instance->SetCompleteAction(notifier, boost::shared_ptr<TSound>());
}

unsigned int TSoundSystem::GenerateUniqueId() const {
    // With ids 0, 1 and 3 in use the loop stops at 3 and the answer is 2; an empty list gives 0.
    // Ids are reused once their entry is gone, so a kept id may later mean another sound.
    unsigned int id = 0;
    // The keys are in order: the first gap is the smallest free id.
    for (auto const& entry : mPlayingSounds) {
        if (entry.first != id) break;
        ++id;
    }
    return id;
}

void TSoundSystem::KillPlayingSoundByName(str name) {
    if (name.empty()) return;
    for (auto it = mPlayingSounds.begin(); it != mPlayingSounds.end(); ++it) {
        if (it->second.mName != name) continue;
        // Out of the list (its notifier detached) before the kill, so a later kill of the name
        // finds the next sound of it.
        sNamedSound entry = std::move(it->second);
        mPlayingSounds.erase(it);
        entry.mNotifier.reset();
        if (entry.mInstance) entry.mInstance->Kill();
        // The erase has made the iterator invalid, so the loop must not go on.
        return;
    }
}

void TSoundSystem::RemovePlayingSoundById(unsigned int id) {
    auto const found = mPlayingSounds.find(id);
    if (found == mPlayingSounds.end()) return;
    // The notifier may be the caller: it is deleted last, after the list no longer holds it.
    sNamedSound entry = std::move(found->second);
    mPlayingSounds.erase(found);
}

void TSoundSystem::KillAllPlayingSound() {
    TPlayingSounds playing;
    // The list is emptied first and each notifier destroyed before its kill, so a completion
    // caused by a kill cannot change the map being walked.
    playing.swap(mPlayingSounds);
    for (auto& [id, entry] : playing) {
        entry.mNotifier.reset();
        if (entry.mInstance) entry.mInstance->Kill();
    }
}

// The record is looked up on each call, so a volume changed by SetSoundVolume counts from the next
// call on. A record at 0.5, a group at 0.8 and an entry factor of 0.5 give 0.2.
void TSoundSystem::ApplyEntryVolume(sNamedSound const& entry, int group) {
    if (!entry.mInstance) return;
    auto const found = mSounds.find(entry.mSoundId);
    float const volume = found != mSounds.end() && found->second ? found->second->mVolume : 1.0f;
    entry.mInstance->SetVolume(volume * GroupVolume(group) * entry.mVolumeFactor);
}

void TSoundSystem::PauseSound(str name, bool pause) {
    for (auto& [id, entry] : mPlayingSounds) {
        if (entry.mName != name) continue;
        entry.mPaused = pause;
        if (entry.mInstance) entry.mInstance->Pause(pause);
        ApplyEntryVolume(entry, kSoundGroup);
    }
}

void TSoundSystem::PauseAllPlayingSound(bool pause) {
    for (auto& [id, entry] : mPlayingSounds) {
        // Entries paused by name are skipped in both directions: a general resume does not wake
        // them, PauseSound does. mPaused is not set here, so it keeps meaning a pause by name.
        if (entry.mPaused) continue;
        if (entry.mInstance) entry.mInstance->Pause(pause);
        ApplyEntryVolume(entry, kSoundGroup);
    }
    PauseMusic(pause);
}

void TSoundSystem::SetPlayingSoundVolume(str name, float factor) {
    for (auto& [id, entry] : mPlayingSounds) {
        if (entry.mName != name) continue;
        // Kept in the entry, so a later restore applies it again; it goes with the entry, and the
        // next sound of the name starts at 1.
        entry.mVolumeFactor = factor;
        ApplyEntryVolume(entry, kSoundGroup);
    }
}

void TSoundSystem::SetSoundVolume(str id, float volume) {
    auto const found = mSounds.find(id);
    // Changes the record only: an instance already playing takes the new volume when
    // ApplyEntryVolume next runs for it. An unknown id is ignored without a log line.
    if (found != mSounds.end() && found->second) found->second->mVolume = volume;
}

void TSoundSystem::SetMusicVolume(str id, float volume) {
    auto const found = mMusic.find(id);
    if (found != mMusic.end() && found->second) found->second->mVolume = volume;
}

void TSoundSystem::RestoreSoundsVolume() {
    for (auto const& [id, entry] : mPlayingSounds)
        ApplyEntryVolume(entry, entry.mAmbient ? kAmbientGroup : kSoundGroup);
}

void TSoundSystem::RestoreMusicVolume() {
    // A change in progress sets both tracks' volumes itself on every tick.
    if (mMusicChangeTask || mCurrentMusicName.empty()) return;
    if (mMusicInstance) mMusicInstance->SetVolume(MusicVolume(mCurrentMusicName, 1.0f));
}

// ----- Music

void TSoundSystem::PlayMusic(str id) {
    TMusicWrapper const* record = FindMusicRecord(id);
    if (!record) return;
    boost::shared_ptr<TSound> sound = TSound::Get(record->mFile, false, kMusicGroup);
    if (mMusicChangeTask) {
        // A running change is given the new track instead of a second task being made, so the one
        // pointer is enough to pause or kill it. The current name is left alone here; SetMusic
        // changes it.
        mMusicChangeTask->Init2(id, sound, 1.0f, 1.0f);
        return;
    }
    mMusicChangeTask = new TFadeAndChangeMusic(this);
    mMusicChangeTask->Init(id, sound, 1.0f, 1.0f);
}

void TSoundSystem::StopMusic() {
    if (mMusicChangeTask) {
        // It ends on its next tick; the platform's list deletes it then.
        mMusicChangeTask->Kill();
        mMusicChangeTask = nullptr;
    }
    if (mMusicSound) mMusicSound->Kill();
    mMusicInstance.reset();
    mCurrentMusicName = str();
}

void TSoundSystem::SetMusic(str id, boost::shared_ptr<TSound> sound,
                            boost::shared_ptr<TSoundInstance> instance) {
    // The three belong together: RestoreMusicVolume sets mMusicInstance from the record that
    // mCurrentMusicName names, so a mismatch would give one track the volume of another.
    mCurrentMusicName = id;
    mMusicSound = sound;
    mMusicInstance = instance;
}

void TSoundSystem::PauseMusic(bool pause) {
    if (mMusicSound) mMusicSound->Pause(pause);
    // Both tracks of a change in progress follow the pause too.
    if (mMusicChangeTask) mMusicChangeTask->Pause(pause);
    RestoreMusicVolume();
}

// ----- The single ambient track

void TSoundSystem::StopAmbient() {
    if (mAmbientChangeTask) {
        mAmbientChangeTask->Kill();
        mAmbientChangeTask = nullptr;
    }
    if (mAmbientSound) mAmbientSound->Kill();
    mAmbientInstance.reset();
    mAmbientName = str();
}

void TSoundSystem::PauseAmbient(bool pause) {
    if (mAmbientSound) mAmbientSound->Pause(pause);
}
