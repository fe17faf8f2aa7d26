// Small helpers shared by the particle function classes.
#pragma once

#include <climits>

// A float truncated toward zero to an int; NaN gives 0 and values beyond the int range the nearest end.
inline int ParticleTrunc(float v) {
    if (!(v == v)) return 0;
    if (v >= 2147483520.0f) return INT_MAX;
    if (v <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(v);
}

// Size of operand j from a compile-time size list, 0 when there is no such operand.
inline unsigned char OperandSizeAt(int count, unsigned char const* sizes, int j) {
    return (sizes && j >= 0 && j < count) ? sizes[j] : 0;
}
