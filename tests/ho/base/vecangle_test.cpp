// The game's angle and easing functions: quadrants, angles, normalisation, vectors from angles,
// easing curves and the periodic phase.
#include "base/vecangle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A few units in the last place of the expected value.
void ExpectNearUlps(float expected, float actual, int ulps = 4) {
    float const tolerance =
        std::fmax(std::fabs(expected), 1.0f) * ulps * std::numeric_limits<float>::epsilon();
    EXPECT_NEAR(expected, actual, tolerance);
}

TEST(VecAngle, QuadrantOfVector) {
    struct Case {
        TVec2 v;
        int quadrant;
    } const cases[] = {
        {{0, 0}, 0},  {{0, 5}, 2},
        {{0, -5}, 4}, {{-3, 0}, 3},
        {{3, 0}, 1},  {{1, 1}, 1},
        {{-1, 1}, 2}, {{-1, -1}, 3},
        {{1, -1}, 4}, {{std::numeric_limits<float>::quiet_NaN(), 1}, 0},
    };
    for (Case const& c : cases) EXPECT_EQ(c.quadrant, GetVec2Quarter4(c.v)) << c.v.x << "," << c.v.y;
}

TEST(VecAngle, AngleOfVector) {
    struct Case {
        TVec2 v;
        float angle;
    } const cases[] = {
        {{0, 0}, 0.0f},
        {{1, 0}, 0.0f},
        {{0, 1}, kVecHalfPi},
        {{-1, 0}, kVecPi},
        {{0, -1}, kVecThreeHalfPi},
        {{1, 1}, kVecPi / 4},
        {{-1, 1}, kVecHalfPi + kVecPi / 4},
        {{-1, -1}, kVecPi + kVecPi / 4},
        {{1, -1}, kVecThreeHalfPi + kVecPi / 4},
        {{3, 4}, std::asin(0.8f)},
        {{1e-3f, 0}, 0.0f},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v.x << "," << c.v.y);
        ExpectNearUlps(c.angle, GetVecAngle(c.v));
    }
}

TEST(VecAngle, SimplingBringsIntoOneTurn) {
    ExpectNearUlps(kVecThreeHalfPi, SimplingAngle(-kVecHalfPi));
    EXPECT_NEAR(1.0f, SimplingAngle(4 * kVecPi + 1.0f), 1e-5f);
    EXPECT_EQ(0.0f, SimplingAngle(kVecTwoPi));
    EXPECT_EQ(0.5f, SimplingAngle(0.5f));
    // Tiny negative angles land on a whole turn, which is 0 again.
    float const tiny = SimplingAngle(-1e-9f);
    EXPECT_TRUE(tiny >= 0.0f && tiny < kVecTwoPi) << tiny;

    // Values so large that a turn is lost in rounding still end within one turn.
    for (float huge : {1e30f, -1e30f, 1e10f}) {
        float const a = SimplingAngle(huge);
        EXPECT_TRUE(a >= 0.0f && a < kVecTwoPi) << huge << " -> " << a;
    }
    EXPECT_TRUE(std::isnan(SimplingAngle(std::numeric_limits<float>::infinity())));
    EXPECT_TRUE(std::isnan(SimplingAngle(-std::numeric_limits<float>::infinity())));
    EXPECT_TRUE(std::isnan(SimplingAngle(std::numeric_limits<float>::quiet_NaN())));
}

TEST(VecAngle, QuadrantOfAngle) {
    struct Case {
        float angle;
        int quadrant;
    } const cases[] = {
        {0.0f, 1},
        {kVecHalfPi, 2},
        {kVecPi, 3},
        {kVecThreeHalfPi, 4},
        {-0.1f, 4},
        {kVecTwoPi + 0.1f, 1},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 0},
    };
    for (Case const& c : cases) EXPECT_EQ(c.quadrant, GetAngleQuarter4(c.angle)) << c.angle;
}

TEST(VecAngle, VectorFromAngle) {
    TVec2 const up = CreateVectorByAngle(kVecHalfPi, 2.0f);
    // The float pi/2 lies just past the true one: quadrant 2, so the tiny x is negative.
    EXPECT_LT(up.x, 0.0f);
    EXPECT_NEAR(-8.74e-8f, up.x, 1e-9f);
    EXPECT_EQ(2.0f, up.y);

    for (float a : {0.0f, 1.0f, 4.0f, -7.0f}) {
        TVec2 const zero = CreateVectorByAngle(a, 0.0f);
        EXPECT_EQ(0.0f, zero.x);
        EXPECT_EQ(0.0f, zero.y);
    }

    // Round trip through the angle for each quadrant.
    for (TVec2 v : {TVec2(3, 4), TVec2(-3, 4), TVec2(-3, -4), TVec2(3, -4)}) {
        TVec2 const back = CreateVectorByAngle(GetVecAngle(v), v.Length());
        EXPECT_NEAR(v.x, back.x, 1e-5f);
        EXPECT_NEAR(v.y, back.y, 1e-5f);
    }
}

TEST(VecAngle, EasingCurves) {
    struct Case {
        int mode;
        float t;
        float result;
    } const cases[] = {
        {-3, 0.0f, 0.0f}, {-3, 0.5f, 0.5f},    {-3, 1.0f, 1.0f}, {-3, 0.25f, 0.15625f},
        {-5, 0.0f, 0.0f}, {-5, 0.5f, 0.1875f}, {-5, 1.0f, 1.0f}, {-2, 0.25f, 0.5f},
        {2, 0.5f, 0.25f}, {61, 0.0f, 0.0f},    {61, 1.0f, 1.0f}, {61, 1.0f / 3.0f, 0.5f},
        {0, 0.3f, 0.3f},  {1, 0.7f, 0.7f},     {99, 2.0f, 2.0f},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " t " << c.t);
        ExpectNearUlps(c.result, Interp(&c.t, c.mode));
    }
}

TEST(VecAngle, PhaseWithinPeriod) {
    struct Case {
        float a;
        float b;
        float phase;
    } const cases[] = {
        {2.5f, 1.0f, 0.5f},          {0.25f, 1.0f, 0.25f},  {3.0f, 1.5f, 0.0f}, {-2.5f, 1.0f, -0.5f},
        {1.0f, 0.0f, 0.0f},          {1.0f, 0.0005f, 0.0f},  // a period under a thousandth writes 0
        {4294967296.0f, 1.0f, 0.0f},                         // beyond 32-bit thousandths: no overflow
    };
    for (Case const& c : cases) {
        float f = 42.0f;
        Div_f(c.a, c.b, &f);
        EXPECT_FLOAT_EQ(c.phase, f) << c.a << " / " << c.b;
    }
    Div_f(2.5f, 1.0f, nullptr);  // writes nothing, and does not crash
}

}  // namespace
