/*
 * Checks the 3x3 matrix as a transform of 2D points, where a point is a row vector multiplied from
 * the left and the translation sits in the third row. Expected matrices are written out row by row
 * and compared with a small tolerance. Later steps are appended, so a product a * b applies a
 * first.
 */
#include "core/math/mat3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;

// The tolerance is needed because the sine and cosine of a rounded pi do not give exact zeros.
void ExpectMat(TMat3 const& got, TMat3 const& want) {
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(want[r][c], got[r][c], 1e-5f) << "element " << r << "," << c;
    }
}

TMat3 Translation(float x, float y) {
    return TMat3(1, 0, 0, 0, 1, 0, x, y, 1);
}

TEST(Mat3, DefaultIsIdentityAndRowsAreRowByRow) {
    ExpectMat(TMat3(), TMat3(1, 0, 0, 0, 1, 0, 0, 0, 1));
    TMat3 m(1, 2, 3, 4, 5, 6, 7, 8, 9);
    EXPECT_FLOAT_EQ(6.0f, m[1].z);
    EXPECT_FLOAT_EQ(7.0f, m.m[2].x);
}

TEST(Mat3, PointTransformTable) {
    struct Case {
        char const* what;
        TMat3 mat;
        TVec2 in;
        float x, y;
    } cases[] = {
        {"identity", TMat3(), TVec2(3, 4), 3, 4},
        {"translation", Translation(10, 20), TVec2(1, 1), 11, 21},
        {"quarter turn maps x to y", TMat3::GetRotation(kPi / 2), TVec2(1, 0), 0, 1},
        {"quarter turn maps y to -x", TMat3::GetRotation(kPi / 2), TVec2(0, 1), -1, 0},
        {"general", TMat3(1, 2, 0, 3, 4, 0, 5, 6, 1), TVec2(1, 1), 9, 12},
    };
    // The general row works out as x = 1*1 + 1*3 + 5 = 9 and y = 1*2 + 1*4 + 6 = 12.
    for (auto const& c : cases) {
        TVec2 out = c.in * c.mat;
        EXPECT_NEAR(c.x, out.x, 1e-5f) << c.what;
        EXPECT_NEAR(c.y, out.y, 1e-5f) << c.what;
    }
}

TEST(Mat3, ScaleAndRotateKeepTheTranslation) {
    TMat3 m = Translation(10, 20);
    // Only the upper 2x2 part is scaled: (1, 1) becomes (2, 2) and is then moved by the unscaled
    // (10, 20) to (12, 22).
    m.Scale(2);
    TVec2 p = TVec2(1, 1) * m;
    EXPECT_FLOAT_EQ(12.0f, p.x);
    EXPECT_FLOAT_EQ(22.0f, p.y);

    TMat3 s = Translation(5, 6);
    s.Scale(2, 3);
    ExpectMat(s, TMat3(2, 0, 0, 0, 3, 0, 5, 6, 1));

    TMat3 r = Translation(5, 6);
    r.Rotate(kPi / 2);
    ExpectMat(r, TMat3(0, 1, 0, -1, 0, 0, 5, 6, 1));

    // Steps compose after the existing transform: scale by 2, then turn.
    TMat3 both;
    both.Scale(2);
    both.Rotate(kPi / 2);
    TVec2 q = TVec2(1, 0) * both;
    EXPECT_NEAR(0.0f, q.x, 1e-5f);
    EXPECT_NEAR(2.0f, q.y, 1e-5f);
}

TEST(Mat3, ProductsAndMultiply2x2) {
    TMat3 a(1, 2, 0, 3, 4, 0, 5, 6, 1);
    TMat3 b(0, 1, 0, 1, 0, 0, 7, 8, 1);
    // The third row shows both translations at work: 5*0 + 6*1 + 7 = 13 and 5*1 + 6*0 + 8 = 13.
    ExpectMat(a * b, TMat3(2, 1, 0, 4, 3, 0, 13, 13, 1));
    // a applied first, then b.
    TVec2 p(1, 1);
    TVec2 viaProduct = p * (a * b);
    TVec2 stepwise = (p * a) * b;
    EXPECT_FLOAT_EQ(stepwise.x, viaProduct.x);
    EXPECT_FLOAT_EQ(stepwise.y, viaProduct.y);
    // Multiply2x2 keeps a's translation row even though b has one.
    ExpectMat(Multiply2x2(a, b), TMat3(2, 1, 0, 4, 3, 0, 5, 6, 1));
    // The nines in the third column tell the rows apart: the first two rows get a zero there,
    // while the third row is taken whole from the first argument.
    TMat3 noThird(1, 2, 9, 3, 4, 9, 5, 6, 9);
    TMat3 r = Multiply2x2(noThird, TMat3());
    EXPECT_FLOAT_EQ(0.0f, r[0].z);
    EXPECT_FLOAT_EQ(0.0f, r[1].z);
    EXPECT_FLOAT_EQ(9.0f, r[2].z);
}

TEST(Mat3, SelfAssignmentKeepsValues) {
    TMat3 m(1, 2, 3, 4, 5, 6, 7, 8, 9);
    TMat3& alias = m;
    m = alias;
    EXPECT_FLOAT_EQ(5.0f, m[1][1]);
}

}  // namespace
