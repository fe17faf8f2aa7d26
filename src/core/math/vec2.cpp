/*
 * Measures and normalises 2D vectors: (3, 4) has length 5 and becomes (0.6, 0.8).
 */
#include "core/math/vec2.h"

#include <cmath>

#include "core/math/vec3.h"

TVec2::TVec2(TVec3 const& v) : x(v.x), y(v.y) {}

float TVec2::Length() const {
    return std::sqrt(x * x + y * y);
}

void TVec2::Normalize() {
    float length = Length();
    if (length == 0.0f) return;
    x /= length;
    y /= length;
}
