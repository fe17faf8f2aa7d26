// Reading a field as Lua's ordinary index does (metatables apply) without letting a failing
// __index end the program: native code reads tables outside any protected call, where a
// Lua error has nowhere to go.
#pragma once

#include "core/script/luaapi.h"

// Replaces the key on top of the stack by the field of the value at `index` (a table, or
// LUA_GLOBALSINDEX). A value that is no table, or an __index that fails (logged as
// "Lua error: %s"), gives nil.
void LuaGetField(lua_State* L, int index);

// lua_next on the table at `index` (the key on top is popped): 1 with the next key and value
// pushed, 0 with nothing pushed at the end, or when the key is no longer in the table
// (logged as "Lua error: %s").
int LuaNext(lua_State* L, int index);
