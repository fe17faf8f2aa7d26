/*
 * Converts between 2D vectors and angles by quadrant, and supplies easing curves and a phase
 * fraction. GetVecAngle finds the vector's quadrant first and then measures inside it.
 * CreateVectorByAngle goes the other way, taking sizes from sine and cosine and signs from
 * GetAngleQuarter4, which normalises through SimplingAngle. The functions keep no state.
 */
#include "base/vecangle.h"

#include <cmath>
#include <cstdint>
#include <limits>

int GetVec2Quarter4(TVec2 v) {
    if (v.Length() == 0.0f) return 0;
    if (v.x > 0.0f && v.y >= 0.0f) return 1;
    if (v.x <= 0.0f && v.y > 0.0f) return 2;
    if (v.x < 0.0f && v.y <= 0.0f) return 3;
    if (v.x >= 0.0f && v.y < 0.0f) return 4;
    return 0;  // a NaN component
}

float GetVecAngle(TVec2 v) {
    int const quadrant = GetVec2Quarter4(v);
    if (quadrant == 0) return 0.0f;
    float const length = v.Length();
    // Odd quadrants start on the x axis and measure the y share, even ones the other way.
    float const side = (quadrant == 1 || quadrant == 3) ? std::fabs(v.y) : std::fabs(v.x);
    // Rounding can lift the share just above 1, where asin gives NaN. For (0, 2) the quadrant is 2
    // and the x share 0, so the angle is pi/2.
    float const ratio = std::fmin(side / length, 1.0f);
    return static_cast<float>(quadrant - 1) * kVecPi * 0.5f + std::asin(ratio);
}

float SimplingAngle(float a) {
    if (std::isnan(a)) return a;
    if (std::isinf(a)) return std::numeric_limits<float>::quiet_NaN();
    // One turn per pass: 7 becomes about 0.717 and -1 about 5.283.
    while (a >= kVecTwoPi || a < 0.0f) {
        float const turned = a >= kVecTwoPi ? a + 2.0f * -kVecPi : a + kVecTwoPi;
        if (turned == a) {
            // So large that a turn is lost in rounding: take the remainder at once.
            a = std::fmod(a, kVecTwoPi);
            // fmod keeps the sign of a, so a negative remainder needs one turn more. A tiny one
            // can round up to exactly kVecTwoPi, which the range excludes, hence the fold to 0.
            if (a < 0.0f) a += kVecTwoPi;
            if (a >= kVecTwoPi) a = 0.0f;
            break;
        }
        a = turned;
    }
    return a;
}

int GetAngleQuarter4(float a) {
    float const angle = SimplingAngle(a);
    if (angle >= 0.0f && angle < kVecHalfPi) return 1;
    if (angle >= kVecHalfPi && angle < kVecPi) return 2;
    if (angle >= kVecPi && angle < kVecThreeHalfPi) return 3;
    if (angle >= kVecThreeHalfPi && angle < kVecTwoPi) return 4;
    return 0;
}

TVec2 CreateVectorByAngle(float a, float length) {
    if (length == 0.0f) return TVec2(0.0f, 0.0f);
    // Sizes only; the quadrant restores the signs. Angle 2 with length 1 lies in quadrant 2,
    // giving about (-0.416, 0.909).
    float const s = static_cast<float>(std::fabs(std::sin(static_cast<double>(a))));
    float const c = static_cast<float>(std::fabs(std::cos(static_cast<double>(a))));
    TVec2 v(c * length, length * s);
    switch (GetAngleQuarter4(a)) {
        case 2:
            v.x = -v.x;
            break;
        case 3:
            v.x = -v.x;
            v.y = -v.y;
            break;
        case 4:
            v.y = -v.y;
            break;
        default:
            break;
    }
    return v;
}

// Each curve maps 0 to 0 and 1 to 1. The input is not clamped, so mode -2 gives NaN below 0; t
// must not be null.
float Interp(float const* t, int mode) {
    float const x = *t;
    switch (mode) {
        case -2:
            return std::sqrt(x);
        case -3:
            return -2.0f * x * x * x + 3.0f * x * x;
        case -5:
            return -4.0f * x * x * x * x * x + 5.0f * x * x * x * x;
        case 2:
            return x * x;
        case 61:
            return static_cast<float>(
                std::sin((static_cast<double>(kVecPi) - std::asin(1.0)) * static_cast<double>(x)));
        default:
            return x;
    }
}

namespace {

// Truncates toward zero, holding values beyond the integer range (and NaN) at safe ends.
std::int64_t VecAngleThousandths(float value) {
    if (std::isnan(value)) return 0;
    constexpr float kLimit = 9.0e18f;
    // Converting a float beyond the 64-bit range is undefined, so large values stop short of it.
    if (value >= kLimit) return static_cast<std::int64_t>(kLimit);
    if (value <= -kLimit) return -static_cast<std::int64_t>(kLimit);
    return static_cast<std::int64_t>(value);
}

}  // namespace

void Div_f(float a, float b, float* f) {
    if (!f) return;
    std::int64_t const period = VecAngleThousandths(b * 1000.0f);
    std::int64_t const time = VecAngleThousandths(1000.0f * a);
    // A b of 0.0009 truncates to period 0, by which % must not divide.
    if (period == 0) {
        *f = 0.0f;
        return;
    }
    // For a = 2.5 and b = 1 this is 2500 % 1000 = 500, a phase of 0.5; a = -0.25 gives -0.25.
    std::int64_t const remainder = time % period;  // takes the sign of the time
    *f = static_cast<float>(remainder) / static_cast<float>(period);
}
