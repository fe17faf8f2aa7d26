/*
 * Builds and combines 2D transforms. Scale and Rotate go through Multiply2x2 and so change the
 * axes but not the position, while operator* carries the translation through the second matrix as
 * well.
 */
#include "core/math/mat3.h"

#include <cmath>

TMat3::TMat3() : m{TVec3(1, 0, 0), TVec3(0, 1, 0), TVec3(0, 0, 1)} {}

TMat3::TMat3(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21,
             float m22)
    : m{TVec3(m00, m01, m02), TVec3(m10, m11, m12), TVec3(m20, m21, m22)} {}

void TMat3::Scale(float s) {
    Scale(s, s);
}

void TMat3::Scale(float sx, float sy) {
    *this = Multiply2x2(*this, TMat3(sx, 0, 0, 0, sy, 0, 0, 0, 1));
}

void TMat3::Rotate(float a) {
    *this = Multiply2x2(*this, GetRotation(a));
}

TMat3 TMat3::GetRotation(float a) {
    float s = std::sin(a);
    float c = std::cos(a);
    // For a quarter turn the first rows are about (0, 1, 0) and (-1, 0, 0), so (1, 0) goes to (0,
    // 1).
    return TMat3(c, s, 0, -s, c, 0, 0, 0, 1);
}

TVec2 operator*(TVec2 const& p, TMat3 const& mat) {
    return TVec2(p.x * mat.m[0].x + p.y * mat.m[1].x + mat.m[2].x,
                 p.x * mat.m[0].y + p.y * mat.m[1].y + mat.m[2].y);
}

TMat3 operator*(TMat3 const& a, TMat3 const& b) {
    TMat3 result;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 3; ++k) sum += a.m[r][k] * b.m[k][c];
            result.m[r][c] = sum;
        }
    }
    return result;
}

TMat3 Multiply2x2(TMat3 const& a, TMat3 const& b) {
    TMat3 result;
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c) result.m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c];
        result.m[r][2] = 0.0f;
    }
    // The translation of b has no effect. With a at (5, 7) and b a scale by 2 the result stays at
    // (5, 7), where a * b would give (10, 14).
    result.m[2] = a.m[2];
    return result;
}
