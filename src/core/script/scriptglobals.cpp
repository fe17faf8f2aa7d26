/*
 * Sets up the libraries and helper globals of a Lua state and carries script errors to the log.
 * When a chunk fails in LuaDoBuffer, its error value stays on the stack for LuaAlert, which hands
 * it to the global _ALERT, or to LuaError if that global is not a function. The table dumper is
 * Lua source that calls string, table and base functions, so it works only in a state where those
 * libraries are open.
 */
#include "core/script/scriptglobals.h"

#include <cstring>

#include "core/base/debug.h"
#include "core/script/luabudget.h"

namespace {
int LuaDebugOut(lua_State*) {
    return 0;
}

// toparams(t): the elements 1..#t as separate results.
int ParamsFromTable(lua_State* L) {
    if (!lua_istable(L, 1)) return 0;
    int n = static_cast<int>(lua_objlen(L, 1));
    // Lua promises a C function only a small number of free stack slots, so room for n values is
    // claimed first; if it cannot be had, this raises a Lua error.
    luaL_checkstack(L, n, "too many elements in toparams");
    for (int i = 1; i <= n; ++i) lua_rawgeti(L, 1, i);
    return n;
}

// The indent is also the depth limit. DumpTable starts at 2 and each level adds 2, so tables met
// at indents 2 to 10 are opened and one at 12 prints as "...". This also ends the recursion for a
// table that contains itself.
char const* const kDumpTable =
    "function _Internal_DumpEntry(key, value, indent)\n"
    "  local pad = string.rep(' ', indent)\n"
    "  if type(value) == 'table' then\n"
    "    if indent > 10 then return pad .. tostring(key) .. ' -> ...\\n\\n' end\n"
    "    return pad .. tostring(key) .. ' -> {\\n\\n' .. _Internal_DumpTable(value, indent + 2) ..\n"
    "           pad .. '}\\n\\n'\n"
    "  end\n"
    "  return pad .. tostring(key) .. ' -> ' .. tostring(value) .. '\\n\\n'\n"
    "end\n"
    "function _Internal_DumpTable(t, indent)\n"
    "  local parts = {}\n"
    "  for key, value in pairs(t) do\n"
    "    table.insert(parts, _Internal_DumpEntry(key, value, indent))\n"
    "  end\n"
    "  return table.concat(parts)\n"
    "end\n"
    "function DumpTable(t)\n"
    "  local text = 'Dump Table: \\n' .. _Internal_DumpTable(t, 2)\n"
    "  DebugOut(text)\n"
    "  return text\n"
    "end\n";
}  // namespace

int LuaError(lua_State* L) {
    char const* text = lua_tostring(L, -1);
    if (text) {
        WriteDbg("Lua error: %s", text);
    } else {
        WriteDbg("Lua error: (error object is a %s value)", luaL_typename(L, -1));
    }
    return 0;
}

void LuaAlert(lua_State* L) {
    lua_getglobal(L, "_ALERT");
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        lua_pushcfunction(L, LuaError);
    }
    // Moves the function below the error value, since a call needs the function first and then its
    // argument.
    lua_insert(L, -2);
    // The handler may be script code that fails too. Its error goes straight to LuaError, because
    // another LuaAlert would call the same handler again.
    if (TLuaBudget::PCall(L, 1, 0, 0) != 0) {
        LuaError(L);
        lua_pop(L, 1);
    }
}

int LuaDoBuffer(lua_State* L, char const* text, size_t size, char const* name) {
    int result = luaL_loadbuffer(L, text, size, name);
    if (result == 0) result = TLuaBudget::PCall(L, 0, 0, 0);
    if (result != 0) LuaAlert(L);
    return result;
}

void LuaOpenStandardLibraries(lua_State* L) {
    static lua_CFunction const openers[] = {luaopen_base, luaopen_string, luaopen_table, luaopen_math};
    static char const* const names[] = {"", LUA_STRLIBNAME, LUA_TABLIBNAME, LUA_MATHLIBNAME};
    for (size_t i = 0; i < sizeof openers / sizeof openers[0]; ++i) {
        lua_pushcfunction(L, openers[i]);
        lua_pushstring(L, names[i]);
        lua_call(L, 1, 0);
    }
}

void LuaInstallStandardGlobals(lua_State* L) {
    lua_register(L, "_ALERT", LuaError);
    lua_register(L, "DebugOut", LuaDebugOut);
    lua_register(L, "toparams", ParamsFromTable);
    LuaDoBuffer(L, kDumpTable, std::strlen(kDumpTable), "DumpTable");
}
