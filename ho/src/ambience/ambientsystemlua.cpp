// The ambience's Lua functions, globals of the script commander's state bound to the singleton.
#include "ambience/ambientsystem.h"

char const* const TAmbientSystem::kLuaFunctions[2] = {"InitAmbient", "PlayAmbient"};

void TAmbientSystem::RegisterLuaFunctions(lua_State* L) {
    TLuaGlobalBinder bind = mLuaGlobals.Binder(L);
    bind.Method("InitAmbient", this, &TAmbientSystem::InitAmbient);
    bind.Method("PlayAmbient", this, &TAmbientSystem::PlayAmbient);
}
