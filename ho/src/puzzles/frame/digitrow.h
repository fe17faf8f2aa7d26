// A row of small numbers kept in a chapter state as digits: "0" and then one digit per place,
// the places counted from 1 (the horns' positions, the torch wall's plugged holes). The state
// comes from the editable preferences, so a short or empty row is read as far as it goes.
#pragma once

#include <vector>

#include "core/base/str.h"

class TDigitRow {
public:
    // The digits of places 1 to count (element 0 is place 1); a place past the row's end reads
    // as missing.
    static std::vector<int> Read(str const& stored, int count, int missing);
    // The row that stores digits (element 0 is place 1).
    static str Write(std::vector<int> const& digits);
};
