// Lua text the program composes from values: every name, label or number that goes into a
// text run as Lua is written through these, so a value can never change what the text does.
#pragma once

#include <cstddef>

#include "core/base/str.h"

// A Lua string literal between the given quotes (' or "; any other character gives ') that
// Lua reads back as exactly the bytes given. Letters, digits, blank, '_', '.', '-' and bytes
// of 128 and up (UTF-8 text) are written as they are; every other byte (quotes, backslash,
// line breaks, control bytes, NUL, other punctuation) as a three-digit decimal escape.
str LuaQuoted(str const& text, char quote);
// The same for bytes that may hold NUL.
str LuaQuoted(char const* bytes, size_t size, char quote);

// A number as Lua reads it, with the given count of decimals ("%.*f", always with '.',
// whatever the program's locale); a negative count gives the shortest form that reads back
// as the same value. Infinities and NaN, which have no literal, become (1/0), (-1/0) and
// (0/0).
str LuaNumber(double value, int decimals);
