/*
 * Reads fields by pushing them onto the handle's main state, converting them and popping them
 * again. PushValue reports a nil field as false with nothing left on the stack, and the typed
 * getters then choose their default. GetTable and GetNext instead return new handles, whose
 * constructors pop the value they wrap.
 */
#include "core/script/luatable.h"

#include "core/script/luafield.h"
#include "core/script/script.h"

TLuaTable::TLuaTable(lua_State* state) : TLuaObjectWrapper(state) {}

TLuaTable::TLuaTable(TLuaObjectWrapper const& other) : TLuaObjectWrapper(other) {}

void TLuaTable::PushFieldForKey() const {
    lua_State* L = GetState();
    Push();
    // The stack goes from key, table to table, key; the lookup turns the key into the field, and
    // removing the table leaves the field alone.
    lua_insert(L, -2);
    LuaGetField(L, -2);
    lua_remove(L, -2);
}

bool TLuaTable::PushValue(char const* key) const {
    lua_State* L = GetState();
    lua_pushstring(L, key);
    PushFieldForKey();
    if (!lua_isnil(L, -1)) return true;
    lua_pop(L, 1);
    return false;
}

bool TLuaTable::PushValue(double index) const {
    lua_State* L = GetState();
    lua_pushnumber(L, index);
    PushFieldForKey();
    if (!lua_isnil(L, -1)) return true;
    lua_pop(L, 1);
    return false;
}

namespace {
str PopText(lua_State* L) {
    char const* text = lua_tostring(L, -1);
    str result(text ? text : "");
    lua_pop(L, 1);
    return result;
}

double PopNumber(lua_State* L) {
    double n = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return n;
}
}  // namespace

str TLuaTable::GetString(char const* key, str defaultValue) const {
    return PushValue(key) ? PopText(GetState()) : defaultValue;
}

str TLuaTable::GetString(double index, str defaultValue) const {
    return PushValue(index) ? PopText(GetState()) : defaultValue;
}

double TLuaTable::GetNumber(char const* key, double defaultValue) const {
    return PushValue(key) ? PopNumber(GetState()) : defaultValue;
}

double TLuaTable::GetNumber(double index, double defaultValue) const {
    return PushValue(index) ? PopNumber(GetState()) : defaultValue;
}

bool TLuaTable::GetBoolean(char const* key, bool defaultValue) const {
    if (!PushValue(key)) return defaultValue;
    // A stored false is not nil, so it wins over a default of true; by Lua's rules 0 and "" count
    // as true.
    bool value = lua_toboolean(GetState(), -1) != 0;
    lua_pop(GetState(), 1);
    return value;
}

TLuaTable* TLuaTable::GetTable(char const* key) const {
    if (!PushValue(key)) return nullptr;
    if (!lua_istable(GetState(), -1)) {
        lua_pop(GetState(), 1);
        return nullptr;
    }
    return new TLuaTable(GetState());
}

TLuaTable* TLuaTable::GetTable(double index) const {
    if (!PushValue(index)) return nullptr;
    if (!lua_istable(GetState(), -1)) {
        lua_pop(GetState(), 1);
        return nullptr;
    }
    return new TLuaTable(GetState());
}

TColor TLuaTable::GetColor(double index, TColor const& defaultValue) const {
    TLuaTable* channels = GetTable(index);
    if (!channels) return defaultValue;
    // With a default of (1, 1, 1, 1), {0.5, 0.2} gives (0.5, 0.2, 1, 1). An element that is
    // present but not numeric gives 0, not the default.
    TColor color(static_cast<float>(channels->GetNumber(1.0, defaultValue.r)),
                 static_cast<float>(channels->GetNumber(2.0, defaultValue.g)),
                 static_cast<float>(channels->GetNumber(3.0, defaultValue.b)),
                 static_cast<float>(channels->GetNumber(4.0, defaultValue.a)));
    delete channels;
    return color;
}

TLuaObjectWrapper* TLuaTable::GetNext(TLuaObjectWrapper** key) const {
    lua_State* L = GetState();
    int top = lua_gettop(L);
    Push();
    if (key && *key) {
        (*key)->Push();
        // The key's value is already on the stack, so its handle can go before the step; *key is
        // then null if the walk ends.
        delete *key;
        *key = nullptr;
    } else {
        lua_pushnil(L);
    }
    if (!lua_istable(L, -2) || LuaNext(L, -2) == 0) {
        lua_settop(L, top);
        return nullptr;
    }
    // The value lies above its key, so it must be wrapped first; that pops it and leaves the key
    // on top for the next handle.
    auto* value = new TLuaObjectWrapper(L);
    auto* nextKey = new TLuaObjectWrapper(L);
    if (key) {
        *key = nextKey;
    } else {
        delete nextKey;
    }
    lua_settop(L, top);
    return value;
}

bool TLuaTable::DeferDelete(TLuaObjectWrapper* handle) {
    // A handle's state is the main state, so one made inside a coroutine goes to the script
    // registered for the main state.
    TScript* script = handle ? TScript::FromState(handle->GetState()) : nullptr;
    if (!script) return false;
    script->DeferDelete(handle);
    return true;
}
