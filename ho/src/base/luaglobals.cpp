/*
 * Takes back an owner's Lua globals, asking the binder for each bound name whether its closure is
 * still there.
 */
#include "base/luaglobals.h"

void TLuaGlobals::Release(lua_State* L) {
    if (!L) return;
    for (str const& name : mNames) {
        if (!Owns(L, name)) continue;
        lua_pushnil(L);
        lua_setglobal(L, name.c_str());
    }
}

bool TLuaGlobals::Owns(lua_State* L, str const& name) const {
    return TLuaGlobalBinder::Holds(L, name.c_str(), mLiveness);
}
