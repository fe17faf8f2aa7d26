// The value list of one key of an ambience element: items in file order, each a number or a
// range "a/b", one of which is drawn at random each time the element starts a cycle.
#pragma once

#include <map>

#include "core/base/str.h"

class sElementParam {
public:
    // The item takes the next index (from 1).
    void AddValue(str item);
    // One item at random (every item equally likely), as a number.
    float GetRandomValue() const;
    // The item at the index (1 first) as a number; 0 when there is none. A range gives a value
    // on the grid of tenths from its lower bound up to, not including, its upper bound.
    float GetValue(int index) const;
    int GetCount() const { return mCount; }

private:
    std::map<int, str> mValues;
    int mCount = 0;
};
