/*
 * Checks the arithmetic, lengths, normalising and conversions of the 2D, 3D and 4D float vectors.
 * Most results are gathered in tables and compared one component at a time, so a failure names
 * both the operation and the component.
 */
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
    // Comes after the table, since it changes a, which the rows above were computed from.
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
    // 1*4 + 2*5 + 3*6 = 32.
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
    // The conversion drops w and does not divide by it: z stays 3 although w is 4.
    TVec3 from4(TVec4(1, 2, 3, 4));
    EXPECT_FLOAT_EQ(3.0f, from4.z);
    TVec3 zero;
    EXPECT_FLOAT_EQ(0.0f, zero.x + zero.y + zero.z);
}

// Sums, differences, scalar products and normalising of the 3D and 4D vectors, component by
// component: a mixed-up component or a forgotten w shows in its own row.
TEST(Vec3AndVec4, ArithmeticAndNormalize) {
    // One table serves both sizes. The 3D results are widened with w = 0, and the rows expect that
    // 0 back.
    struct Case {
        char const* what;
        TVec4 got;  // a 3D result carries w = 0
        float x, y, z, w;
    };
    TVec3 const a(1, 2, 3), b(4, -5, 6);
    TVec4 const p(1, 2, 3, 4), q(-4, 3, 2, 1);
    TVec3 n3(0, 3, 4);
    n3.Normalize();
    TVec3 zero3;
    zero3.Normalize();
    TVec4 n4(2, 0, 0, 0);
    n4.Normalize();
    // The length counts all four components, sqrt(4) = 2, so each becomes 0.5. Leaving w out would
    // divide by sqrt(3) instead.
    TVec4 m4(1, 1, 1, 1);
    m4.Normalize();
    TVec4 zero4;
    zero4.Normalize();
    // Works on a copy because p is constant and is still used by other rows.
    TVec4 sum4 = p;
    sum4 += q;
    Case const cases[] = {
        {"3D sum", TVec4(a + b, 0), 5, -3, 9, 0},
        {"3D difference", TVec4(a - b, 0), -3, 7, -3, 0},
        {"3D times", TVec4(a * 2.5f, 0), 2.5f, 5, 7.5f, 0},
        {"3D normalised", TVec4(n3, 0), 0, 0.6f, 0.8f, 0},
        {"3D zero stays zero", TVec4(zero3, 0), 0, 0, 0, 0},
        {"4D sum", p + q, -3, 5, 5, 5},
        {"4D difference", p - q, 5, -1, 1, 3},
        {"4D times", p * -2.0f, -2, -4, -6, -8},
        {"4D negation", -p, -1, -2, -3, -4},
        {"4D sum in place", sum4, -3, 5, 5, 5},
        {"4D normalised", n4, 1, 0, 0, 0},
        {"4D normalised over w too", m4, 0.5f, 0.5f, 0.5f, 0.5f},
        {"4D zero stays zero", zero4, 0, 0, 0, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(c.x, c.got.x);
        EXPECT_FLOAT_EQ(c.y, c.got.y);
        EXPECT_FLOAT_EQ(c.z, c.got.z);
        EXPECT_FLOAT_EQ(c.w, c.got.w);
    }
    // sqrt(1 + 4 + 16 + 4) = 5, again with w included.
    EXPECT_FLOAT_EQ(5.0f, TVec4(1, 2, 4, 2).Length());
    EXPECT_FLOAT_EQ(1.0f, m4.Length());
}

TEST(Vec4, ConstructionAndIndexing) {
    TVec4 zero;
    TVec4 v(TVec3(1, 2, 3), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(0.0f, zero[i]);
        EXPECT_FLOAT_EQ(static_cast<float>(i + 1), v[i]);
    }
    // Indexing returns a reference, so a write through index 3 must show up in w.
    v[3] = 9;
    EXPECT_FLOAT_EQ(9.0f, v.w);
}

}  // namespace
