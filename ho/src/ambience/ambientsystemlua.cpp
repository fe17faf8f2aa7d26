// The ambience's Lua functions, globals of the script commander's state bound to the singleton.
#include "ambience/ambientsystem.h"
#include "core/script/luabind.h"

char const* const TAmbientSystem::kLuaFunctions[2] = {"InitAmbient", "PlayAmbient"};

void TAmbientSystem::RegisterLuaFunctions(lua_State* L) {
    LuaBindMethod(L, "InitAmbient", this, &TAmbientSystem::InitAmbient);
    LuaBindMethod(L, "PlayAmbient", this, &TAmbientSystem::PlayAmbient);
}

void TAmbientSystem::UnregisterLuaFunctions(lua_State* L) {
    for (char const* name : kLuaFunctions) {
        lua_pushnil(L);
        lua_setglobal(L, name);
    }
}
