/*
 * Compiles Lua files read through TFile and builds the scripts' loadfile, dofile and require on
 * that. Each of them goes through LuaLoadFile, which reads the whole file into memory and leaves
 * either a function or a message on the stack. require adds a path search before it and a registry
 * table of results around it.
 */
#include "core/script/luafileloader.h"

#include <string>

#include "core/io/file.h"
#include "core/script/script.h"

namespace {
// False only when the file cannot be opened: an empty file skips the read, and a short read cuts
// the buffer to the bytes that arrived.
bool ReadFile(str name, std::string* bytes) {
    TFile file;
    if (!file.Open(name, kFileRead)) return false;
    unsigned long size = file.Size();
    bytes->resize(size);
    unsigned long got = size ? file.Read(&(*bytes)[0], size) : 0;
    bytes->resize(got);
    return true;
}

// Native functions below raise Lua errors only when no C++ object is alive in their frame
// (a Lua error unwinds with longjmp): the work that needs one is done in helpers first.

int HostLoadFile(lua_State* L) {
    char const* name = luaL_checkstring(L, 1);
    if (LuaLoadFile(L, name) == 0) return 1;
    // Puts nil below the message, so the script receives nil, message.
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

int HostDoFile(lua_State* L) {
    char const* name = luaL_checkstring(L, 1);
    int base = lua_gettop(L);
    if (LuaLoadFile(L, name) != 0) return lua_error(L);
    lua_call(L, 0, LUA_MULTRET);
    // What lies above base is the chunk's results: one argument and three results give 4 - 1 = 3.
    return lua_gettop(L) - base;
}

// Pushes the file name found for a package, or an error message; true when found.
bool FindPackage(lua_State* L, char const* name) {
    lua_getglobal(L, "LUA_PATH");
    str path = lua_type(L, -1) == LUA_TSTRING ? str(lua_tostring(L, -1)) : TScript::mLuaPath;
    lua_pop(L, 1);
    str found = LuaSearchPath(name, path);
    if (found.empty()) {
        str message = str::getFormatted("could not load package `%s' from path `%s'", name, path.c_str());
        lua_pushstring(L, message.c_str());
        return false;
    }
    lua_pushstring(L, found.c_str());
    return true;
}

bool LoadPackage(lua_State* L, char const* file) {
    return LuaLoadFile(L, file) == 0;
}

int HostRequire(lua_State* L) {
    char const* name = luaL_checkstring(L, 1);
    // Fixes the stack slots used below: the name at 1, _LOADED at 2, the file found at 3.
    lua_settop(L, 1);
    lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
    if (!lua_istable(L, 2)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, -1);
        lua_setfield(L, LUA_REGISTRYINDEX, "_LOADED");
    }
    lua_getfield(L, 2, name);
    if (lua_toboolean(L, -1)) return 1;
    lua_pop(L, 1);
    if (!FindPackage(L, name)) return lua_error(L);
    if (!LoadPackage(L, lua_tostring(L, 3))) return lua_error(L);
    // Marked as loaded while it runs, so packages that require each other stop.
    lua_pushboolean(L, 1);
    lua_setfield(L, 2, name);
    lua_pushvalue(L, 1);
    lua_call(L, 1, 1);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        lua_pushboolean(L, 1);
    }
    lua_pushvalue(L, -1);
    lua_setfield(L, 2, name);
    return 1;
}
}  // namespace

int LuaLoadFile(lua_State* L, str name) {
    std::string bytes;
    if (!ReadFile(name, &bytes)) {
        lua_pushstring(L, str::getFormatted("cannot open %s", name.c_str()).c_str());
        return LUA_ERRFILE;
    }
    // The leading @ tells Lua that the chunk name is a file name, so messages show it plainly.
    str chunkName = str("@") + name;
    return luaL_loadbuffer(L, bytes.data(), bytes.size(), chunkName.c_str());
}

// For name x, the path "a/?.lua;b/?.lua" tries a/x.lua, then b/x.lua.
str LuaSearchPath(str name, str path) {
    unsigned int start = 0;
    unsigned int length = path.length();
    while (start <= length) {
        unsigned int end = path.find(';', 0, start);
        if (end == str::npos) end = length;
        str candidate = path.substr(start, static_cast<int>(end - start));
        candidate.replace("?", name);
        if (!candidate.empty() && TFile::Exists(candidate)) return candidate;
        start = end + 1;
    }
    return str();
}

// Call it after opening the standard libraries, which would set these globals to their own
// versions.
void LuaInstallFileFunctions(lua_State* L) {
    lua_register(L, "loadfile", HostLoadFile);
    lua_register(L, "dofile", HostDoFile);
    lua_register(L, "require", HostRequire);
}
