/*
 * Rebuilds the tail of a packed value list from a given index.
 */
#include "core/particles/paramset.h"

#include <cstring>

bool TParamSet::ResetPartial(unsigned index, unsigned char const* newSizes, unsigned n) {
    // Compared by subtraction so that index + n cannot wrap: index 250 accepts n up to 5.
    if (index > kMaxValues || n > kMaxValues - index) return false;
    count = index + n;
    if (newSizes != sizes + index && n > 0) std::memmove(sizes + index, newSizes, n);
    for (unsigned i = index; i < index + n; ++i) offsets[i + 1] = offsets[i] + sizes[i];
    return true;
}
