// The sprite animation tasks on an injected clock, stepped by hand: what the first step
// leaves alone, where each task puts its sprite over time, when it ends, and which fields
// the scale rewrite keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/base/debug.h"
#include "core/platform/platform.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "spritetasks/scaleandalpha.h"
#include "spritetasks/spritealpha.h"
#include "spritetasks/spritealphaoscillation.h"
#include "spritetasks/spritecenterscalex.h"
#include "spritetasks/spriteflash.h"
#include "spritetasks/spriteholderoscillation.h"
#include "spritetasks/spritemove.h"
#include "spritetasks/spritemovebyspeed.h"
#include "spritetasks/spriteoscillation_forward.h"
#include "spritetasks/spriteprojectilemove.h"
#include "spritetasks/spriterotate.h"
#include "spritetasks/spritescale.h"
#include "spritetasks/spritescale_relative.h"
#include "spritetasks/spritescalex.h"
#include "spritetasks/spritescalexy.h"
#include "spritetasks/spritespeed.h"
#include "spritetasks/spritetint.h"
#include "spritetasks/spritetremor.h"
#include "spritetasks/spritetwopointoscillation.h"

namespace {

// This starts 4096 ms below the wrap and is not reset between tests, so a run of the whole fixture
// steps through zero after about four seconds of stepped time.
uint32_t gSpriteTaskNow = 0xFFFFF000u;  // near the wrap: differences stay right across it
uint32_t SpriteTaskClock() {
    return gSpriteTaskNow;
}

using TSpritePtr = boost::shared_ptr<TSprite>;

// Every test gets a fresh sprite at (100, 50) and the hand-moved clock. Time passes only when a
// test adds to gSpriteTaskNow, so each expected value follows from the milliseconds written in the
// test.
class SpriteTasksTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock goes in before any task exists, so no task can take its start time from
        // another one.
        TPlatform::SetTimerSource(&SpriteTaskClock);
        mSprite = TSprite::Create(0);
        SetXY(100.0f, 50.0f);
    }
    // Takes the test clock out again, so that it does not stay installed for other tests in the
    // same binary.
    void TearDown() override { TPlatform::SetTimerSource(nullptr); }

    // The third row of the matrix is the position, with 1 as its last entry. The first two rows
    // keep whatever scale and rotation they had.
    void SetXY(float x, float y) { mSprite->mDrawSpec.mMatrix[2] = TVec3(x, y, 1.0f); }
    float X() const { return mSprite->mDrawSpec.mMatrix[2].x; }
    float Y() const { return mSprite->mDrawSpec.mMatrix[2].y; }
    TDrawSpec& Spec() { return mSprite->mDrawSpec; }

    // The clock moves on ms, then one step; returns what Animate returned.
    static bool StepAfter(TIDTask& task, uint32_t ms) {
        // The clock moves before the step, so ms is the time this step sees. With 0 the task is
        // stepped with no time passed, which is how the tests reach a division by zero.
        gSpriteTaskNow += ms;
        return task.Animate();
    }
    // Steps of ms until the task ends (at most limit); the number of steps it took.
    static int RunToEnd(TIDTask& task, uint32_t ms, int limit = 100000) {
        // The step that returns false is counted too. Callers make the first Animate themselves,
        // so the step that changes nothing is not in the count.
        for (int steps = 1; steps <= limit; ++steps)
            if (!StepAfter(task, ms)) return steps;
        // No expected count is negative, so a task that never ends fails the caller's check
        // instead of hanging the run.
        return -1;
    }

    TSpritePtr mSprite;
};

// Compares exactly, without a tolerance: a field nobody wrote keeps its bits, while a value
// computed afresh may differ in the last one.
bool SameSpec(TDrawSpec const& a, TDrawSpec const& b) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (a.mMatrix[r][c] != b.mMatrix[r][c]) return false;
    return a.mCenter.x == b.mCenter.x && a.mCenter.y == b.mCenter.y && a.mColor.r == b.mColor.r &&
           a.mColor.g == b.mColor.g && a.mColor.b == b.mColor.b && a.mColor.a == b.mColor.a &&
           a.mAlpha == b.mAlpha && a.mSourceRect.left == b.mSourceRect.left &&
           a.mSourceRect.right == b.mSourceRect.right && a.mFlags == b.mFlags && a.mBlendMode == b.mBlendMode;
}

}  // namespace

TEST_F(SpriteTasksTest, FirstStepChangesNothingAndGoesOn) {
    using TMaker = std::function<TIDTask*(TSpritePtr)>;
    // Makers rather than ready tasks: each task is built only when its turn comes, after the
    // sprite has been prepared for it. Some have no work at all, such as Flash with a count of 0
    // or Move and Rotate with no duration, and even these must go on after the first step.
    std::vector<std::pair<char const*, TMaker>> const makers = {
        {"Alpha", [](TSpritePtr s) { return new TSpriteAlpha(s, 0.0f, 1.0f); }},
        {"AlphaOscillation", [](TSpritePtr s) { return new TSpriteAlphaOscillation(s, 1.0f, 0.0f, 1.0f); }},
        {"CenterScaleX", [](TSpritePtr s) { return new TSpriteCenterScaleX(s, 2.0f, 1.0f, 1); }},
        {"Flash", [](TSpritePtr s) { return new TSpriteFlash(s, 0, 0.5f); }},
        {"HolderOscillation", [](TSpritePtr s) { return new TSpriteHolderOscillation(s, 1.0f, 0.5f); }},
        {"Move", [](TSpritePtr s) { return new TSpriteMove(s, TVec2(0, 0), 0.0f, "cubic"); }},
        {"MoveBySpeed", [](TSpritePtr s) { return new TSpriteMoveBySpeed(s, TVec2(0, 0), 10.0f); }},
        {"Oscillation_forward",
         [](TSpritePtr s) { return new TSpriteOscillation_forward(s, 1.0f, true, true, 5.0f, 5.0f); }},
        {"ProjectileMove",
         [](TSpritePtr s) { return new TSpriteProjectileMove(s, TVec2(0, 0), 1.0f, true); }},
        {"Rotate", [](TSpritePtr s) { return new TSpriteRotate(s, 1.0f, 0.0f); }},
        {"Scale", [](TSpritePtr s) { return new TSpriteScale(s, 2.0f, 1.0f); }},
        {"Scale_relative", [](TSpritePtr s) { return new TSpriteScale_relative(s, 2.0f, 1.0f); }},
        {"ScaleX", [](TSpritePtr s) { return new TSpriteScaleX(s, 2.0f, 1.0f, 0); }},
        {"ScaleXY", [](TSpritePtr s) { return new TSpriteScaleXY(s, 2.0f, 2.0f, 1.0f, 1.0f); }},
        {"Speed", [](TSpritePtr s) { return new TSpriteSpeed(s, 1.0f, 10.0f, 10.0f); }},
        {"Tint", [](TSpritePtr s) { return new TSpriteTint(s, 1.0f, 0.0f, 0.0f, 0.0f); }},
        {"Tremor", [](TSpritePtr s) { return new TSpriteTremor(s, 0.1f, 5.0f, 5.0f); }},
        {"TwoPointOscillation",
         [](TSpritePtr s) { return new TSpriteTwoPointOscillation(s, TVec2(0, 0), 1.0f); }},
        {"ScaleAndAlpha", [](TSpritePtr s) { return new TScaleAndAlpha(s); }},
    };
    for (auto const& maker : makers) {
        // Uneven values for scale, alpha, colour and blend mode, so that a task writing its own
        // start value or a plain default would be noticed.
        Spec().mMatrix.Scale(1.5f);
        Spec().mAlpha = 0.5f;
        Spec().mColor = TColor(0.2f, 0.4f, 0.6f, 0.8f);
        Spec().mBlendMode = 3;
        // Copied before the task is built, so a write made by the constructor is caught as well.
        TDrawSpec const before = Spec();
        std::unique_ptr<TIDTask> task(maker.second(mSprite));
        // Half a second lies between construction and the first step. A task that counted time
        // from its construction would already move the sprite here.
        gSpriteTaskNow += 500;
        EXPECT_TRUE(task->Animate()) << maker.first;
        EXPECT_TRUE(SameSpec(before, Spec())) << maker.first;
        // Even a task with nothing left to do ends only on a later step.
        gSpriteTaskNow += 500;
        // The result is not checked, because some of these tasks end here and others go on.
        task->Animate();
        // A new spec and position, so that no task starts from what the previous one left.
        Spec() = TDrawSpec();
        SetXY(100.0f, 50.0f);
    }
}

// The alpha is stepped first and compared with the target afterwards, and it is not clamped. The
// end value therefore depends on the step length.
TEST_F(SpriteTasksTest, AlphaEndsOnTheStepThatReachesOrPassesItsTarget) {
    struct TCase {
        float from, target, speed;
        uint32_t stepMs;
        int steps;
        float endAlpha;
    };
    // In the first case each step adds 2.0 * 0.3 = 0.6, giving 0.6 and then 1.2, so it ends on
    // step 2. In the third each step takes 0.25 away: 0.75, 0.5, 0.25, so it ends on step 3. A
    // start that is not below its target counts as falling, hence 0.5 - 0.1 = 0.4 in the last.
    TCase const cases[] = {
        {0.0f, 1.0f, 2.0f, 300, 2, 1.2f},    // passes the target: left above 1
        {0.0f, 1.0f, -2.0f, 250, 2, 1.0f},   // the speed's sign does not matter
        {1.0f, 0.25f, 1.0f, 250, 3, 0.25f},  // falling
        {0.5f, 0.5f, 1.0f, 100, 1, 0.4f},    // at the target: one falling step
    };
    for (TCase const& c : cases) {
        Spec().mAlpha = c.from;
        TSpriteAlpha task(mSprite, c.target, c.speed);
        task.Animate();
        EXPECT_EQ(c.steps, RunToEnd(task, c.stepMs)) << c.from << " to " << c.target;
        EXPECT_NEAR(c.endAlpha, Spec().mAlpha, 1e-5) << c.from << " to " << c.target;
    }
}

// A count of 2 means two full cycles, white to black and back, with 0.5 s for each half.
TEST_F(SpriteTasksTest, FlashRunsItsHalfCyclesAndEndsWithoutWritingOnTheLastStep) {
    TSpriteFlash task(mSprite, 2, 0.5f);
    task.Animate();
    StepAfter(task, 250);  // white toward black: halfway
    EXPECT_NEAR(0.5f, Spec().mColor.r, 1e-5);
    EXPECT_FLOAT_EQ(1.0f, Spec().mColor.a);
    // 1750 ms are left after the first 250, so about 175 steps are expected. The tolerance of 20
    // ms allows two steps for rounding at the ends of the half-cycles.
    int const steps = RunToEnd(task, 10);
    // Four half-cycles of 0.5 s: about 2 s in all (the first 250 ms included).
    EXPECT_NEAR(2000, 250 + steps * 10, 20);
    // The last step (a half-cycle's end) wrote nothing: the colour of the step before stays,
    // near white after the last black-to-white half.
    EXPECT_GT(Spec().mColor.r, 0.95f);
    // A 10 ms step moves the colour by 10 / 500 = 0.02, so the last value written is about 0.98.
    // Exactly 1 would mean that the ending step had written too.
    EXPECT_LT(Spec().mColor.r, 1.0f);

    // A count of 0 ends after the first real step.
    TSpriteFlash none(mSprite, 0, 0.5f);
    none.Animate();
    EXPECT_FALSE(StepAfter(none, 10));
}

// The four names show that only the exact lower-case "cubic" eases; a capital letter or an empty
// name gives even motion.
TEST_F(SpriteTasksTest, MoveIsEasedWhenCubicAndLinearOtherwise) {
    struct TCase {
        char const* interpolation;
        float quarter;  // x after a quarter of the time, from 0 to 100
    };
    // The eased value is 3t^2 - 2t^3 of the way: at t = 0.25 that is 0.1875 - 0.03125 = 0.15625,
    // so x is 15.625 of 100.
    TCase const cases[] = {{"cubic", 15.625f}, {"linear", 25.0f}, {"Cubic", 25.0f}, {"", 25.0f}};
    for (TCase const& c : cases) {
        SetXY(0.0f, 0.0f);
        TSpriteMove task(mSprite, TVec2(100.0f, 200.0f), 2.0f, c.interpolation);
        task.Animate();
        EXPECT_TRUE(StepAfter(task, 500));
        EXPECT_NEAR(c.quarter, X(), 1e-3) << c.interpolation;
        EXPECT_TRUE(StepAfter(task, 500));
        EXPECT_NEAR(50.0f, X(), 1e-3) << c.interpolation;  // halfway at half time
        EXPECT_NEAR(100.0f, Y(), 1e-3) << c.interpolation;
        // 500 + 500 + 1000 ms is exactly the duration of 2 s, and a step that arrives exactly on
        // the end already finishes the task.
        EXPECT_FALSE(StepAfter(task, 1000));
        EXPECT_FLOAT_EQ(100.0f, X());
        EXPECT_FLOAT_EQ(200.0f, Y());
        EXPECT_FLOAT_EQ(1.0f, Spec().mMatrix[2].z);
    }
    EXPECT_FLOAT_EQ(0.0f, TSpriteMove::moveCubic(TVec2(0, 0), TVec2(10, 0), 1.0f, -1.0f).x);
    EXPECT_FLOAT_EQ(10.0f, TSpriteMove::moveCubic(TVec2(0, 0), TVec2(10, 0), 1.0f, 3.0f).x);
    EXPECT_FLOAT_EQ(10.0f, TSpriteMove::moveLinear(TVec2(0, 0), TVec2(10, 0), 1.0f, 3.0f).x);
}

// With no duration and no time passed, the progress would be 0 / 0. Each task must put its end
// value in place instead and finish on its second Animate.
TEST_F(SpriteTasksTest, ZeroDurationsPutTheSpriteAtItsEndOnTheFirstRealStep) {
    TSpriteMove move(mSprite, TVec2(7.0f, 8.0f), 0.0f, "cubic");
    move.Animate();
    EXPECT_FALSE(StepAfter(move, 0));
    EXPECT_FLOAT_EQ(7.0f, X());

    TSpriteRotate rotate(mSprite, 1.0f, 0.0f);
    rotate.Animate();
    EXPECT_FALSE(StepAfter(rotate, 0));  // even with no time passed: no NaN
    EXPECT_NEAR(std::cos(1.0f), Spec().mMatrix[0][0], 1e-6);

    // The first three numbers are the target red, green and blue, and the fourth is the duration.
    TSpriteTint tint(mSprite, 1.0f, 0.0f, 0.5f, 0.0f);
    tint.Animate();
    EXPECT_FALSE(StepAfter(tint, 0));
    EXPECT_FLOAT_EQ(0.5f, Spec().mColor.b);
    EXPECT_FLOAT_EQ(1.0f, Spec().mColor.a);

    // Clears the turn left by the rotation above, so that the first matrix entry is the scale
    // alone.
    Spec() = TDrawSpec();
    TSpriteScale_relative scale(mSprite, 3.0f, 0.0f);
    scale.Animate();
    EXPECT_FALSE(StepAfter(scale, 0));
    EXPECT_FLOAT_EQ(3.0f, Spec().mMatrix[0][0]);
}

// At half time each channel is half way: red 0 to 0.5, green 1 to 0.5, blue 0 to 0.25.
TEST_F(SpriteTasksTest, TintMovesTheColourOverItsDuration) {
    Spec().mColor = TColor(0.0f, 1.0f, 0.0f, 0.3f);
    TSpriteTint task(mSprite, 1.0f, 0.0f, 0.5f, 2.0f);
    task.Animate();
    EXPECT_TRUE(StepAfter(task, 1000));
    EXPECT_NEAR(0.5f, Spec().mColor.r, 1e-5);
    EXPECT_NEAR(0.5f, Spec().mColor.g, 1e-5);
    EXPECT_NEAR(0.25f, Spec().mColor.b, 1e-5);
    // Alpha is not blended with the colour. It goes from 0.3 straight to 1, where a blend would
    // show 0.65 at this point.
    EXPECT_FLOAT_EQ(1.0f, Spec().mColor.a);
    EXPECT_FALSE(StepAfter(task, 1000));
    EXPECT_FLOAT_EQ(1.0f, Spec().mColor.r);
    EXPECT_FLOAT_EQ(0.0f, Spec().mColor.g);
}

TEST_F(SpriteTasksTest, MoveBySpeedStopsEachAxisAtTheTarget) {
    SetXY(0.0f, 0.0f);
    // The speed is measured along the path and split over the axes: (30, 40) is 50 long, so at 50
    // a second x gains 30 and y 40 each second.
    TSpriteMoveBySpeed task(mSprite, TVec2(30.0f, 40.0f), 50.0f);  // 50 units: one second
    task.Animate();
    EXPECT_TRUE(StepAfter(task, 500));
    EXPECT_NEAR(15.0f, X(), 1e-4);
    EXPECT_NEAR(20.0f, Y(), 1e-4);
    // After 1.1 s the unclamped position would be (33, 44); each axis is held at its target.
    EXPECT_FALSE(StepAfter(task, 600));
    EXPECT_FLOAT_EQ(30.0f, X());
    EXPECT_FLOAT_EQ(40.0f, Y());

    // Straight down: x is done from the start.
    TSpriteMoveBySpeed down(mSprite, TVec2(30.0f, 100.0f), 100.0f);
    // The sprite starts at (30, 40), where the task above left it. An axis that has arrived does
    // not end the task while the other still has way to go: y is at 40 + 100 * 0.3 = 70.
    down.Animate();
    EXPECT_TRUE(StepAfter(down, 300));
    EXPECT_FLOAT_EQ(30.0f, X());
    EXPECT_NEAR(70.0f, Y(), 1e-4);
}

TEST_F(SpriteTasksTest, SpeedMovesOnlyForTheTimeLeftOnItsLastStep) {
    SetXY(0.0f, 0.0f);
    TSpriteSpeed task(mSprite, 1.0f, 10.0f, 0.0f);
    task.Animate();
    EXPECT_TRUE(StepAfter(task, 600));
    // The steps add up to 1.2 s of a 1 s task. The second one may use only the 0.4 s left, so x
    // stops at 6 + 4 = 10 and not at 12.
    EXPECT_FALSE(StepAfter(task, 600));
    EXPECT_NEAR(10.0f, X(), 1e-4);
    EXPECT_FLOAT_EQ(0.0f, Y());
}

// The period of 2 s covers the way out and the way back, so the far point is reached at 1 s, on
// step 8, and the start again at 2 s, on step 16.
TEST_F(SpriteTasksTest, TwoPointOscillationReachesThePointAndComesBackWithoutAJump) {
    SetXY(0.0f, 0.0f);
    TSpriteTwoPointOscillation task(mSprite, TVec2(100.0f, 0.0f), 2.0f);
    task.Animate();
    float previous = 0.0f;
    for (int step = 1; step <= 16; ++step) {  // steps of 1/8 s
        EXPECT_TRUE(StepAfter(task, 125));
        // Even travel would be 12.5 a step. The limit of 20 leaves room for easing but catches a
        // snap from one end to the other.
        EXPECT_LT(std::fabs(X() - previous), 20.0f) << step;  // no jump
        previous = X();
        if (step == 8) {
            EXPECT_FLOAT_EQ(100.0f, X());
        }
    }
    EXPECT_FLOAT_EQ(0.0f, X());
    // This task has no end of its own: past a full period it returns true and sets out again.
    EXPECT_TRUE(StepAfter(task, 125));  // and on again
    EXPECT_GT(X(), 0.0f);
}

TEST_F(SpriteTasksTest, ProjectileWithSpinLeavesAPureRotation) {
    SetXY(0.0f, 0.0f);
    // An uneven scale is put in first, to show that the spin replaces the two upper rows instead
    // of turning what they hold.
    Spec().mMatrix.Scale(3.0f, 0.5f);
    TSpriteProjectileMove task(mSprite, TVec2(100.0f, 0.0f), 1.0f, true);
    task.Animate();
    EXPECT_TRUE(StepAfter(task, 500));
    // Half way in x; at the top of the arc (0.5 g t^2 - 0.5 T g t at t = T/2: -122.5).
    EXPECT_NEAR(50.0f, X(), 1e-3);
    // The expected height implies g = 980: 0.5 * 980 * 0.25 - 0.5 * 980 * 0.5 = 122.5 - 245 =
    // -122.5. Up is negative y.
    EXPECT_NEAR(-122.5f, Y(), 1e-2);
    TMat3 const& m = Spec().mMatrix;
    // At half a second this is 1.57, close to a quarter turn, so the diagonal entries are near 0
    // and the other two near 1 and -1.
    float const angle = 6.28f - 9.42f * 0.5f;
    EXPECT_NEAR(std::cos(angle), m[0][0], 1e-5);
    EXPECT_NEAR(std::sin(angle), m[0][1], 1e-5);
    EXPECT_NEAR(-std::sin(angle), m[1][0], 1e-5);
    EXPECT_NEAR(std::cos(angle), m[1][1], 1e-5);
    // The determinant is the product of the scales; a leftover of 3 and 0.5 would give 1.5 here.
    EXPECT_NEAR(1.0f, m[0][0] * m[1][1] - m[0][1] * m[1][0], 1e-5);  // no scale left
    EXPECT_FALSE(StepAfter(task, 500));
    EXPECT_FLOAT_EQ(100.0f, X());
    EXPECT_FLOAT_EQ(0.0f, Y());
}

TEST_F(SpriteTasksTest, RotateAddsItsAngleToTheMatrix) {
    // A turn is already in the matrix, to tell adding the angle from setting it: the end must be
    // 0.25 + 1 = 1.25.
    Spec().mMatrix.Rotate(0.25f);
    TSpriteRotate task(mSprite, 1.0f, 1.0f);
    task.Animate();
    EXPECT_TRUE(StepAfter(task, 400));
    EXPECT_FALSE(StepAfter(task, 700));  // only the 0.6 left is turned
    EXPECT_NEAR(std::cos(1.25f), Spec().mMatrix[0][0], 1e-5);
    EXPECT_NEAR(std::sin(1.25f), Spec().mMatrix[0][1], 1e-5);
    // The position row is not turned along, so the sprite rotates in place and not about the
    // origin.
    EXPECT_FLOAT_EQ(100.0f, X());
}

TEST_F(SpriteTasksTest, HolderOscillationSwingsFromWhereSetProgPutsIt) {
    TSpriteHolderOscillation task(mSprite, 1.0f, 0.5f);
    // The phase is set before the first step and must survive it, since that step only takes the
    // time.
    task.SetProg(0.25f);
    task.Animate();
    EXPECT_TRUE(StepAfter(task, 0));  // a quarter of the period: the full amplitude
    EXPECT_NEAR(std::cos(0.5f), Spec().mMatrix[0][0], 1e-5);
    EXPECT_NEAR(std::sin(0.5f), Spec().mMatrix[0][1], 1e-5);
    EXPECT_FLOAT_EQ(100.0f, X());

    // The sprite still holds the 0.5 turn from the task above. Ending at no rotation shows that
    // the swing is written outright and not added to the angle found.
    TSpriteHolderOscillation fresh(mSprite, 1.0f, 0.5f);
    fresh.Animate();
    EXPECT_TRUE(StepAfter(fresh, 500));  // half a period from 0: no swing
    EXPECT_NEAR(1.0f, Spec().mMatrix[0][0], 1e-5);
}

TEST_F(SpriteTasksTest, LoopingTasksCycleUntilTheRepeatFlagIsClearedThenRestore) {
    // Alpha pulse.
    Spec().mAlpha = 0.8f;
    TSpriteAlphaOscillation pulse(mSprite, 1.0f, 0.0f, 1.0f);
    pulse.Animate();
    EXPECT_TRUE(StepAfter(pulse, 250));
    EXPECT_NEAR(1.0f, Spec().mAlpha, 1e-5);
    EXPECT_TRUE(StepAfter(pulse, 1000));  // a cycle passes: on again
    // Clearing the flag does not stop the task at once. It finishes the cycle it is in, so the
    // next 500 ms still return true and only the 500 after them end it.
    pulse.mRepeat = false;
    EXPECT_TRUE(StepAfter(pulse, 500));
    EXPECT_FALSE(StepAfter(pulse, 500));
    // The alpha found at the start comes back, wherever the pulse stood.
    EXPECT_FLOAT_EQ(0.8f, Spec().mAlpha);

    // Position swing on x only.
    TSpriteOscillation_forward swing(mSprite, 1.0f, true, false, 10.0f, 10.0f);
    swing.Animate();
    EXPECT_TRUE(StepAfter(swing, 250));
    EXPECT_NEAR(110.0f, X(), 1e-4);
    EXPECT_FLOAT_EQ(50.0f, Y());
    swing.mRepeat = false;
    // 250 + 750 ms complete the one-second period, so the flag ends the swing at its first chance.
    EXPECT_FALSE(StepAfter(swing, 750));
    EXPECT_FLOAT_EQ(100.0f, X());
}

TEST_F(SpriteTasksTest, TremorGoesThroughItsStagesInOrderAndRestoresAtTheEnd) {
    // One cycle per step: a stage lasts its count + 1 steps.
    TSpriteTremor task(mSprite, 0.01f, 4.0f, 0.0f);
    task.Animate();
    // The list begins with the stage seen after the first Animate, with no steps counted for it
    // yet.
    std::vector<int> stages = {task.GetStage()};
    std::vector<int> lengths = {0};
    // The sum of the expected lengths, 207 steps. The final 6 are a stage 4 cut short by the end
    // of the loop; in full it lasts 36.
    for (int step = 0; step < 30 + 26 + 41 + 36 + 16 + 36 + 16 + 6; ++step) {
        ASSERT_TRUE(StepAfter(task, 10));
        if (task.GetStage() != stages.back()) {
            stages.push_back(task.GetStage());
            lengths.push_back(0);
        }
        // A step on which the stage switches counts for the new stage, because the entry is added
        // first.
        ++lengths.back();
    }
    // After stage 5 the task goes back to 4, and the two alternate from then on.
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 4, 5, 4}), stages);
    // The first stage counts from the first step's phase 0, so its switch comes one step
    // sooner than the others'.
    EXPECT_EQ((std::vector<int>{30, 26, 41, 36, 16, 36, 16, 6}), lengths);
    task.mRepeat = false;
    // 4 ms is 0.4 of the 10 ms cycle, so x is away from its centre. The 10 ms that follow pass the
    // cycle's end, where the cleared flag takes effect.
    StepAfter(task, 4);
    EXPECT_NE(100.0f, X());  // shaking mid-cycle
    SetXY(X(), 77.0f);       // y has no amplitude: left alone at the end
    EXPECT_FALSE(StepAfter(task, 10));
    EXPECT_FLOAT_EQ(100.0f, X());
    EXPECT_FLOAT_EQ(77.0f, Y());
}

TEST_F(SpriteTasksTest, ScaleXCountsItsPulses) {
    struct TCase {
        unsigned int count;
        int steps;  // of 1/8 s at speed 1 to 1.5 and back
        float endScale;
    };
    // From 1 to 1.5 at speed 1 takes 0.5 s, which is 4 steps. Count 0 stops there; each pulse of a
    // higher count goes up and back in 8 steps, so 2 pulses take 16.
    TCase const cases[] = {{0, 4, 1.5f}, {1, 8, 1.0f}, {2, 16, 1.0f}};
    for (TCase const& c : cases) {
        Spec() = TDrawSpec();
        TSpriteScaleX task(mSprite, 1.5f, 1.0f, c.count);
        task.Animate();
        EXPECT_EQ(c.steps, RunToEnd(task, 125)) << c.count;
        EXPECT_NEAR(c.endScale, Spec().mMatrix[0][0], 1e-5) << c.count;
        // Both axes follow the scale, whatever the task's name suggests.
        EXPECT_NEAR(c.endScale, Spec().mMatrix[1][1], 1e-5) << c.count;
    }
}

TEST_F(SpriteTasksTest, ScaleRewriteKeepsOnlyItsFields) {
    // Which fields survive a rewrite: on an ordinary step and on the reaching step.
    struct TCase {
        char const* name;
        std::function<TIDTask*(TSpritePtr)> make;
        // At this speed the way to 2 takes about a second, so 100 ms falls well short of the
        // target and 2000 ms passes it in one step.
        uint32_t ordinaryMs, finalMs;
        bool ordinaryKeepsBlend, finalKeepsBlend, finalKeepsAlpha;
    };
    std::vector<TCase> const cases = {
        {"Scale", [](TSpritePtr s) { return new TSpriteScale(s, 2.0f, 1.0f); }, 100, 2000, false, true, true},
        {"ScaleX count 0", [](TSpritePtr s) { return new TSpriteScaleX(s, 2.0f, 1.0f, 0); }, 100, 2000, false,
         true, true},
        {"Scale_relative", [](TSpritePtr s) { return new TSpriteScale_relative(s, 2.0f, 1.0f); }, 100, 2000,
         false, false, false},
    };
    for (TCase const& c : cases) {
        for (bool final : {false, true}) {
            // Each case runs twice on a freshly filled spec, once for each kind of step, because
            // one rewrite would already wipe the fields the other check needs.
            Spec() = TDrawSpec();
            Spec().mMatrix.Rotate(0.3f);
            SetXY(12.0f, 34.0f);
            Spec().mCenter = TVec2(5.0f, 6.0f);
            Spec().mColor = TColor(0.1f, 0.2f, 0.3f, 0.4f);
            Spec().mAlpha = 0.5f;
            Spec().mSourceRect = TURect(1, 2, 3, 4);
            Spec().mFlags = TDrawSpec::kUseCenter | TDrawSpec::kFlipHorizontal;
            Spec().mBlendMode = 2;
            std::unique_ptr<TIDTask> task(c.make(mSprite));
            task->Animate();
            StepAfter(*task, final ? c.finalMs : c.ordinaryMs);
            std::string const what = std::string(c.name) + (final ? " final" : " ordinary");
            EXPECT_FLOAT_EQ(0.0f, Spec().mMatrix[0][1]) << what;  // rotation gone
            EXPECT_FLOAT_EQ(Spec().mMatrix[0][0], Spec().mMatrix[1][1]) << what;
            EXPECT_FLOAT_EQ(12.0f, X()) << what;
            EXPECT_FLOAT_EQ(34.0f, Y()) << what;
            // The centre and the flags survive both kinds of step, while colour and source
            // rectangle are reset by both.
            EXPECT_FLOAT_EQ(5.0f, Spec().mCenter.x) << what;
            EXPECT_EQ(uint32_t(TDrawSpec::kUseCenter | TDrawSpec::kFlipHorizontal), Spec().mFlags) << what;
            EXPECT_FLOAT_EQ(1.0f, Spec().mColor.r) << what;
            EXPECT_FLOAT_EQ(1.0f, Spec().mColor.a) << what;
            EXPECT_EQ(0, Spec().mSourceRect.right) << what;
            bool const keepsBlend = final ? c.finalKeepsBlend : c.ordinaryKeepsBlend;
            // None of these tasks keeps alpha on an ordinary step, so the table needs a column
            // only for the reaching one.
            bool const keepsAlpha = final && c.finalKeepsAlpha;
            EXPECT_EQ(keepsBlend ? 2 : -1, Spec().mBlendMode) << what;
            EXPECT_FLOAT_EQ(keepsAlpha ? 0.5f : 1.0f, Spec().mAlpha) << what;
        }
    }
}

// With a count of 1, reaching 1.5 is only the turning point. The step that ends the task would
// keep alpha 0.5 and blend mode 2; this one must reset them to 1 and -1 like any other.
TEST_F(SpriteTasksTest, ScaleXGoingOnAfterAReachEndsTheStepWithTheOrdinaryRewrite) {
    Spec().mAlpha = 0.5f;
    Spec().mBlendMode = 2;
    TSpriteScaleX task(mSprite, 1.5f, 1.0f, 1);
    task.Animate();
    EXPECT_TRUE(StepAfter(task, 600));  // reaches 1.5 and goes on
    EXPECT_FLOAT_EQ(1.5f, Spec().mMatrix[0][0]);
    EXPECT_FLOAT_EQ(1.0f, Spec().mAlpha);
    EXPECT_EQ(-1, Spec().mBlendMode);
}

TEST_F(SpriteTasksTest, ScaleXYAnimatesOnlyTheAxesThatDifferFromTheirTarget) {
    Spec().mMatrix.Scale(2.0f, 1.0f);
    Spec().mMatrix[0][1] = 0.25f;  // other entries are not touched
    // The first two numbers are the target scales, the last two the speeds. x is already at 2, so
    // only y moves: 1 + 0.25 after 250 ms, then held at 1.5 where 1.55 would pass it.
    TSpriteScaleXY task(mSprite, 2.0f, 1.5f, 1.0f, 1.0f);
    task.Animate();
    EXPECT_TRUE(StepAfter(task, 250));
    EXPECT_FLOAT_EQ(2.0f, Spec().mMatrix[0][0]);
    EXPECT_NEAR(1.25f, Spec().mMatrix[1][1], 1e-5);
    EXPECT_FALSE(StepAfter(task, 300));
    EXPECT_FLOAT_EQ(1.5f, Spec().mMatrix[1][1]);
    EXPECT_FLOAT_EQ(0.25f, Spec().mMatrix[0][1]);
}

TEST_F(SpriteTasksTest, ScaleRelativeStartsFromTheCurrentScale) {
    Spec().mMatrix.Scale(2.0f);
    // The last number is a duration, not a speed: 2 to 4 in one second gives 3 at half time, where
    // a speed of 1 would give 2.5.
    TSpriteScale_relative task(mSprite, 4.0f, 1.0f);
    task.Animate();
    EXPECT_TRUE(StepAfter(task, 500));
    EXPECT_NEAR(3.0f, Spec().mMatrix[0][0], 1e-5);
    EXPECT_FALSE(StepAfter(task, 600));
    EXPECT_FLOAT_EQ(4.0f, Spec().mMatrix[1][1]);
}

TEST_F(SpriteTasksTest, ScaleAndAlphaLastsFiveSecondsWhateverTheStepLength) {
    struct TCase {
        uint32_t stepMs;
        int steps;
    };
    // The element type is written out because a range-for cannot deduce it from bare inner braces.
    // Each pair multiplies to 5000 ms.
    for (TCase const& c : {TCase{10, 500}, TCase{40, 125}, TCase{100, 50}}) {
        Spec() = TDrawSpec();
        Spec().mAlpha = 0.3f;
        TScaleAndAlpha task(mSprite);
        task.Animate();
        // Within a step of 5 s: the steps' rounding decides the last one.
        EXPECT_NEAR(c.steps, RunToEnd(task, c.stepMs), 1) << c.stepMs;
        EXPECT_NEAR(2.7f, Spec().mMatrix[0][0], 0.1f) << c.stepMs;
        // Despite the task's name, the sprite ends with the alpha it started with.
        EXPECT_FLOAT_EQ(0.3f, Spec().mAlpha);
    }
}

TEST_F(SpriteTasksTest, CenterScaleXPulsesAGlowCopyAndTakesItAwayAtTheEnd) {
    // The odd height shows how the middle is rounded: the copy sits at 64 / 2 = 32 and 31 / 2 =
    // 15, not 15.5.
    mSprite->mTexture = TTexture::Create(64, 31, true);
    ASSERT_TRUE(mSprite->mTexture);
    Spec().mAlpha = 0.7f;
    {
        // The inner block ends the task's life before the last check, since the copy is taken off
        // the sprite by the task's destruction and not by its final step.
        TSpriteCenterScaleX task(mSprite, 2.0f, 2.0f, 0);
        TSpritePtr const glow = task.GetGlow();
        ASSERT_TRUE(glow);
        ASSERT_EQ(1u, mSprite->mChildren.size());
        EXPECT_EQ(glow, mSprite->mChildren[0]);
        // The copy shares the sprite's texture object; the picture is not duplicated.
        EXPECT_EQ(mSprite->mTexture, glow->mTexture);
        EXPECT_EQ(2, glow->mDrawSpec.mBlendMode);
        EXPECT_FLOAT_EQ(32.0f, glow->mDrawSpec.mMatrix[2].x);
        EXPECT_FLOAT_EQ(15.0f, glow->mDrawSpec.mMatrix[2].y);
        task.Animate();
        EXPECT_TRUE(StepAfter(task, 250));
        // 1 + 2 * 0.25 = 1.5. The target of 2 comes at 0.5 s, where a count of 0 ends the task.
        EXPECT_FLOAT_EQ(1.5f, glow->mDrawSpec.mMatrix[0][0]);
        EXPECT_EQ(2, glow->mDrawSpec.mBlendMode);  // kept on ordinary steps too
        EXPECT_FALSE(StepAfter(task, 250));
        EXPECT_FLOAT_EQ(2.0f, glow->mDrawSpec.mMatrix[0][0]);
        EXPECT_FLOAT_EQ(1.0f, Spec().mMatrix[0][0]);  // the sprite itself is not scaled
        EXPECT_FLOAT_EQ(0.7f, Spec().mAlpha);
    }
    EXPECT_TRUE(mSprite->mChildren.empty());
}

TEST_F(SpriteTasksTest, CenterScaleXOnASpriteWithoutPictureMakesNoCopy) {
    std::vector<std::string> log;
    // The sink holds a reference to log, so it has to be removed before log goes out of scope.
    SetDbgSink([&log](char const* line) { log.push_back(line); });
    {
        TSpriteCenterScaleX task(mSprite, 2.0f, 2.0f, 0);
        EXPECT_FALSE(task.GetGlow());
        task.Animate();
        EXPECT_TRUE(StepAfter(task, 250));
        EXPECT_FALSE(StepAfter(task, 250));  // it still runs its time
    }
    // Removed only after the task is gone, so the count of one line below covers its construction,
    // steps and destruction together.
    SetDbgSink(nullptr);
    EXPECT_TRUE(mSprite->mChildren.empty());
    ASSERT_EQ(1u, log.size());
    EXPECT_NE(std::string::npos, log[0].find("no picture"));
}

TEST_F(SpriteTasksTest, ScaleShowsFullAlphaFromItsFirstRealStep) {
    Spec().mAlpha = 0.5f;
    TSpriteScale task(mSprite, 2.0f, 1.0f);
    task.Animate();
    // The first Animate still leaves alpha alone; full alpha comes with the first step that
    // scales.
    EXPECT_FLOAT_EQ(0.5f, Spec().mAlpha);
    EXPECT_TRUE(StepAfter(task, 100));
    EXPECT_FLOAT_EQ(1.0f, Spec().mAlpha);
    EXPECT_NEAR(1.1f, Spec().mMatrix[0][0], 1e-5);
}
