/*
 * Builds and applies 4x4 transforms. Scale and RotateAxis multiply a step matrix on the right of
 * the current one, RotateY is RotateAxis with a fixed axis, and OffsetPerspective overwrites all
 * four rows, so it must come before any step meant to follow it.
 */
#include "core/math/mat4.h"

#include <cmath>

TMat4::TMat4() : m{TVec4(1, 0, 0, 0), TVec4(0, 1, 0, 0), TVec4(0, 0, 1, 0), TVec4(0, 0, 0, 1)} {}

TMat4::TMat4(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
             float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33)
    : m{TVec4(m00, m01, m02, m03), TVec4(m10, m11, m12, m13), TVec4(m20, m21, m22, m23),
        TVec4(m30, m31, m32, m33)} {}

void TMat4::Scale(float x, float y, float z) {
    *this = *this * TMat4(x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1);
}

// The axis must have length 1 for a pure rotation; another length also distorts. About (0, 1, 0)
// the point (0, 0, 1) goes to (sin a, 0, cos a).
void TMat4::RotateAxis(TVec3 const& axis, float a) {
    float s = std::sin(a);
    float c = std::cos(a);
    float t = 1.0f - c;
    float x = axis.x, y = axis.y, z = axis.z;
    TMat4 r(t * x * x + c, t * x * y + s * z, t * x * z - s * y, 0,  //
            t * x * y - s * z, t * y * y + c, t * y * z + s * x, 0,  //
            t * x * z + s * y, t * y * z - s * x, t * z * z + c, 0,  //
            0, 0, 0, 1);
    *this = *this * r;
}

void TMat4::RotateY(float a) {
    RotateAxis(TVec3(0, 1, 0), a);
}

namespace {
// A centre offset of exactly +-1 would divide by zero: it gives a far-off value instead.
float SkewFromOffset(float o) {
    // Grows ever faster towards the edge: 0.5 gives 1, 0.75 gives 3.
    float rest = 1.0f - std::fabs(o);
    return rest == 0.0f ? -10000.0f : o / rest;
}
}  // namespace

// fov is the full vertical angle in radians. zn and zf must differ, and aspect and sin(fov / 2)
// must not be 0. With zn 1 and zf 101, depth is 1.01 and the last row holds -1.01: z 1 gives 0,
// and z 101 gives 101, which divided by w 101 is 1.
void TMat4::OffsetPerspective(float zn, float zf, float fov, float aspect, TVec2 const& offset) {
    float f = std::cos(fov / 2) / std::sin(fov / 2);
    float depth = zf / (zf - zn);
    m[0] = TVec4(f / aspect, 0, 0, 0);
    m[1] = TVec4(0, f, 0, 0);
    // The final 1 copies z into w. The skews also grow with z, so after the division by w they are
    // a constant shift.
    m[2] = TVec4(SkewFromOffset(offset.x), SkewFromOffset(offset.y), depth, 1);
    m[3] = TVec4(0, 0, -zn * zf / (zf - zn), 0);
}

TVec4 operator*(TVec4 const& v, TMat4 const& mat) {
    TVec4 result;
    for (int c = 0; c < 4; ++c) {
        result[c] = v.x * mat.m[0][c] + v.y * mat.m[1][c] + v.z * mat.m[2][c] + v.w * mat.m[3][c];
    }
    return result;
}

TVec3 operator*(TVec3 const& v, TMat4 const& mat) {
    // The w of 1 brings in the translation row.
    return TVec3(TVec4(v, 1.0f) * mat);
}

TMat4 operator*(TMat4 const& a, TMat4 const& b) {
    TMat4 result;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a.m[r][k] * b.m[k][c];
            result.m[r][c] = sum;
        }
    }
    return result;
}
