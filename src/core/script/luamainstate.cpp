/*
 * Keeps the main state's pointer in the registry, which its threads share, so a lookup from a
 * coroutine finds it.
 */
#include "core/script/luamainstate.h"

namespace {
char gMainStateKey;  // its address keys the registry entry
}

void LuaSetMainState(lua_State* state) {
    lua_pushlightuserdata(state, &gMainStateKey);
    // Light userdata is a bare pointer, which Lua never collects.
    lua_pushlightuserdata(state, state);
    lua_settable(state, LUA_REGISTRYINDEX);
}

lua_State* LuaMainState(lua_State* state) {
    if (!state) return nullptr;
    lua_pushlightuserdata(state, &gMainStateKey);
    lua_gettable(state, LUA_REGISTRYINDEX);
    auto* main = static_cast<lua_State*>(lua_touserdata(state, -1));
    lua_pop(state, 1);
    return main ? main : state;
}
