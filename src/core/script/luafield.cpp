/*
 * Reads tables inside a protected call, so that an error in the read becomes a log line and a nil
 * or an early end of the loop. Both functions make a relative index absolute before they push
 * anything of their own, and both use up the key the caller left on top.
 */
#include "core/script/luafield.h"

#include "core/script/luabudget.h"
#include "core/script/scriptglobals.h"

namespace {
int IndexProtected(lua_State* L) {
    lua_gettable(L, 1);
    return 1;
}

// (table, key) -> key, value; or nothing at the end.
int NextProtected(lua_State* L) {
    return lua_next(L, 1) ? 2 : 0;
}
}  // namespace

void LuaGetField(lua_State* L, int index) {
    // With five values on the stack, -2 becomes 4; pseudo-indices such as LUA_GLOBALSINDEX stay as
    // they are.
    if (index < 0 && index > LUA_REGISTRYINDEX) index = lua_gettop(L) + index + 1;
    if (!lua_istable(L, index)) {
        lua_pop(L, 1);
        lua_pushnil(L);
        return;
    }
    if (!lua_getmetatable(L, index)) {
        lua_rawget(L, index);  // no metatable: nothing can run or fail
        return;
    }
    lua_pop(L, 1);
    lua_pushcfunction(L, IndexProtected);
    lua_pushvalue(L, index);
    lua_pushvalue(L, -3);
    if (TLuaBudget::PCall(L, 2, 1, 0) != 0) {
        LuaError(L);
        lua_pop(L, 1);
        lua_pushnil(L);
    }
    lua_remove(L, -2);  // the key
}

int LuaNext(lua_State* L, int index) {
    if (index < 0 && index > LUA_REGISTRYINDEX) index = lua_gettop(L) + index + 1;
    int top = lua_gettop(L) - 1;  // without the key
    lua_pushcfunction(L, NextProtected);
    lua_pushvalue(L, index);
    lua_pushvalue(L, -3);
    if (TLuaBudget::PCall(L, 2, LUA_MULTRET, 0) != 0) {
        LuaError(L);
        lua_settop(L, top);
        return 0;
    }
    lua_remove(L, top + 1);  // the key given
    // At the end of the table nothing lies above top; otherwise the next key and value do.
    return lua_gettop(L) > top ? 1 : 0;
}
