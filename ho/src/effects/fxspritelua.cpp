// The particle sprite's Lua function "CreateFx" and the global "gParent" it reads, in a
// particle script's state and in a batch script's.
//
// Bound by hand rather than through the game's binder: "CreateFx" is a plain C function that
// needs the stack (its table and the calling state's "gParent"), and holds no object that could
// go before it. "gParent" is data a script may overwrite; CreateFx takes it only while it names
// a particle sprite that is still alive, so a stale or forged value makes nothing. Each state
// that has them is a particle sprite's own (it closes with the sprite it names) or a batch
// script's, which lives only while the caller holds the parent.
#include "core/base/debug.h"
#include "core/script/luaapi.h"
#include "core/script/luaclamp.h"
#include "effects/fxsprite.h"

void TFxSprite::BindCreateFx(lua_State* L, TSprite* parent) {
    lua_pushcfunction(L, &TFxSprite::CreateFx);
    lua_setglobal(L, "CreateFx");
    lua_pushlightuserdata(L, parent);
    lua_setglobal(L, "gParent");
}

int TFxSprite::CreateFx(lua_State* L) {
    int const top = lua_gettop(L);
    float x = 0.0f;
    float y = 0.0f;
    int layer = 0;
    str spec;
    if (lua_istable(L, 1)) {
        lua_getfield(L, 1, "x");
        x = LuaClampedNumber<float>(lua_tonumber(L, -1), 0.0f, "CreateFx", "x");
        lua_getfield(L, 1, "y");
        y = LuaClampedNumber<float>(lua_tonumber(L, -1), 0.0f, "CreateFx", "y");
        lua_getfield(L, 1, "layer");
        layer = LuaClampedNumber<int>(lua_tonumber(L, -1), 0, "CreateFx", "layer");
        lua_getfield(L, 1, "spec");
        if (lua_isstring(L, -1)) spec = lua_tostring(L, -1);
    }
    lua_getglobal(L, "gParent");
    void* named = lua_islightuserdata(L, -1) ? lua_touserdata(L, -1) : nullptr;
    lua_settop(L, top);
    // Scripts can set "gParent" to anything: only a particle sprite still alive is used.
    TSprite* parent = static_cast<TSprite*>(named);
    if (!IsLive(parent)) {
        WriteDbg("CreateFx: \"gParent\" names no live sprite; nothing is made");
        return 0;
    }
    boost::shared_ptr<TFxSprite> sprite = Create(layer, spec, nullptr);
    sprite->mDrawSpec.mMatrix[2] = TVec3(x, y, 1.0f);
    parent->AddChild(sprite);
    return 0;
}
