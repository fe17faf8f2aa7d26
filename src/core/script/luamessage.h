// Window messages in Lua: a message crosses into Lua as a full userdata holding its pointer,
// with the metatable stored in the registry under "qzMessageMetatable". Reading the field
// type gives the message's type number, name its name; when Lua collects the object the
// message is deleted. Lua owns every message that crossed this way.
//
// The message class belongs to the window system; what this layer needs of it (its type,
// its name, and deleting it) comes through TLuaMessageAccess, which the window system
// installs once at start-up.
#pragma once

#include "core/base/str.h"
#include "core/script/luaapi.h"

class TMessage;

struct TLuaMessageAccess {
    int (*type)(TMessage const* message);
    str (*name)(TMessage const* message);
    void (*destroy)(TMessage* message);
};

extern char const* const kMessageMetatable;

// Installs (or, with null, removes) the process's message access functions.
void SetLuaMessageAccess(TLuaMessageAccess const* access);

// Creates the metatable in the state's registry unless it exists.
void LuaInstallMessageMetatable(lua_State* L);
// Pushes a new message object holding the message (null pushes nil); Lua owns it from then.
void LuaPushMessage(lua_State* L, TMessage* message);
// The message held by the object at the index. Nil or no value gives null; a value that is
// not a message object (checked by its metatable) gives null and a log line.
TMessage* LuaToMessage(lua_State* L, int index);
// Takes the message out of its object, so that collecting the object no longer deletes it
// (a message posted from Lua passes to the native queue this way). Null when not a message.
TMessage* LuaTakeMessage(lua_State* L, int index);
