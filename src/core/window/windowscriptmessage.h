// A message posted from Lua: a copy of the Lua message's type, name and target that the
// window manager can queue and route, carrying the Lua message object itself so that the
// object (and the message it holds) stays alive while queued. A window it is delivered to
// receives the message the object holds; the window script receives the object.
#pragma once

#include "core/script/luaobjectwrapper.h"
#include "core/window/message.h"

class TLuaMessageWrapper : public TMessage {
    VELMORA_IDENTITY(TLuaMessageWrapper, TMessage)

public:
    // Takes the Lua message object on top of the state's stack (popped).
    TLuaMessageWrapper(lua_State* state, int type, str name, TWindow* target)
        : TMessage(type, name, target), mValue(state) {}

    TLuaMessage const& GetValue() const { return mValue; }
    // The message the Lua object holds (alive while this wrapper is); null when it holds none.
    TMessage* GetHeldMessage() const;

private:
    TLuaMessage mValue;
};
