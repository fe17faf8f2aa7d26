/*
 * Stores a Lua value in the registry with the handle's own address as the key, so a copied handle
 * has its own entry and either may be destroyed first. Values come from the thread that made the
 * handle, but are read and erased through the main state, which shares that registry.
 */
#include "core/script/luaobjectwrapper.h"

#include "core/script/luamainstate.h"

TLuaObjectWrapper::TLuaObjectWrapper(lua_State* state) : mState(LuaMainState(state)) {
    Anchor(state);
}

TLuaObjectWrapper::TLuaObjectWrapper(TLuaObjectWrapper const& other) : mState(other.mState) {
    other.Push();
    Anchor(mState);
}

TLuaObjectWrapper::~TLuaObjectWrapper() {
    lua_pushlightuserdata(mState, this);
    // Assigning nil removes the entry, so the state must still be open here.
    lua_pushnil(mState);
    lua_settable(mState, LUA_REGISTRYINDEX);
}

// registry[this] = the value on top of from (popped).
void TLuaObjectWrapper::Anchor(lua_State* from) {
    lua_pushlightuserdata(from, this);
    // Puts the key below the value, the order lua_settable expects.
    lua_insert(from, -2);
    lua_settable(from, LUA_REGISTRYINDEX);
}

void TLuaObjectWrapper::Push() const {
    PushOnto(mState);
}

void TLuaObjectWrapper::PushOnto(lua_State* thread) const {
    lua_pushlightuserdata(thread, const_cast<TLuaObjectWrapper*>(this));
    lua_gettable(thread, LUA_REGISTRYINDEX);
}

str TLuaObjectWrapper::AsString() const {
    Push();
    char const* text = lua_tostring(mState, -1);
    // Copied before the pop, after which Lua may free the characters.
    str result(text ? text : "");
    lua_pop(mState, 1);
    return result;
}

bool TLuaObjectWrapper::IsTable() const {
    return GetType() == LUA_TTABLE;
}

int TLuaObjectWrapper::GetType() const {
    Push();
    int type = lua_type(mState, -1);
    lua_pop(mState, 1);
    return type;
}
