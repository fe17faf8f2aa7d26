// The libraries and globals every script state gets.
#pragma once

#include "core/script/luaapi.h"

// Opens base (with coroutine), string, table and math.
void LuaOpenStandardLibraries(lua_State* L);
// "_ALERT", "DebugOut", "toparams" and the table dumper "DumpTable".
void LuaInstallStandardGlobals(lua_State* L);

// "_ALERT": logs "Lua error: %s" with the value on top; returns nothing. Also the message
// handler of the host's protected calls, so a failed call leaves nil as its error value.
int LuaError(lua_State* L);
// Reports the value on top (popped) through the global "_ALERT".
void LuaAlert(lua_State* L);
// Loads and runs a chunk; an error is reported through "_ALERT". Returns Lua's code.
int LuaDoBuffer(lua_State* L, char const* text, size_t size, char const* name);
