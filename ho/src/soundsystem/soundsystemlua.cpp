// The sound system's Lua functions, globals bound to the singleton: one set for the script
// commander's state, one for a comics scene's state.
#include "soundsystem/soundsystem.h"

namespace {

// The ten functions both states have.
void BindSharedSoundFunctions(TLuaGlobalBinder& bind, TSoundSystem* system) {
    bind.Method("PlayMusic", system, &TSoundSystem::PlayMusic);
    bind.Method("StopMusic", system, &TSoundSystem::StopMusic);
    bind.Method("PauseMusic", system, &TSoundSystem::PauseMusic);
    bind.Method("PauseAmbient", system, &TSoundSystem::PauseAmbient);
    bind.Method("PlaySound", system, &TSoundSystem::LuaPlaySound);
    bind.Method("SetPlayingSoundVolume", system, &TSoundSystem::SetPlayingSoundVolume);
    bind.Method("SetSoundVolume", system, &TSoundSystem::SetSoundVolume);
    bind.Method("PauseSound", system, &TSoundSystem::PauseSound);
    bind.Method("PlayNamedSound", system, &TSoundSystem::LuaPlayNamedSound);
    bind.Method("SetMusicVolume", system, &TSoundSystem::SetMusicVolume);
}

}  // namespace

void TSoundSystem::RegisterLuaFunctions(lua_State* L) {
    TLuaGlobalBinder bind = mLuaGlobals.Binder(L);
    BindSharedSoundFunctions(bind, this);
    bind.Method("PlaySingleAmbient", this, &TSoundSystem::PlaySingleAmbient);
    bind.Method("StopAmbient", this, &TSoundSystem::StopAmbient);
}

void TSoundSystem::RegisterComicsLuaFunctions(lua_State* L) {
    TLuaGlobalBinder bind = mLuaGlobals.Binder(L);
    BindSharedSoundFunctions(bind, this);
    bind.Method("KillNamedSound", this, &TSoundSystem::KillPlayingSoundByName);
}
