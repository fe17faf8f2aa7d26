#include "soundsystem/soundsystem.h"

#include "core/base/debug.h"
#include "core/sound/soundinstance.h"
#include "soundsystem/soundxmlreader.h"

TSoundSystem* TSoundSystem::mInstance = nullptr;

TSoundSystem* TSoundSystem::GetInstance() {
    if (!mInstance) mInstance = new TSoundSystem();
    return mInstance;
}

void TSoundSystem::Shutdown() {
    delete mInstance;
    mInstance = nullptr;
}

TSoundSystem::TSoundSystem() {
    RegisterSoundXML();
}

void TSoundSystem::RegisterSoundXML() {
    TSoundXMLReader reader;
    if (!reader.ParseXml("sound.xml", &mSounds, &mMusic))
        WriteDbg("Sound system: \"sound.xml\" cannot be read; the game has no named sounds or music");
}

void TSoundSystem::RestoreMusicVolume() {
    ++mMusicVolumeRestores;
}

void TSoundSystem::RestoreSoundsVolume() {
    ++mSoundsVolumeRestores;
}

void TSoundSystem::PlayMusic(str) {}

void TSoundSystem::StopMusic() {}

void TSoundSystem::PauseMusic(bool) {}

void TSoundSystem::StopAmbient() {}

void TSoundSystem::PauseAmbient(bool) {}

void TSoundSystem::PauseAllPlayingSound(bool) {}

void TSoundSystem::LuaPlaySound(str) {}

boost::shared_ptr<TSoundInstance> TSoundSystem::PlayNamedSound(str, str, bool) {
    return boost::shared_ptr<TSoundInstance>();
}

void TSoundSystem::PauseSound(str, bool) {}

boost::shared_ptr<TSoundInstance> TSoundSystem::PlaySoundA(str, bool) {
    return boost::shared_ptr<TSoundInstance>();
}

void TSoundSystem::KillPlayingSoundByName(str) {}

void TSoundSystem::SetPlayingSoundVolume(str, float) {}

void TSoundSystem::SetSoundVolume(str, float) {}

void TSoundSystem::SetMusicVolume(str, float) {}

void TSoundSystem::PlaySingleAmbient(str) {}
