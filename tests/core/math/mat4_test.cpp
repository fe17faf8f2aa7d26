/*
 * Checks the 4x4 matrix as a transform of row vectors, with the translation in the fourth row. The
 * tests go from products and translation to scaling and rotation, which are appended to the
 * existing transform, and end with a perspective projection that replaces the matrix contents.
 */
#include "core/math/mat4.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;

void ExpectVec3(TVec3 const& got, float x, float y, float z) {
    EXPECT_NEAR(x, got.x, 1e-5f);
    EXPECT_NEAR(y, got.y, 1e-5f);
    EXPECT_NEAR(z, got.z, 1e-5f);
}

TEST(Mat4, IdentityProductsAndTranslation) {
    TMat4 id;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(r == c ? 1.0f : 0.0f, id[r][c]);
    }
    TMat4 move(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1);
    ExpectVec3(TVec3(1, 2, 3) * move, 11, 22, 33);  // w taken as 1, no division
    // With w = 0 the translation row is multiplied by zero and drops out.
    TVec4 dir = TVec4(1, 2, 3, 0) * move;           // a direction does not move
    EXPECT_FLOAT_EQ(1.0f, dir.x);
    EXPECT_FLOAT_EQ(0.0f, dir.w);

    TMat4 a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    TMat4 p = a * id;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(a[r][c], p[r][c]);
    }
    TMat4 sq = a * a;
    EXPECT_FLOAT_EQ(90.0f, sq[0][0]);   // 1*1 + 2*5 + 3*9 + 4*13
    EXPECT_FLOAT_EQ(600.0f, sq[3][3]);  // 13*4 + 14*8 + 15*12 + 16*16
}

TEST(Mat4, ScaleAndRotationsComposeAfterTheTransform) {
    TMat4 m(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 1, 1, 1);
    // The point is first moved to (2, 2, 2) and then scaled to (4, 6, 8). TMat3::Scale differs
    // here, as it leaves the translation row alone.
    m.Scale(2, 3, 4);
    ExpectVec3(TVec3(1, 1, 1) * m, 4, 6, 8);  // the translation is scaled too: applied after it

    struct Case {
        char const* what;
        TVec3 axis;
        TVec3 in;
        float x, y, z;
    } turns[] = {
        // Counter-clockwise seen from the axis' tip, right-handed, row vectors.
        {"about z", TVec3(0, 0, 1), TVec3(1, 0, 0), 0, 1, 0},
        {"about x", TVec3(1, 0, 0), TVec3(0, 1, 0), 0, 0, 1},
        {"about y", TVec3(0, 1, 0), TVec3(0, 0, 1), 1, 0, 0},
    };
    for (auto const& c : turns) {
        SCOPED_TRACE(c.what);
        TMat4 r;
        r.RotateAxis(c.axis, kPi / 2);
        ExpectVec3(c.in * r, c.x, c.y, c.z);
    }
    TMat4 y1, y2;
    y1.RotateY(0.7f);
    y2.RotateAxis(TVec3(0, 1, 0), 0.7f);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(y2[r][c], y1[r][c]);
    }
    // Half a turn about y then a mirror of z: the conversion to OpenGL axes.
    TMat4 gl;
    // The half turn takes (1, 2, 3) to (-1, 2, -3), and the mirror then brings z back to 3.
    gl.RotateY(kPi);
    gl.Scale(1, 1, -1);
    ExpectVec3(TVec3(1, 2, 3) * gl, -1, 2, 3);
}

TEST(Mat4, OffsetPerspective) {
    // Filled with other values first, to show that the projection overwrites all sixteen elements
    // instead of multiplying into them.
    TMat4 m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    m.OffsetPerspective(1, 101, kPi / 2, 2, TVec2(0, 0));
    TMat4 want(0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1.01f, 1, 0, 0, -1.01f, 0);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(want[r][c], m[r][c], 1e-5f) << r << "," << c;
    }
    // Depth maps zn to 0 and zf to 1 after division by w.
    TVec4 nearPoint = TVec4(0, 0, 1, 1) * m;
    TVec4 farPoint = TVec4(0, 0, 101, 1) * m;
    EXPECT_NEAR(0.0f, nearPoint.z / nearPoint.w, 1e-5f);
    EXPECT_NEAR(1.0f, farPoint.z / farPoint.w, 1e-5f);

    // The offset terms sit in the z row, so they grow with z and become a constant shift after the
    // division by w. Between the ends they follow offset / (1 - |offset|), for example 0.25 / 0.75
    // = 1/3. At 1 and -1 that divisor would be zero, and the expected value is -10000 for either
    // sign.
    struct Case {
        TVec2 offset;
        float sx, sy;
    } offsets[] = {
        {TVec2(0.5f, -0.5f), 1.0f, -1.0f},
        {TVec2(1.0f, 0.0f), -10000.0f, 0.0f},
        {TVec2(0.25f, -1.0f), 1.0f / 3.0f, -10000.0f},
    };
    for (auto const& c : offsets) {
        TMat4 p;
        p.OffsetPerspective(1, 101, kPi / 2, 2, c.offset);
        EXPECT_NEAR(c.sx, p[2][0], 1e-5f) << c.offset.x;
        EXPECT_NEAR(c.sy, p[2][1], 1e-5f) << c.offset.y;
    }
}

}  // namespace
