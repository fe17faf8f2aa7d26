/*
 * Hands native messages to scripts as userdata boxes that hold one pointer each. A metatable kept
 * in the registry marks a box as a message and supplies its field reads and its cleanup. Once
 * pushed, a message belongs to its box and is destroyed when the box is collected, unless
 * LuaTakeMessage empties the box first. The access that reads and destroys messages is one pointer
 * shared by all states.
 */
#include "core/script/luamessage.h"

#include "core/base/debug.h"

char const* const kMessageMetatable = "qzMessageMetatable";

namespace {
TLuaMessageAccess const* gAccess = nullptr;

// The box of the message object at the index, or null when the value is none.
TMessage** ToBox(lua_State* L, int index) {
    void* box = lua_touserdata(L, index);
    // Light userdata is refused because a box is always a full userdata; lua_getmetatable pushes
    // nothing when it fails, so the stack stays balanced.
    if (!box || lua_islightuserdata(L, index) || !lua_getmetatable(L, index)) return nullptr;
    lua_getfield(L, LUA_REGISTRYINDEX, kMessageMetatable);
    bool isMessage = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    return isMessage ? static_cast<TMessage**>(box) : nullptr;
}

// __index: "type" and "name" read the message; any other key gives nil.
int IndexMessage(lua_State* L) {
    TMessage** box = ToBox(L, 1);
    TMessage* message = box ? *box : nullptr;
    if (!message || !gAccess) return 0;
    char const* key = lua_tostring(L, 2);
    str field(key ? key : "");
    if (field == "type") {
        lua_pushnumber(L, gAccess->type(message));
    } else if (field == "name") {
        str name = gAccess->name(message);
        lua_pushstring(L, name.c_str());
    } else {
        lua_pushnil(L);
    }
    return 1;
}

// __gc: the collected object deletes its message.
int DeleteMessage(lua_State* L) {
    TMessage** box = ToBox(L, 1);
    // A box emptied by LuaTakeMessage has nothing left to delete.
    if (!box || !*box) return 0;
    if (gAccess) {
        gAccess->destroy(*box);
    } else {
        WriteDbg("A Lua message was collected with no message access installed: message leaked");
    }
    *box = nullptr;
    return 0;
}
}  // namespace

// Only the pointer is kept, so the access must outlive its use, including lua_close, which runs
// __gc on the remaining boxes.
void SetLuaMessageAccess(TLuaMessageAccess const* access) {
    gAccess = access;
}

void LuaInstallMessageMetatable(lua_State* L) {
    lua_getfield(L, LUA_REGISTRYINDEX, kMessageMetatable);
    bool exists = lua_istable(L, -1);
    lua_pop(L, 1);
    // A second table would make ToBox reject the boxes that carry the first.
    if (exists) return;
    lua_newtable(L);
    lua_pushcfunction(L, IndexMessage);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, DeleteMessage);
    lua_setfield(L, -2, "__gc");
    lua_setfield(L, LUA_REGISTRYINDEX, kMessageMetatable);
}

void LuaPushMessage(lua_State* L, TMessage* message) {
    if (!message) {
        lua_pushnil(L);
        return;
    }
    LuaInstallMessageMetatable(L);
    auto** box = static_cast<TMessage**>(lua_newuserdata(L, sizeof(TMessage*)));
    *box = message;
    lua_getfield(L, LUA_REGISTRYINDEX, kMessageMetatable);
    lua_setmetatable(L, -2);
}

TMessage* LuaToMessage(lua_State* L, int index) {
    if (lua_isnoneornil(L, index)) return nullptr;
    TMessage** box = ToBox(L, index);
    if (!box) {
        WriteDbg("Lua value of type %s given where a message was expected", luaL_typename(L, index));
        return nullptr;
    }
    return *box;
}

// The caller owns the message from here on; the script's object remains but reads as empty.
TMessage* LuaTakeMessage(lua_State* L, int index) {
    TMessage** box = lua_isnoneornil(L, index) ? nullptr : ToBox(L, index);
    if (!box) return nullptr;
    TMessage* message = *box;
    *box = nullptr;
    return message;
}
