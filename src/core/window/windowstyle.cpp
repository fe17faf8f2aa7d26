/*
 * Reads typed values from a window's Lua table, falling back to the global default style and its
 * parents. The getters share Find, which leaves either one value on the Lua stack or nothing; a
 * getter then has to take that value off, so that the stack ends as it began. The caller's default
 * is returned when Find fails, which a null table also causes.
 */
#include "core/window/windowstyle.h"

#include "core/base/debug.h"
#include "core/script/luaclamp.h"
#include "core/script/luafield.h"
#include "core/script/luatable.h"
#include "core/script/script.h"

namespace {
// A chain of default styles longer than this is taken for a loop of "parent" fields.
int const kMaxStyleDepth = 64;
}  // namespace

lua_State* TWindowStyle::State() const {
    return mTable ? mTable->GetState() : nullptr;
}

// Slot base + 1 holds the table being searched and is overwritten as the walk moves on: level 0 is
// the window's table, level 1 the default style, levels 2 to 64 its parents. A 65th style is not
// searched but logged. Nil alone moves the walk on, so a false in the window's table hides a true
// in the default style.
bool TWindowStyle::Find(str const& key) const {
    lua_State* L = State();
    if (!L) return false;
    int base = lua_gettop(L);
    mTable->Push();
    for (int level = 0; level <= kMaxStyleDepth; ++level) {
        // The table being searched is on top.
        lua_pushstring(L, key.c_str());
        LuaGetField(L, lua_istable(L, -2) ? -2 : LUA_GLOBALSINDEX);
        if (!lua_isnil(L, -1)) {
            lua_replace(L, base + 1);
            lua_settop(L, base + 1);
            return true;
        }
        lua_pop(L, 1);
        lua_pushstring(L, level == 0 ? "gCurrentDefaultStyle" : "parent");
        LuaGetField(L, level == 0 ? LUA_GLOBALSINDEX : -2);
        lua_replace(L, base + 1);
        if (!lua_istable(L, -1)) break;
    }
    if (lua_istable(L, -1))
        WriteDbg("Window style: the parent chain looking up %s does not end", key.c_str());
    lua_settop(L, base);
    return false;
}

// A value that is found but that Lua cannot convert to a number gives 0, not the default.
double TWindowStyle::GetNumber(str key, double defaultValue) const {
    if (!Find(key)) return defaultValue;
    double value = lua_tonumber(State(), -1);
    lua_pop(State(), 1);
    return value;
}

int TWindowStyle::GetInt(str key, int defaultValue) const {
    return ClampedToType<int>(GetNumber(key, defaultValue));
}

str TWindowStyle::GetString(str key, str defaultValue) const {
    if (!Find(key)) return defaultValue;
    return TScript::PopString(State());
}

TColor TWindowStyle::GetColor(str key, TColor defaultValue) const {
    if (!Find(key)) return defaultValue;
    return TScript::PopColor(State());
}

bool TWindowStyle::GetBool(str key, bool defaultValue) const {
    if (!Find(key)) return defaultValue;
    lua_State* L = State();
    bool value = false;
    switch (lua_type(L, -1)) {
        case LUA_TBOOLEAN:
            value = lua_toboolean(L, -1) != 0;
            break;
        case LUA_TNUMBER:
            value = lua_tonumber(L, -1) != 0;  // NaN compares unequal to 0: true
            break;
        case LUA_TSTRING:
            WriteDbg("PopBool used on lua string %s", lua_tostring(L, -1));
            break;
        default:
            WriteDbg("PopBool used on a type that isn't a number, a boolean, or nil. (type: %d)",
                     lua_type(L, -1));
            break;
    }
    lua_pop(L, 1);
    return value;
}

TLuaFunction* TWindowStyle::GetFunction(str key) const {
    if (!Find(key)) return nullptr;
    return new TLuaFunction(State());
}

TLuaTable* TWindowStyle::GetTable(str key) const {
    if (!Find(key)) return nullptr;
    return new TLuaTable(State());
}
