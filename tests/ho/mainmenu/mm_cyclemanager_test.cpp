// The main menu's fog: one copy's pass along its path on hand-fed frame times, and the three
// bands as the cycle manager lays them out.
#include "mainmenu/mm_cyclemanager.h"

#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>

#include "core/sprite/sprite.h"
#include "mainmenu/mm_task.h"

namespace {

float MMX(boost::shared_ptr<TSprite> const& s) {
    return s->mDrawSpec.mMatrix[2].x;
}
float MMY(boost::shared_ptr<TSprite> const& s) {
    return s->mDrawSpec.mMatrix[2].y;
}

TEST(MainMenuFogTask, MovesAlongItsPathAndWrapsToTheStartDroppingTheOvershoot) {
    boost::shared_ptr<TSprite> sprite = TSprite::Create(1);
    TMM_Task task(sprite, 10.0f, TVec2(-100.0f, 20.0f), TVec2(100.0f, 40.0f));
    EXPECT_TRUE(task.mLooping);
    EXPECT_FLOAT_EQ(task.mProgress, 0.0f);

    float dt = 0.0f;  // places without advancing
    EXPECT_TRUE(task.Process(&dt));
    EXPECT_FLOAT_EQ(MMX(sprite), -100.0f);
    EXPECT_FLOAT_EQ(MMY(sprite), 20.0f);

    dt = 2.5f;
    EXPECT_TRUE(task.Process(&dt));
    EXPECT_FLOAT_EQ(task.mProgress, 0.25f);
    EXPECT_FLOAT_EQ(MMX(sprite), -50.0f);
    EXPECT_FLOAT_EQ(MMY(sprite), 25.0f);

    dt = 0.0f;
    EXPECT_TRUE(task.Process(&dt));
    EXPECT_FLOAT_EQ(task.mProgress, 0.25f);
    EXPECT_FLOAT_EQ(MMX(sprite), -50.0f);

    dt = 9.0f;  // 1.15 of the way: starts over at the very start, not at 0.15
    EXPECT_TRUE(task.Process(&dt));
    EXPECT_FLOAT_EQ(task.mProgress, 0.0f);
    EXPECT_FLOAT_EQ(MMX(sprite), -100.0f);
    EXPECT_FLOAT_EQ(MMY(sprite), 20.0f);
}

TEST(MainMenuFogTask, AOneShotTaskStopsAtTheEnd) {
    boost::shared_ptr<TSprite> sprite = TSprite::Create(1);
    TMM_Task task(sprite, 4.0f, TVec2(0.0f, 0.0f), TVec2(8.0f, -4.0f));
    task.mLooping = false;
    float dt = 5.0f;
    EXPECT_FALSE(task.Process(&dt));
    EXPECT_FLOAT_EQ(task.mProgress, 1.0f);
    EXPECT_FLOAT_EQ(MMX(sprite), 8.0f);
    EXPECT_FLOAT_EQ(MMY(sprite), -4.0f);
}

class MainMenuFogBands : public ::testing::Test {
protected:
    void SetUp() override {
        for (int band = 1; band <= 3; ++band) {
            mParents[band] = TSprite::Create(0);
            mManager.SetParent(mParents[band], band);
        }
        mManager.SetTaskParams(1, 1, 400.0f, TVec2(-500.0f, 36.0f), TVec2(1024.0f, 36.0f));
        mManager.SetTaskParams(1, 2, 400.0f, TVec2(-500.0f, 38.0f), TVec2(1024.0f, 38.0f));
        mManager.SetTaskParams(2, 1, 120.0f, TVec2(-1000.0f, 74.0f), TVec2(523.0f, 74.0f));
        mManager.SetTaskParams(2, 2, 120.0f, TVec2(-1000.0f, 105.0f), TVec2(523.0f, 105.0f));
        mManager.SetTaskParams(3, 1, 440.0f, TVec2(-950.0f, -51.0f), TVec2(512.0f, -51.0f));
        mManager.SetTaskParams(3, 2, 440.0f, TVec2(-950.0f, -67.0f), TVec2(512.0f, -67.0f));
    }

    TMM_CycleManager mManager;
    boost::shared_ptr<TSprite> mParents[4];
};

TEST_F(MainMenuFogBands, CopiesSpreadEvenlyAlternateAndStayPutUntilTheFirstFrame) {
    mManager.CreateSolidFog(true, false, true);
    int const counts[4] = {0, 12, 8, 16};
    float const durations[4][2] = {{0, 0}, {380.0f, 420.0f}, {100.0f, 140.0f}, {420.0f, 460.0f}};
    float const starts[4] = {0, -500.0f, -1000.0f, -950.0f};
    float const ends[4] = {0, 1024.0f, 523.0f, 512.0f};
    ASSERT_EQ(mManager.Tasks().size(), 36u);

    for (int band = 1; band <= 3; ++band) {
        ASSERT_EQ(mParents[band]->mChildren.size(), static_cast<size_t>(counts[band]));
        for (boost::shared_ptr<TSprite> const& copy : mParents[band]->mChildren) {
            EXPECT_EQ(copy->mLayer, 1);
            EXPECT_EQ(copy->mDrawSpec.mFlags, 8u);
            EXPECT_EQ(copy->mVisible, band != 2);
            EXPECT_FLOAT_EQ(MMX(copy), 0.0f);  // not placed before the first frame
        }
    }

    mManager.Process(0.0f);
    size_t taskIndex = 0;
    for (int band = 1; band <= 3; ++band) {
        int const n = counts[band];
        for (int i = 1; i <= n; ++i, ++taskIndex) {
            auto const* task = static_cast<TMM_Task const*>(mManager.Tasks()[taskIndex].get());
            boost::shared_ptr<TSprite> const& copy = mParents[band]->mChildren[i - 1];
            float const along = static_cast<float>(i - 1) / static_cast<float>(n);
            int const variant = (i % 2 == 1) ? 1 : 2;
            SCOPED_TRACE(testing::Message() << "band " << band << " copy " << i);
            EXPECT_FLOAT_EQ(task->mProgress, along);
            EXPECT_FLOAT_EQ(task->mDuration, durations[band][variant - 1]);
            EXPECT_NEAR(MMX(copy), starts[band] + (ends[band] - starts[band]) * along, 1e-3);
            EXPECT_FLOAT_EQ(MMY(copy), task->mStart.y);
        }
    }
    // The first copy of each band starts exactly at its path's start, and the picture's own
    // height follows the variant.
    EXPECT_FLOAT_EQ(MMX(mParents[1]->mChildren[0]), -500.0f);
    EXPECT_FLOAT_EQ(MMY(mParents[1]->mChildren[0]), 36.0f);
    EXPECT_FLOAT_EQ(MMY(mParents[1]->mChildren[1]), 38.0f);
    EXPECT_FLOAT_EQ(MMX(mParents[2]->mChildren[0]), -1000.0f);
    EXPECT_FLOAT_EQ(MMX(mParents[3]->mChildren[0]), -950.0f);
}

TEST_F(MainMenuFogBands, AdvancesEveryCopyByTheFrameTimeAndClearsItsTasks) {
    mManager.CreateSolidFog(true, true, true);
    mManager.Process(10.0f);
    // Band 2's first copy: 10 s of 100 s along a 1523 px path.
    EXPECT_NEAR(MMX(mParents[2]->mChildren[0]), -1000.0f + 152.3f, 1e-2);
    // Its second copy: an eighth along, then 10 s of 140 s.
    EXPECT_NEAR(MMX(mParents[2]->mChildren[1]), -1000.0f + 1523.0f * (0.125f + 10.0f / 140.0f), 1e-2);

    mManager.Clear();
    EXPECT_TRUE(mManager.Tasks().empty());
    EXPECT_EQ(mParents[2]->mChildren.size(), 8u);  // the copies stay in the scene
}

// A band without a parent still has its copies moved every frame: the manager keeps them alive
// for their tasks (under the sanitizers a freed copy would be written to here).
TEST_F(MainMenuFogBands, ABandWithoutAParentKeepsItsCopiesForTheirTasks) {
    mManager.SetParent(boost::shared_ptr<TSprite>(), 2);
    mParents[2].reset();
    mManager.CreateSolidFog(true, true, true);
    ASSERT_EQ(mManager.Tasks().size(), 36u);
    mManager.Process(10.0f);
    mManager.Process(10.0f);
    // Band 2's first copy (task 13): 20 s of 100 s along its path.
    auto const* task = static_cast<TMM_Task const*>(mManager.Tasks()[12].get());
    EXPECT_FLOAT_EQ(task->mProgress, 0.2f);
    EXPECT_NEAR(*task->mTargetX, -1000.0f + 1523.0f * 0.2f, 1e-2);
}

}  // namespace
