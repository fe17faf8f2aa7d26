// The opening cut-scene's cart tasks on an injected clock, stepped by hand: where the layer,
// the wheels and the sign are through a period, the three braking phases, and empty sprites.
#include <gtest/gtest.h>

#include <cmath>

#include "comics/ct_carbraking.h"
#include "comics/ct_intro1.h"
#include "core/platform/platform.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "soundsystem/soundsystem.h"

namespace {

uint32_t gVehicleNow = 0xFFFFF000u;  // near the wrap: differences stay right across it
uint32_t VehicleClock() {
    return gVehicleNow;
}

class VehicleTasksTest : public ::testing::Test {
protected:
    void SetUp() override { TPlatform::SetTimerSource(&VehicleClock); }
    void TearDown() override { TPlatform::SetTimerSource(nullptr); }

    static boost::shared_ptr<TSprite> At(float x, float y) {
        auto sprite = TSprite::Create(0);
        sprite->mDrawSpec.mMatrix[2] = TVec3(x, y, 1.0f);
        return sprite;
    }
    static bool StepAfter(TIDTask& task, uint32_t ms) {
        gVehicleNow += ms;
        return task.Animate();
    }
    static float X(boost::shared_ptr<TSprite> const& s) { return s->mDrawSpec.mMatrix[2].x; }
    static float Y(boost::shared_ptr<TSprite> const& s) { return s->mDrawSpec.mMatrix[2].y; }
    // The angle the sprite's matrix turns by.
    static float Angle(boost::shared_ptr<TSprite> const& s) {
        return std::atan2(s->mDrawSpec.mMatrix[0].y, s->mDrawSpec.mMatrix[0].x);
    }
};

TEST_F(VehicleTasksTest, IntroLayerBobsThroughAPeriod) {
    auto layer = At(100, 200);
    auto wheel = At(0, 0);
    TCT_Intro1 task(layer, wheel, At(0, 0), At(0, 0));
    EXPECT_EQ(452.0f, X(wheel));
    EXPECT_EQ(430.0f, Y(wheel));
    EXPECT_EQ(5.0f, wheel->mDrawSpec.mCenter.y);  // no texture: height 0, plus 5
    EXPECT_TRUE(task.Animate());

    struct Case {
        uint32_t ms;
        float x, y;
    };
    // 3.2 s a period: a quarter is 800 ms.
    for (Case const c : {Case{800, 90, 195}, Case{800, 80, 190}, Case{800, 90, 195}}) {
        EXPECT_TRUE(StepAfter(task, c.ms));
        EXPECT_NEAR(c.x, X(layer), 0.01f);
        EXPECT_NEAR(c.y, Y(layer), 0.01f);
    }
    // The period ends: the excess is dropped and the layer is back at its start.
    EXPECT_TRUE(StepAfter(task, 850));
    EXPECT_EQ(0.0f, task.GetProgress());
    EXPECT_NEAR(100.0f, X(layer), 0.01f);

    task.mRepeat = false;  // the step that sees it still moves, then the task ends
    EXPECT_FALSE(StepAfter(task, 400));
    EXPECT_NEAR(100.0f - 20.0f * 0.25f, X(layer), 0.01f);
}

TEST_F(VehicleTasksTest, IntroSwingsAndSlidesPerPeriod) {
    auto wheelA = TSprite::Create(0, TTexture::Create(40, 30, true));
    auto wheelB = At(0, 0);
    auto sign = At(0, 0);
    TCT_Intro1 task(At(0, 0), wheelA, wheelB, sign);
    EXPECT_EQ(20.0f, wheelA->mDrawSpec.mCenter.x);
    EXPECT_EQ(35.0f, wheelA->mDrawSpec.mCenter.y);
    task.Animate();

    int upwardZeros = 0;
    int slideJumps = 0;
    float lastAngle = 0.0f;
    float lastSignX = 1021.0f;
    for (int i = 0; i < 330; ++i) {  // one period and a little more, in 10 ms steps
        StepAfter(task, 10);
        float const angle = Angle(wheelA);
        if (lastAngle < 0.0f && angle >= 0.0f) ++upwardZeros;
        if (X(sign) > lastSignX + 50.0f) ++slideJumps;
        lastAngle = angle;
        lastSignX = X(sign);
        EXPECT_NEAR(angle, Angle(wheelB), 1e-5f);
        EXPECT_LE(std::fabs(angle), 1.0471976f + 1e-4f);
        EXPECT_NEAR(456.0f - 98.0f / 99.0f * (1021.0f - X(sign)), Y(sign), 0.01f);
    }
    EXPECT_EQ(3, upwardZeros);
    EXPECT_EQ(10, slideJumps);
    EXPECT_EQ(452.0f, X(wheelA));  // turning keeps the place
}

TEST_F(VehicleTasksTest, BrakingPhases) {
    auto layer = At(-300, 50);
    auto cart = At(10, 10);
    TCT_CarBraking task(layer, cart, 300.0f, 1.0f, 0.5f, 0.5f);
    EXPECT_TRUE(task.Animate());
    EXPECT_EQ(1, task.GetPhase());
    EXPECT_TRUE(StepAfter(task, 500));
    EXPECT_NEAR(-150.0f, X(layer), 0.01f);
    EXPECT_TRUE(StepAfter(task, 500));  // into the tip: the slide stops short of the end
    EXPECT_EQ(2, task.GetPhase());
    EXPECT_NEAR(-150.0f, X(layer), 0.01f);
    EXPECT_NEAR(0.5f * 0.017444445f, Angle(cart), 1e-5f);
    EXPECT_TRUE(StepAfter(task, 250));
    EXPECT_TRUE(StepAfter(task, 250));  // into the return
    EXPECT_EQ(3, task.GetPhase());
    EXPECT_TRUE(StepAfter(task, 250));
    EXPECT_FALSE(StepAfter(task, 250));  // phase 4: ends
    EXPECT_EQ(4, task.GetPhase());
    // Each phase's first step turns by the whole step that ended the phase before: 0.5 s
    // forward, 0.25 s, then back 0.25 s and 0.25 s.
    EXPECT_NEAR(0.25f * 0.017444445f, Angle(cart), 1e-5f);
    EXPECT_EQ(10.0f, X(cart));
}

TEST_F(VehicleTasksTest, BrakingWithNoTipTimeAndNoSoundEndsAtOnce) {
    TSoundSystem::GetInstance();  // nothing named "car_arrive" plays
    auto cart = At(0, 0);
    TCT_CarBraking task(At(0, 0), cart, 10.0f, 0.1f, 0.0f, 0.0f);
    task.Animate();
    EXPECT_TRUE(StepAfter(task, 100));  // the slide ends, one step of tipping
    EXPECT_EQ(2, task.GetPhase());
    EXPECT_TRUE(StepAfter(task, 0));  // a step of no time still ends a phase of no length
    EXPECT_EQ(3, task.GetPhase());
    EXPECT_FALSE(StepAfter(task, 10));
}

TEST_F(VehicleTasksTest, EmptySpritesAreLeftAlone) {
    boost::shared_ptr<TSprite> none;
    TCT_Intro1 intro(none, none, none, none);
    intro.Animate();
    EXPECT_TRUE(StepAfter(intro, 500));
    TCT_CarBraking braking(none, none, 10.0f, 0.1f, 0.1f, 0.1f);
    braking.Animate();
    int steps = 0;
    while (StepAfter(braking, 50) && steps < 100) ++steps;
    EXPECT_EQ(4, braking.GetPhase());
}

}  // namespace
