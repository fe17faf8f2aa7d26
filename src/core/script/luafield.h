// Reading a field as Lua's ordinary index does (metatables apply) without letting a failing
// __index end the program: native code reads tables outside any protected call, where a
// Lua error has nowhere to go.
#pragma once

#include "core/script/luaapi.h"

// Replaces the key on top of the stack by the field of the value at `index` (a table, or
// LUA_GLOBALSINDEX). A value that is no table, or an __index that fails (logged as
// "Lua error: %s"), gives nil.
void LuaGetField(lua_State* L, int index);
