#include <gtest/gtest.h>

#include "core/math/vec2.h"
#include "core/math/vec3.h"
#include "core/math/vec4.h"

namespace {

void ExpectVec(TVec2 const& v, float x, float y) {
    EXPECT_FLOAT_EQ(x, v.x);
    EXPECT_FLOAT_EQ(y, v.y);
}

TEST(Vec2, ArithmeticTable) {
    TVec2 a(3, 4), b(1, -2);
    struct Case {
        char const* what;
        TVec2 got;
        float x, y;
    } cases[] = {
        {"default", TVec2(), 0, 0},
        {"sum", a + b, 4, 2},
        {"difference", a - b, 2, 6},
        {"times", a * 2.0f, 6, 8},
        {"divided", a / 2.0f, 1.5f, 2},
        {"negation", -a, -3, -4},
        {"from 3D", TVec2(TVec3(7, 8, 9)), 7, 8},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectVec(c.got, c.x, c.y);
    }
    a += b;
    ExpectVec(a, 4, 2);
}

TEST(Vec2, LengthAndNormalize) {
    EXPECT_FLOAT_EQ(5.0f, TVec2(3, 4).Length());
    TVec2 v(3, 4);
    v.Normalize();
    ExpectVec(v, 0.6f, 0.8f);
    TVec2 zero;
    zero.Normalize();  // a zero vector is left unchanged, not turned into NaN
    ExpectVec(zero, 0, 0);
}

TEST(Vec3, OperationsAndConversions) {
    TVec3 a(1, 2, 3), b(4, 5, 6);
    EXPECT_FLOAT_EQ(32.0f, DotProduct(a, b));
    EXPECT_FLOAT_EQ(3.0f, TVec3(1, 2, 2).Length());
    TVec3 d = b - a;
    EXPECT_FLOAT_EQ(3.0f, d.x);
    EXPECT_FLOAT_EQ(3.0f, d.y);
    EXPECT_FLOAT_EQ(3.0f, d.z);
    TVec3 n = -a;
    EXPECT_FLOAT_EQ(-2.0f, n.y);
    a += b;
    EXPECT_FLOAT_EQ(9.0f, a.z);
    TVec3 from2(TVec2(1, 2), 5);
    EXPECT_FLOAT_EQ(5.0f, from2.z);
    TVec3 from4(TVec4(1, 2, 3, 4));
    EXPECT_FLOAT_EQ(3.0f, from4.z);
    TVec3 zero;
    EXPECT_FLOAT_EQ(0.0f, zero.x + zero.y + zero.z);
}

TEST(Vec4, ConstructionAndIndexing) {
    TVec4 zero;
    TVec4 v(TVec3(1, 2, 3), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(0.0f, zero[i]);
        EXPECT_FLOAT_EQ(static_cast<float>(i + 1), v[i]);
    }
    v[3] = 9;
    EXPECT_FLOAT_EQ(9.0f, v.w);
}

}  // namespace
