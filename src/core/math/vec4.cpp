/*
 * Extends a 3D vector by w, and measures and normalises with w included: (1, 1, 1, 1) has length
 * 2.
 */
#include "core/math/vec4.h"

#include <cmath>

#include "core/math/vec3.h"

TVec4::TVec4(TVec3 const& v, float aw) : x(v.x), y(v.y), z(v.z), w(aw) {}

float TVec4::Length() const {
    return std::sqrt(x * x + y * y + z * z + w * w);
}

void TVec4::Normalize() {
    float length = Length();
    if (length == 0.0f) return;
    x /= length;
    y /= length;
    z /= length;
    w /= length;
}
