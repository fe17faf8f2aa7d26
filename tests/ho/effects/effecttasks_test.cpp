// The special effect tasks on an injected clock, stepped by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/platform/platform.h"
#include "core/render/renderer.h"
#include "core/sprite/sprite.h"
#include "effects/lightning_simple.h"
#include "effects/stonefall.h"
#include "effects/talevision.h"

namespace {

uint32_t gEffectTaskNow = 0xFFFFF000u;  // near the wrap: differences stay right across it
uint32_t EffectTaskClock() {
    return gEffectTaskNow;
}

class EffectTasksTest : public ::testing::Test {
protected:
    void SetUp() override { TPlatform::SetTimerSource(&EffectTaskClock); }
    void TearDown() override { TPlatform::SetTimerSource(nullptr); }
    static bool StepAfter(TIDTask& task, uint32_t ms) {
        gEffectTaskNow += ms;
        return task.Animate();
    }
};

// Records the task time (ms since the first step) of every thunder.
class TCountingLightning : public TLightning_simple {
public:
    using TLightning_simple::TLightning_simple;
    std::vector<uint32_t> mThunderTimes;
    uint32_t mElapsed = 0;

protected:
    void PlayThunder() override { mThunderTimes.push_back(mElapsed); }
};

}  // namespace

TEST_F(EffectTasksTest, LightningStrikesSixTimesAPeriodWithOneThunderEach) {
    boost::shared_ptr<TSprite> sprite = TSprite::Create(0);
    sprite->mDrawSpec.mAlpha = 0.0f;
    TCountingLightning task(sprite, 2.0f);
    EXPECT_EQ(sprite->mDrawSpec.mBlendMode, TRenderer::kBlendAdditiveAlpha);
    ASSERT_TRUE(task.Animate());  // the first step only records the time

    std::vector<float> alphaAt(601);  // every 10 ms over three periods
    for (int i = 1; i <= 600; ++i) {
        task.mElapsed = static_cast<uint32_t>(i * 10);
        ASSERT_TRUE(StepAfter(task, 10));
        alphaAt[i] = sprite->mDrawSpec.mAlpha;
    }
    // Strikes fire on the first step past each strike phase.
    std::vector<uint32_t> const firstPeriod = {210, 610, 810, 1210, 1610, 1810};
    ASSERT_EQ(task.mThunderTimes.size(), 18u);
    for (int period = 0; period < 3; ++period)
        for (size_t k = 0; k < firstPeriod.size(); ++k)
            EXPECT_NEAR(task.mThunderTimes[period * 6 + k], firstPeriod[k] + 2000u * period, 20u)
                << "period " << period << " strike " << k;

    // Lit for 0.2 s after a strike; a strike inside a flash extends it.
    EXPECT_EQ(alphaAt[15], 0.0f);
    EXPECT_EQ(alphaAt[30], 1.0f);
    EXPECT_EQ(alphaAt[50], 0.0f);
    EXPECT_EQ(alphaAt[95], 1.0f);  // 0.8 s strike keeps the 0.6 s flash lit
    EXPECT_EQ(alphaAt[110], 0.0f);
    EXPECT_EQ(alphaAt[130], 1.0f);
    EXPECT_EQ(alphaAt[150], 0.0f);
    EXPECT_EQ(alphaAt[195], 1.0f);  // lit across the wrap ...
    EXPECT_EQ(alphaAt[205], 1.0f);
    EXPECT_EQ(alphaAt[250], 0.0f);  // ... and out after the next period's first flash
    EXPECT_EQ(alphaAt[395], 1.0f);
    EXPECT_EQ(alphaAt[450], 0.0f);
}

TEST_F(EffectTasksTest, LightningEndsWithTheFlashStillLitOnceRepeatIsCleared) {
    boost::shared_ptr<TSprite> sprite = TSprite::Create(0);
    TCountingLightning task(sprite, 2.0f);
    ASSERT_TRUE(task.Animate());
    for (int i = 0; i < 25; ++i) ASSERT_TRUE(StepAfter(task, 10));
    ASSERT_TRUE(task.IsLit());
    task.mRepeat = false;
    EXPECT_FALSE(StepAfter(task, 500));
    EXPECT_EQ(sprite->mDrawSpec.mAlpha, 1.0f);
}

TEST_F(EffectTasksTest, FlyingPictureArcsThroughTheMiddleAndEndsFadedAtTheLeftEdge) {
    boost::shared_ptr<TSprite> sprite = TSprite::Create(0);
    sprite->mDrawSpec.mMatrix[2] = TVec3(0.0f, 500.0f, 1.0f);
    TTaleVision task(sprite, 2.0f, 100.0f);
    // The progress at which the eased time 5p^4 - 4p^5 is one half.
    float low = 0.0f, high = 1.0f;
    for (int i = 0; i < 40; ++i) {
        float const mid = 0.5f * (low + high);
        (5.0f * std::pow(mid, 4.0f) - 4.0f * std::pow(mid, 5.0f) < 0.5f ? low : high) = mid;
    }
    task.SetProgress(0.5f * (low + high));
    task.process();
    EXPECT_NEAR(sprite->mDrawSpec.mMatrix[2].x, 512.0f, 1e-3f);
    EXPECT_NEAR(sprite->mDrawSpec.mMatrix[2].y, 400.0f, 1e-3f);
    EXPECT_NEAR(sprite->mDrawSpec.mAlpha, 1.0f, 1e-5f);

    sprite->mDrawSpec.mMatrix[2] = TVec3(0.0f, 500.0f, 1.0f);
    TTaleVision flight(sprite, 2.0f, 100.0f);
    ASSERT_TRUE(flight.Animate());
    ASSERT_TRUE(StepAfter(flight, 100));
    EXPECT_GT(sprite->mDrawSpec.mMatrix[2].x, 1000.0f);  // enters at the right edge
    EXPECT_LT(sprite->mDrawSpec.mAlpha, 0.05f);
    int steps = 1;
    while (StepAfter(flight, 100)) ASSERT_LT(++steps, 100);
    EXPECT_NEAR(steps + 1, 20, 1);
    EXPECT_FLOAT_EQ(sprite->mDrawSpec.mMatrix[2].x, 0.0f);
    EXPECT_NEAR(sprite->mDrawSpec.mMatrix[2].y, 500.0f, 1e-3f);  // back at its start height
    EXPECT_FLOAT_EQ(sprite->mDrawSpec.mAlpha, 0.0f);
}

namespace {

// The stone whose sprite stands at that x; null when none.
TStoneFall_particle const* StoneAtX(TStoneFall const& task, float x) {
    for (auto const& stone : task.GetStones())
        if (stone->GetSprite()->mDrawSpec.mMatrix[2].x == x) return stone.get();
    return nullptr;
}

}  // namespace

TEST_F(EffectTasksTest, StoneFallsFromRestAndLeavesTheTreeWhenItLands) {
    boost::shared_ptr<TSprite> parent = TSprite::Create(0);
    TStoneFall task(parent, 1.0f);
    ASSERT_TRUE(task.Animate());
    EXPECT_TRUE(parent->mChildren.empty());  // the first step only records the time
    ASSERT_TRUE(StepAfter(task, 250));
    EXPECT_EQ(parent->mChildren.size(), 3u);  // wave 1 on the first real step
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(StepAfter(task, 250));
    // Wave 2 was made on the step that wrapped the phase and moved with it 0.25 s.
    TStoneFall_particle const* second = StoneAtX(task, 500.0f);
    ASSERT_NE(second, nullptr);
    boost::shared_ptr<TSprite> sprite = second->GetSprite();
    EXPECT_EQ(sprite->mParent, parent.get());
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(StepAfter(task, 250));
    EXPECT_FLOAT_EQ(sprite->mDrawSpec.mMatrix[2].y, 64.0f);  // a = 640, 1 s after its start
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(StepAfter(task, 250));
    EXPECT_NE(StoneAtX(task, 500.0f), nullptr);
    ASSERT_TRUE(StepAfter(task, 250));  // 2 s: landed
    EXPECT_EQ(StoneAtX(task, 500.0f), nullptr);
    EXPECT_FLOAT_EQ(sprite->mDrawSpec.mMatrix[2].y, TStoneFall_particle::kLandingY);
    EXPECT_EQ(sprite->mParent, nullptr);
}

TEST_F(EffectTasksTest, StoneFallKeepsTheTreeBoundedOverTenWavesAndEndsOnRepeatCleared) {
    boost::shared_ptr<TSprite> parent = TSprite::Create(0);
    TStoneFall task(parent, 1.0f);
    ASSERT_TRUE(task.Animate());
    size_t most = 0;
    for (int i = 0; i < 200; ++i) {  // ten waves in 50 ms steps
        ASSERT_TRUE(StepAfter(task, 50));
        ASSERT_EQ(parent->mChildren.size(), task.GetStones().size());
        most = std::max(most, parent->mChildren.size());
    }
    EXPECT_LE(most, 15u);  // stones live at most 4 s: five waves of three
    task.mRepeat = false;
    EXPECT_FALSE(StepAfter(task, 50));
}
