// A list of values of 1 to a few floats packed one after the other in one float buffer.
#pragma once

#include <cstdint>

struct TParamSet {
    // At most this many values; offsets has one more entry, the end of the last value.
    static constexpr unsigned kMaxValues = 255;

    float* data = nullptr;
    unsigned char* sizes = nullptr;  // one size per value, room for kMaxValues
    uint32_t offsets[kMaxValues + 1] = {};
    uint32_t count = 0;
    uint32_t floatCapacity = 0;  // floats available at data; values must end inside it

    // Makes the values from index on the n given sizes: count becomes index + n, the sizes are copied
    // to position index (unless they are the set's own) and offsets index+1..index+n follow from
    // offsets[index]. False, changing nothing, when the values would pass kMaxValues.
    bool ResetPartial(unsigned index, unsigned char const* newSizes, unsigned n);

    // Float offset one past the end of value i (its offset plus its size).
    uint32_t End(unsigned i) const { return offsets[i] + sizes[i]; }
};
