/*
 * Builds Lua source text in a std::string and returns it as a str of explicit length, so zero
 * bytes in the input cannot cut it short. LuaQuoted checks bytes one at a time; LuaNumber handles
 * values without a literal first and formats the rest with std::to_chars.
 */
#include "core/script/luatext.h"

#include <charconv>
#include <cmath>
#include <string>

str LuaQuoted(str const& text, char quote) {
    return LuaQuoted(text.c_str(), text.length(), quote);
}

str LuaQuoted(char const* bytes, size_t size, char quote) {
    char const delimiter = quote == '"' ? '"' : '\'';
    std::string quoted;
    quoted.reserve(size + 2);
    quoted += delimiter;
    for (size_t i = 0; i < size; ++i) {
        // Unsigned, so that UTF-8 bytes pass the test for 128 and up and the digit arithmetic
        // never sees a negative value.
        unsigned char const c = static_cast<unsigned char>(bytes[i]);
        bool const plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == ' ' || c == '_' || c == '.' || c == '-' || c >= 128;
        if (plain) {
            quoted += static_cast<char>(c);
        } else {
            // Always three digits: a digit that follows cannot join the escape.
            char escape[5] = {'\\', static_cast<char>('0' + c / 100), static_cast<char>('0' + c / 10 % 10),
                              static_cast<char>('0' + c % 10), '\0'};
            // A line break (10) followed by the character 5 becomes \0105, which Lua reads as \010
            // and then 5.
            quoted += escape;
        }
    }
    quoted += delimiter;
    return str(quoted.data(), quoted.size());
}

str LuaNumber(double value, int decimals) {
    if (std::isnan(value)) return str("(0/0)");
    if (std::isinf(value)) return str(value > 0 ? "(1/0)" : "(-1/0)");
    // The largest double has 309 integral digits; room for them, the sign, the point and
    // the decimals.
    std::string text(320 + static_cast<size_t>(decimals > 0 ? decimals : 0), '\0');
    char* const first = text.data();
    char* const last = first + text.size();
    std::to_chars_result const result =
        decimals < 0 ? std::to_chars(first, last, value)
                     : std::to_chars(first, last, value, std::chars_format::fixed, decimals);
    // std::to_chars writes no terminator, so the length comes from its end pointer: 0.1 gives 0.10
    // with two decimals and 0.1 with -1.
    return str(first, static_cast<unsigned long>(result.ptr - first));
}
