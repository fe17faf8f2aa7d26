// The ambience's Lua functions, globals of the script commander's state bound to the singleton.
#include "ambience/ambientsystem.h"

void TAmbientSystem::RegisterLuaFunctions(lua_State* L) {
    TLuaGlobalBinder bind = mLuaGlobals.Binder(L);
    bind.Method("InitAmbient", this, &TAmbientSystem::InitAmbient);
    bind.Method("PlayAmbient", this, &TAmbientSystem::PlayAmbient);
}
