// Lua files read through the logical file layer, never from the disk directly: the loader
// the host compiles with, and the script-side dofile, loadfile and require built on it.
#pragma once

#include "core/base/str.h"
#include "core/script/luaapi.h"

// Loads a Lua file (source or precompiled) as a function on top of the stack; on failure
// returns Lua's error code with the message on top ("cannot open <name>" when the file
// cannot be opened). Error messages name the file.
int LuaLoadFile(lua_State* L, str name);

// The first name made from the ';'-separated templates of path (each '?' replaced by
// name) that names an existing file; empty when none does.
str LuaSearchPath(str name, str path);

// Replaces dofile, loadfile and require. require(name) searches the global LUA_PATH (the
// shared search path when unset), runs the file once with the name as argument and keeps
// its result (true for none) in the registry's "_LOADED" table.
void LuaInstallFileFunctions(lua_State* L);
