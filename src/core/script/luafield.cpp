#include "core/script/luafield.h"

#include "core/script/scriptglobals.h"

namespace {
int IndexProtected(lua_State* L) {
    lua_gettable(L, 1);
    return 1;
}
}  // namespace

void LuaGetField(lua_State* L, int index) {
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
    if (lua_pcall(L, 2, 1, 0) != 0) {
        LuaError(L);
        lua_pop(L, 1);
        lua_pushnil(L);
    }
    lua_remove(L, -2);  // the key
}
