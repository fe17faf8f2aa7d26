// A short-lived view of the Lua table that describes a window, with typed reads and
// defaults. A key the window's table lacks is looked up in the default style (the global
// "gCurrentDefaultStyle") and then along that style's "parent" chain; the window table's
// own "parent" is not followed.
#pragma once

#include "core/base/str.h"
#include "core/math/color.h"

class TLuaFunction;
class TLuaTable;
struct lua_State;

class TWindowStyle {
public:
    // The table is not owned; it must outlive the style.
    explicit TWindowStyle(TLuaTable* table) : mTable(table) {}
    virtual ~TWindowStyle() = default;

    double GetNumber(str key, double defaultValue) const;
    // GetNumber truncated toward zero.
    int GetInt(str key, int defaultValue) const;
    str GetString(str key, str defaultValue) const;
    // A table {red, green, blue, alpha}; missing elements give 0.
    TColor GetColor(str key, TColor defaultValue) const;
    // A boolean as it is, a number true unless 0; a string or another kind gives false and
    // a log line.
    bool GetBool(str key, bool defaultValue) const;
    // New handles on the value found, whatever its kind (the caller deletes them); null
    // when the key is not found.
    TLuaFunction* GetFunction(str key) const;
    TLuaTable* GetTable(str key) const;

    TLuaTable* GetLuaTable() const { return mTable; }

private:
    // Pushes the value of the key and returns true, or pushes nothing and returns false.
    bool Find(str const& key) const;
    lua_State* State() const;

    TLuaTable* mTable;
};
