// The 4x4 matrix of the 3D path: row vectors on the left, translation in row 3.
#pragma once

#include "core/math/vec2.h"
#include "core/math/vec3.h"
#include "core/math/vec4.h"

class TMat4 {
public:
    TMat4();  // identity
    TMat4(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13, float m20,
          float m21, float m22, float m23, float m30, float m31, float m32, float m33);
    TMat4(TMat4 const&) = default;
    TMat4& operator=(TMat4 const&) = default;
    ~TMat4() {}

    TVec4& operator[](int row) { return m[row]; }
    TVec4 const& operator[](int row) const { return m[row]; }

    // Each adds a step after the existing transform: this = this x step.
    void Scale(float x, float y, float z);
    // Turns by a radians about the axis as given (not normalised).
    void RotateAxis(TVec3 const& axis, float a);
    void RotateY(float a);
    // Replaces the matrix by a left-handed off-centre perspective projection that maps
    // depth zn to 0 and zf to 1.
    void OffsetPerspective(float zn, float zf, float fov, float aspect, TVec2 const& offset);

    TVec4 m[4];
};

TVec4 operator*(TVec4 const& v, TMat4 const& mat);
// (x, y, z, 1) times the matrix, the first three results; no division by w.
TVec3 operator*(TVec3 const& v, TMat4 const& mat);
TMat4 operator*(TMat4 const& a, TMat4 const& b);
