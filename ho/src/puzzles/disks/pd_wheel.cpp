/*
 * Keeps one disk's angle wrapped into a single turn and compares it with its target.
 */
#include "puzzles/disks/pd_wheel.h"

#include <cmath>

void TPD_wheel::Init(int number) {
    static int const starts[] = {2, 5, 6};
    mStartPosition = number >= 1 && number <= 3 ? starts[number - 1] : 0;
    mTargetPosition = 0;
    mAngle = static_cast<float>(mStartPosition) * kEighth;
    mTargetAngle = static_cast<float>(mTargetPosition) * kEighth;
    mTolerance = kTolerance;
}

float TPD_wheel::Correct_angle(float angle) {
    // An infinite angle would keep the loops below running forever.
    if (!std::isfinite(angle)) return 0.0f;
    while (angle < 0.0f) angle += kTwoPi;
    while (angle >= kTwoPi) angle -= kTwoPi;
    return angle;
}

void TPD_wheel::AddAngle(float d) {
    mAngle = Correct_angle(mAngle + d);
}

bool TPD_wheel::Check_solved() const {
    float const d = mAngle - mTargetAngle;
    // At 6.2 against 0 only the difference less a turn, -0.083, counts as near.
    return std::fabs(d) < mTolerance || std::fabs(d + kTwoPi) < mTolerance ||
           std::fabs(d - kTwoPi) < mTolerance;
}
