/*
 * Answers the resource readers' questions about sounds, music and ambience from the tables of the
 * sound and ambience systems, through one shared source.
 */
#include "game/gamesoundsource.h"

#include "ambience/ambientinireader.h"
#include "ambience/ambientsystem.h"
#include "soundsystem/soundsystem.h"

void TGameSoundSource::Install() {
    // A function static outlives this call, so the pointer handed to SetDefault stays good after
    // Install returns.
    static TGameSoundSource source;
    TResourceSoundSource::SetDefault(&source);
}

bool TGameSoundSource::FindSoundFile(str name, str* file) {
    // Looked up without adding an entry for a name the table lacks.
    TSoundTable const& sounds = TSoundSystem::GetInstance()->mSounds;
    auto const found = sounds.find(name);
    // An entry holding null counts as not found; *file then keeps its old value.
    if (found == sounds.end() || !found->second) return false;
    *file = found->second->mFile;
    return true;
}

bool TGameSoundSource::FindMusicFile(str name, str* file) {
    TMusicTable const& music = TSoundSystem::GetInstance()->mMusic;
    auto const found = music.find(name);
    if (found == music.end() || !found->second) return false;
    *file = found->second->mFile;
    return true;
}

std::unique_ptr<std::list<str>> TGameSoundSource::LoadAmbient(str name, str groupId) {
    return std::unique_ptr<std::list<str>>(TAmbientSystem::GetInstance()->LoadAmbient(name, groupId));
}

str TGameSoundSource::AmbientFile(str const& name) {
    return TAmbientINIReader::FileOf(name);
}
