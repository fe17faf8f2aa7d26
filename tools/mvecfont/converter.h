// Turns a TrueType or OpenType font into a ".mvec" vector font: glyph records sorted by
// code point and, per glyph, a program of move, line and quadratic-curve commands with
// fill 1, in font units of 1/64 em stored times 128 (y grows downward).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace mvecfont {

// Font units per em in the files we write.
constexpr double kUnitsPerEm = 64.0;

using TCodeRange = std::pair<uint32_t, uint32_t>;  // first and last code point, inclusive

// The characters of the engine's built-in font.
std::vector<TCodeRange> DefaultRanges();
// Reads "20-7e,a1-ff,2c6" (hexadecimal, inclusive); false on a malformed list.
bool ParseRanges(std::string const& text, std::vector<TCodeRange>* ranges);

// Converts the characters of the ranges that the font has; false with a message on failure.
bool Convert(std::string const& fontPath, std::vector<TCodeRange> const& ranges,
             std::vector<unsigned char>* out, std::string* error);

// A C++ source defining the bytes as `unsigned char const <name>[]` and `<name>Size`.
std::string ToCppSource(std::vector<unsigned char> const& bytes, std::string const& name);

}  // namespace mvecfont
