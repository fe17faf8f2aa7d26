/*
 * Converts between vector sizes, and measures and normalises 3D vectors.
 */
#include "core/math/vec3.h"

#include <cmath>

#include "core/math/vec2.h"
#include "core/math/vec4.h"

TVec3::TVec3(TVec2 const& v, float az) : x(v.x), y(v.y), z(az) {}

TVec3::TVec3(TVec4 const& v) : x(v.x), y(v.y), z(v.z) {}

float TVec3::Length() const {
    return std::sqrt(DotProduct(*this, *this));
}

void TVec3::Normalize() {
    float length = Length();
    // Dividing zero components by a zero length would turn them into NaN.
    if (length == 0.0f) return;
    x /= length;
    y /= length;
    z /= length;
}
