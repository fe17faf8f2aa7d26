/*
 * Converts between a list of numbers and a string of digits behind a leading "0".
 */
#include "puzzles/frame/digitrow.h"

#include <cstdio>

std::vector<int> TDigitRow::Read(str const& stored, int count, int missing) {
    int const length = static_cast<int>(stored.length());
    std::vector<int> digits;
    digits.reserve(count > 0 ? static_cast<std::size_t>(count) : 0u);
    // Index 0 is the leading character: "0305" with count 4 and missing 9 gives 3, 0, 5, 9.
    for (int i = 1; i <= count; ++i)
        digits.push_back(i < length ? stored.substr(static_cast<unsigned>(i), 1).to_int() : missing);
    return digits;
}

str TDigitRow::Write(std::vector<int> const& digits) {
    str row = "0";
    for (int digit : digits) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", digit);
        row += text;
    }
    return row;
}
