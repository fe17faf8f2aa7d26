// Numbers that scripts hand to native code, made safe to use there. A Lua number may be NaN,
// an infinity or 1e300; converting such a value to an integer type is undefined behaviour,
// and a sane-looking huge count or size still asks for millions of objects or pixels.
#pragma once

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

#include "core/base/debug.h"
#include "core/script/luaapi.h"
#include "core/script/luatable.h"

// A text size in pixels beyond any the screen shows; a larger one asks for a texture of
// hundreds of megabytes.
constexpr int kLuaMaxFontSize = 256;

// The value as the arithmetic type T: NaN gives 0, a value beyond T's range the nearest end of
// it; integers are truncated toward zero.
template <class T>
T ClampedToType(double value) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, "a number type");
    if (std::isnan(value)) return T(0);
    double const low = static_cast<double>(std::numeric_limits<T>::lowest());
    double const high = static_cast<double>(std::numeric_limits<T>::max());
    if (value <= low) return std::numeric_limits<T>::lowest();
    if (value >= high) return std::numeric_limits<T>::max();
    return static_cast<T>(value);
}

// The shortest text that reads back as the same double: a value and what replaces it never print
// alike (with six digits, 2147483648 and 2147483647 both show as 2.14748e+09).
inline std::string LuaClampText(double value) {
    char text[64];
    std::to_chars_result const written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

// A number from a script kept within [low, high]: NaN and the infinities give the default, a
// finite value outside the range its nearest end (integers truncated toward zero). Either case
// logs one line naming the function and the value's name.
template <class T>
T LuaClampedNumber(double value, T defaultValue, char const* caller, char const* name,
                   T low = std::numeric_limits<T>::lowest(), T high = std::numeric_limits<T>::max()) {
    T result;
    if (!std::isfinite(value)) {
        result = defaultValue;
    } else if (value < static_cast<double>(low)) {
        result = low;
    } else if (value > static_cast<double>(high)) {
        result = high;
    } else {
        return ClampedToType<T>(value);
    }
    WriteDbg("%s: \"%s\" = %s is out of range; %s is used", caller, name, LuaClampText(value).c_str(),
             LuaClampText(static_cast<double>(result)).c_str());
    return result;
}

// A number field of a table read as LuaClampedNumber; a missing field gives the default without
// a word.
template <class T>
T LuaTableNumber(TLuaTable const& table, char const* key, T defaultValue, char const* caller,
                 T low = std::numeric_limits<T>::lowest(), T high = std::numeric_limits<T>::max()) {
    if (!table.PushValue(key)) return defaultValue;
    lua_State* L = table.GetState();
    double const value = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return LuaClampedNumber<T>(value, defaultValue, caller, key, low, high);
}
