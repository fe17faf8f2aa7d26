// Handles that keep one Lua value alive for native code. The value sits in the Lua registry
// under the handle's own address and is fetched again whenever it is needed; destroying the
// handle drops that entry, so Lua may collect the value once nothing else refers to it.
// Handles work on the main state of the state they were made on, so one made inside a
// coroutine stays valid after the coroutine's thread is gone; every handle must be deleted
// before its state is closed.
#pragma once

#include "core/base/str.h"
#include "core/script/luaapi.h"

class TLuaObjectWrapper {
public:
    // Takes the value on top of the state's stack (popped).
    explicit TLuaObjectWrapper(lua_State* state);
    // A second handle on the same value.
    TLuaObjectWrapper(TLuaObjectWrapper const& other);
    TLuaObjectWrapper& operator=(TLuaObjectWrapper const&) = delete;
    virtual ~TLuaObjectWrapper();

    // Pushes the value onto the handle's state (the main state).
    void Push() const;
    // Pushes the value onto another thread of the same Lua state.
    void PushOnto(lua_State* thread) const;
    // The value as text (lua_tostring; "" for what is no string or number).
    str AsString() const;
    bool IsTable() const;
    int GetType() const;
    lua_State* GetState() const { return mState; }

private:
    void Anchor(lua_State* from);

    lua_State* mState;
};

// A Lua function held by native code (a button's command, a closure made by the host).
class TLuaFunction : public TLuaObjectWrapper {
public:
    explicit TLuaFunction(lua_State* state) : TLuaObjectWrapper(state) {}
    explicit TLuaFunction(TLuaObjectWrapper const& other) : TLuaObjectWrapper(other) {}
};

// The Lua message object that a queued Lua message carries.
class TLuaMessage : public TLuaObjectWrapper {
public:
    explicit TLuaMessage(lua_State* state) : TLuaObjectWrapper(state) {}
    explicit TLuaMessage(TLuaObjectWrapper const& other) : TLuaObjectWrapper(other) {}
};
