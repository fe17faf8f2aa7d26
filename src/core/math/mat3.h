// The 3x3 matrix of every 2D transform. Points are row vectors on the left, p' = p x M:
// row 0 is the image of the x axis, row 1 that of the y axis, row 2 the translation
// (x, y, 1). A product A x B applies A first, then B.
#pragma once

#include "core/math/vec2.h"
#include "core/math/vec3.h"

class TMat3 {
public:
    TMat3();  // identity
    TMat3(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22);
    TMat3(TMat3 const&) = default;
    TMat3& operator=(TMat3 const&) = default;

    TVec3& operator[](int row) { return m[row]; }
    TVec3 const& operator[](int row) const { return m[row]; }

    // Scale and rotation act on the 2x2 part only; the translation row stays.
    void Scale(float s);
    void Scale(float sx, float sy);
    // Turns the 2x2 part by a radians ((1, 0) goes to (cos a, sin a): clockwise on screen).
    void Rotate(float a);
    static TMat3 GetRotation(float a);

    TVec3 m[3];
};

// The point (x, y, 1) transformed; the third result is dropped.
TVec2 operator*(TVec2 const& p, TMat3 const& mat);
TMat3 operator*(TMat3 const& a, TMat3 const& b);
// Rows 0 and 1: the product of the 2x2 parts (third element 0); row 2: a's translation.
TMat3 Multiply2x2(TMat3 const& a, TMat3 const& b);
