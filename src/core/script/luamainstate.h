// Every coroutine thread shares its main state's registry and globals. Handles and calls
// work on the main state, which never yields and lives as long as all its threads, so
// nothing the engine keeps points at a thread that Lua may collect.
#pragma once

#include "core/script/luaapi.h"

// Records state as the main state of itself and of every thread made from it.
void LuaSetMainState(lua_State* state);
// The main state of a state or thread; the state itself when none was recorded.
lua_State* LuaMainState(lua_State* state);

// Whether a native function called on L may yield: only on a coroutine's thread, since
// calls from the host run on the main state. (A Lua-level pcall inside the coroutine still
// stops a yield; Lua reports that itself.)
inline bool LuaCanYield(lua_State* L) {
    return L && LuaMainState(L) != L && lua_status(L) == 0;
}
