// A handle on a Lua table with typed reads by key or index. Every read leaves the Lua
// stack as it found it; a field that is missing gives the default, a field of another kind
// gives Lua's own conversion (0, "" or its truth value).
#pragma once

#include "core/math/color.h"
#include "core/script/luaobjectwrapper.h"

class TLuaTable : public TLuaObjectWrapper {
public:
    // Wraps the value on top of the stack (popped); any value is accepted, and reading a
    // field of a value that is no table finds nothing.
    explicit TLuaTable(lua_State* state);
    explicit TLuaTable(TLuaObjectWrapper const& other);

    // Pushes the field; false (and nothing pushed) when it is nil.
    bool PushValue(char const* key) const;
    bool PushValue(double index) const;

    str GetString(char const* key, str defaultValue) const;
    str GetString(double index, str defaultValue) const;
    double GetNumber(char const* key, double defaultValue) const;
    double GetNumber(double index, double defaultValue) const;
    bool GetBoolean(char const* key, bool defaultValue) const;
    // A new handle on the field when it is a table (the caller deletes it); else null.
    TLuaTable* GetTable(char const* key) const;
    TLuaTable* GetTable(double index) const;
    // The table at the index read as {red, green, blue, alpha}; each missing element takes
    // the default's component; a field that is no table gives the whole default.
    TColor GetColor(double index, TColor const& defaultValue) const;

    // Steps through the table in Lua's `next` order. Start with *key null; each call
    // deletes the key handle it is given, stores a handle on the next key in *key and
    // returns a handle on its value (the caller deletes both). Null at the end, when no
    // key handle remains.
    TLuaObjectWrapper* GetNext(TLuaObjectWrapper** key) const;

    // Hands a handle made for a native function's argument to the script that runs the
    // state; it deletes it at its next resume or function run. False when no script runs
    // the state: the caller keeps the handle.
    static bool DeferDelete(TLuaObjectWrapper* handle);

private:
    // Pushes the field whose key is on top of the stack (the key is replaced by it).
    void PushFieldForKey() const;
};
