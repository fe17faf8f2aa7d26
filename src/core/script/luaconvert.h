// The conversions of native values at the Lua boundary, one TLuaValue<T> per native type:
// Get(L, index, scope) reads argument `index`, Push(L, value) pushes a result and returns
// the number of values pushed.
//   str, char const*  lua_tostring of the argument ("" for nil or what is no string or
//                     number); pushed as a string.
//   numbers           lua_tonumber converted to the parameter's type (integers truncated
//                     toward zero); pushed with lua_pushnumber.
//   bool              lua_toboolean; lua_pushboolean.
//   handles           TLuaTable*, TLuaFunction*, TLuaObjectWrapper*: a new handle on a copy
//                     of the argument, handed to the script for deletion at its next resume
//                     or function run; the native function must not delete it. A handle
//                     result pushes the value it holds (nil for null); the caller keeps it.
//   TMessage*         the message held by a message object (null for nil); a result becomes
//                     a new message object that Lua owns.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "core/base/str.h"
#include "core/script/luaapi.h"
#include "core/script/luaclamp.h"
#include "core/script/luamessage.h"
#include "core/script/luaobjectwrapper.h"
#include "core/script/luatable.h"

// Handles made for one native call that no script took over: deleted when the call ends.
class TLuaCallScope {
public:
    TLuaCallScope() = default;
    ~TLuaCallScope() {
        for (TLuaObjectWrapper* handle : mHandles) delete handle;
    }
    TLuaCallScope(TLuaCallScope const&) = delete;
    TLuaCallScope& operator=(TLuaCallScope const&) = delete;

    void Keep(TLuaObjectWrapper* handle) { mHandles.push_back(handle); }

private:
    std::vector<TLuaObjectWrapper*> mHandles;
};

template <class T, class Enable = void>
struct TLuaValue;

template <>
struct TLuaValue<str> {
    static str Get(lua_State* L, int index, TLuaCallScope&) {
        char const* text = lua_tostring(L, index);
        return str(text ? text : "");
    }
    static int Push(lua_State* L, str const& value) {
        lua_pushstring(L, value.c_str());
        return 1;
    }
};

template <>
struct TLuaValue<char const*> {
    // Valid while the argument stays on the stack, that is, for the whole call.
    static char const* Get(lua_State* L, int index, TLuaCallScope&) {
        char const* text = lua_tostring(L, index);
        return text ? text : "";
    }
    static int Push(lua_State* L, char const* value) {
        lua_pushstring(L, value ? value : "");
        return 1;
    }
};

template <>
struct TLuaValue<bool> {
    static bool Get(lua_State* L, int index, TLuaCallScope&) { return lua_toboolean(L, index) != 0; }
    static int Push(lua_State* L, bool value) {
        lua_pushboolean(L, value ? 1 : 0);
        return 1;
    }
};

template <class T>
struct TLuaValue<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    // Truncated toward zero and kept within the type; a negative number given for an
    // unsigned parameter wraps (-1 gives all bits set), as scripts pass it for masks.
    static T Get(lua_State* L, int index, TLuaCallScope&) {
        double d = lua_tonumber(L, index);
        if (d < 0 && !std::is_signed_v<T>) {
            return d <= -9.2e18 ? T(0) : static_cast<T>(static_cast<int64_t>(d));
        }
        return ClampedToType<T>(d);
    }
    static int Push(lua_State* L, T value) {
        lua_pushnumber(L, static_cast<lua_Number>(value));
        return 1;
    }
};

template <class T>
struct TLuaValue<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static T Get(lua_State* L, int index, TLuaCallScope&) { return static_cast<T>(lua_tonumber(L, index)); }
    static int Push(lua_State* L, T value) {
        lua_pushnumber(L, static_cast<lua_Number>(value));
        return 1;
    }
};

template <class T>
struct TLuaValue<T*, std::enable_if_t<std::is_base_of_v<TLuaObjectWrapper, T>>> {
    static T* Get(lua_State* L, int index, TLuaCallScope& scope) {
        lua_pushvalue(L, index);
        T* handle = new T(L);
        if (!TLuaTable::DeferDelete(handle)) scope.Keep(handle);
        return handle;
    }
    static int Push(lua_State* L, T const* value) {
        if (value) {
            value->PushOnto(L);
        } else {
            lua_pushnil(L);
        }
        return 1;
    }
};

template <>
struct TLuaValue<TMessage*> {
    static TMessage* Get(lua_State* L, int index, TLuaCallScope&) { return LuaToMessage(L, index); }
    static int Push(lua_State* L, TMessage* value) {
        LuaPushMessage(L, value);
        return 1;
    }
};
