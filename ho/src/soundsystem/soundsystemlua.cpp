// The sound system's Lua functions, globals bound to the singleton: one set for the script
// commander's state, one for a comics scene's state.
#include "core/script/luabind.h"
#include "soundsystem/soundsystem.h"

char const* const TSoundSystem::kCommanderLuaFunctions[12] = {
    "PlayMusic",      "StopMusic",         "PauseMusic",
    "PauseAmbient",   "PlaySound",         "SetPlayingSoundVolume",
    "SetSoundVolume", "PauseSound",        "PlayNamedSound",
    "SetMusicVolume", "PlaySingleAmbient", "StopAmbient",
};

char const* const TSoundSystem::kComicsLuaFunctions[11] = {
    "PlayMusic",      "StopMusic",      "PauseMusic",
    "PauseAmbient",   "PlaySound",      "SetPlayingSoundVolume",
    "SetSoundVolume", "PauseSound",     "PlayNamedSound",
    "SetMusicVolume", "KillNamedSound",
};

namespace {

// The ten functions both states have.
void BindSharedSoundFunctions(lua_State* L, TSoundSystem* system) {
    LuaBindMethod(L, "PlayMusic", system, &TSoundSystem::PlayMusic);
    LuaBindMethod(L, "StopMusic", system, &TSoundSystem::StopMusic);
    LuaBindMethod(L, "PauseMusic", system, &TSoundSystem::PauseMusic);
    LuaBindMethod(L, "PauseAmbient", system, &TSoundSystem::PauseAmbient);
    LuaBindMethod(L, "PlaySound", system, &TSoundSystem::LuaPlaySound);
    LuaBindMethod(L, "SetPlayingSoundVolume", system, &TSoundSystem::SetPlayingSoundVolume);
    LuaBindMethod(L, "SetSoundVolume", system, &TSoundSystem::SetSoundVolume);
    LuaBindMethod(L, "PauseSound", system, &TSoundSystem::PauseSound);
    LuaBindMethod(L, "PlayNamedSound", system, &TSoundSystem::LuaPlayNamedSound);
    LuaBindMethod(L, "SetMusicVolume", system, &TSoundSystem::SetMusicVolume);
}

}  // namespace

void TSoundSystem::RegisterLuaFunctions(lua_State* L) {
    BindSharedSoundFunctions(L, this);
    LuaBindMethod(L, "PlaySingleAmbient", this, &TSoundSystem::PlaySingleAmbient);
    LuaBindMethod(L, "StopAmbient", this, &TSoundSystem::StopAmbient);
}

void TSoundSystem::RegisterComicsLuaFunctions(lua_State* L) {
    BindSharedSoundFunctions(L, this);
    LuaBindMethod(L, "KillNamedSound", this, &TSoundSystem::KillPlayingSoundByName);
}

void TSoundSystem::UnregisterLuaFunctions(lua_State* L) {
    for (char const* name : kCommanderLuaFunctions) {
        lua_pushnil(L);
        lua_setglobal(L, name);
    }
    lua_pushnil(L);
    lua_setglobal(L, "KillNamedSound");
}
