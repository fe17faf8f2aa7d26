// Decorative butterflies with the platform's generator seeded and fixed steps: their speeds
// while hopping and approaching, the animation chosen by the heading, sitting poses, the end
// of a sit, regions of no width, and hopping on without regions.
#include "hud/butterfly.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/anim/animatedsprite.h"
#include "core/platform/platform.h"
#include "core/platform/platformservices.h"
#include "core/sprite/sprite.h"
#include "ho/support/gamedriver.h"
#include "hud/butterflycontroller.h"

namespace {

float Length(TVec2 const& v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

void WithButterflies(
    std::function<void(TButterflyController&, boost::shared_ptr<TSprite> const&)> const& body) {
    TGameDriver game;
    game.RunEngine([&](TGameDriver& g) {
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        g.Platform()->GetData()->mRandom.Seed(1234);
        auto holder = TSprite::Create(0);
        {
            TButterflyController controller(holder);
            controller.mLayer = 999;
            body(controller, holder);
        }
        EXPECT_TRUE(holder->mChildren.empty());  // the controller's end takes its sprites away
    });
}

// A butterfly of the controller set on its way from one point to another in a state.
TButterfly& Flying(TButterflyController& controller, TVec2 from, TVec2 to, char const* state) {
    TButterfly& b = *controller.GetButterflies().back();
    b.Ai(0.01f);  // leaves "INIT"
    b.mPosition = from;
    b.mDestination = to;
    b.mState = state;
    return b;
}

}  // namespace

TEST(ButterflyTest, SpeedsFollowTheStateAndTheScale) {
    WithButterflies([](TButterflyController& controller, boost::shared_ptr<TSprite> const& holder) {
        controller.SetBoundary(TRect(100, 100, 300, 200));
        controller.Spawn(2);
        ASSERT_EQ(2u, controller.GetButterflies().size());
        ASSERT_EQ(2u, holder->mChildren.size());
        for (auto const& b : controller.GetButterflies()) {
            EXPECT_EQ(999, b->GetSprite()->mLayer);
            EXPECT_GE(b->mPosition.x, 100.0f);
            EXPECT_LT(b->mPosition.x, 300.0f);
            EXPECT_GE(b->mPosition.y, 100.0f);
            EXPECT_LT(b->mPosition.y, 200.0f);
            EXPECT_EQ(b->mPosition.x, b->GetSprite()->mDrawSpec.mMatrix[2].x);
        }
        struct {
            float scale;
            char const* state;
            float wobble;
        } const rows[] = {{1.0f, "TO_DESTINATION", 200.0f},         {1.0f, "TO_DESTINATION_AND_SIT", 100.0f},
                          {1.0f, "TO_DESTINATION_AND_FLY", 100.0f}, {1.0f, "FLY", 200.0f},
                          {0.5f, "TO_DESTINATION", 100.0f},         {0.5f, "TO_DESTINATION_AND_SIT", 50.0f}};
        for (auto const& row : rows) {
            TButterfly& b = Flying(controller, TVec2(0, 0), TVec2(600, 400), row.state);
            b.mScale = row.scale;
            TVec2 const before = b.mPosition;
            b.Update(0.1f);
            EXPECT_NEAR(row.wobble, Length(b.mWobble), 0.01f) << row.state << " " << row.scale;
            EXPECT_NEAR(row.wobble / 2, Length(b.mDrive), 0.01f) << row.state << " " << row.scale;
            // At most the wobble and the drive together.
            EXPECT_LE(Length(b.mPosition - before), 0.1f * 1.5f * row.wobble + 0.01f);
        }
    });
}

TEST(ButterflyTest, TheHeadingChoosesTheAnimation) {
    WithButterflies([](TButterflyController& controller, boost::shared_ptr<TSprite> const&) {
        controller.Spawn(1);
        struct {
            TVec2 to;
            char const* animation;
        } const rows[] = {{TVec2(100, 400), "FlyUp"},   // straight down
                          {TVec2(100, -200), "FlyUp"},  // straight up
                          {TVec2(500, 110), "FlyRight"}, {TVec2(500, 90), "FlyRight"},
                          {TVec2(-300, 110), "FlyLeft"}, {TVec2(-300, 90), "FlyLeft"},
                          {TVec2(200, 400), "FlyUp"}};  // steeply down and to the right
        for (auto const& row : rows) {
            TButterfly& b = Flying(controller, TVec2(100, 100), row.to, "TO_DESTINATION");
            b.Ai(0.01f);
            EXPECT_EQ(str(row.animation), b.mAnimation) << row.to.x << "," << row.to.y;
        }
    });
}

TEST(ButterflyTest, SittingPosesFollowTheRegionsFlags) {
    WithButterflies([](TButterflyController& controller, boost::shared_ptr<TSprite> const&) {
        controller.Spawn(1);
        // Landing after flying right on a region without sideways sitting: "FlyUp", then the
        // upright pose where that is allowed.
        TButterfly& b = Flying(controller, TVec2(100, 100), TVec2(400, 100.5f), "TO_DESTINATION_AND_SIT");
        b.mSideways = false;
        b.mUpright = true;
        b.Ai(0.01f);
        ASSERT_EQ(str("FlyRight"), b.mAnimation);
        b.mPosition = TVec2(399.5f, 100.5f);
        b.Ai(0.01f);
        EXPECT_EQ(str("SIT"), b.mState);
        EXPECT_EQ(0.0f, Length(b.mWobble));
        b.Ai(0.01f);
        EXPECT_EQ(str("FlyUp"), b.mAnimation);
        EXPECT_EQ(0.0f, Length(b.mDrive));
        b.Ai(0.01f);
        EXPECT_EQ(str("SitUp"), b.mAnimation);

        // Flying up onto a spot without upright sitting: sideways by the last drive.
        struct {
            char const* flying;
            bool sideways;
            bool upright;
            float driveX;
            char const* pose;
        } const rows[] = {
            {"FlyUp", true, false, 5.0f, "SitRight"},  {"FlyUp", true, false, -5.0f, "SitLeft"},
            {"FlyUp", false, true, 5.0f, "SitUp"},     {"FlyRight", true, true, 5.0f, "SitRight"},
            {"FlyLeft", true, true, -5.0f, "SitLeft"}, {"FlyLeft", false, true, -5.0f, "FlyUp"}};
        for (auto const& row : rows) {
            b.mState = "SIT";
            b.mAnimation = row.flying;
            b.mSideways = row.sideways;
            b.mUpright = row.upright;
            b.mDrive = TVec2(row.driveX, 0.0f);
            b.mSitTime = 0.0f;
            b.Ai(0.01f);
            EXPECT_EQ(str(row.pose), b.mAnimation) << row.flying << " " << row.driveX;
        }

        // A sit lasts its periods of 2.5 s: with one sit left, two periods.
        b.mState = "SIT";
        b.mSitsLeft = 1;
        b.mSitTime = 0.0f;
        b.Ai(2.5f);
        EXPECT_EQ(str("SIT"), b.mState);
        b.Ai(2.25f);
        EXPECT_EQ(str("SIT"), b.mState);
        b.Ai(0.5f);
        EXPECT_EQ(str("INIT"), b.mState);
    });
}

TEST(ButterflyTest, RegionsOfInterestAndHoppingWithoutThem) {
    WithButterflies([](TButterflyController& controller, boost::shared_ptr<TSprite> const&) {
        TVec2 point;
        bool hor = false, ver = false, fly = true;
        EXPECT_FALSE(controller.GetPOI(point, hor, ver, fly));
        controller.Spawn(1);
        // Without regions the last hop leads to another hop.
        TButterfly& b = Flying(controller, TVec2(100, 100), TVec2(105, 100), "TO_DESTINATION");
        b.mHopsLeft = 1;
        b.Ai(0.01f);
        EXPECT_EQ(str("TO_DESTINATION"), b.mState);
        EXPECT_EQ(0, b.mHopsLeft);

        // A region of no width or height gives its left or top coordinate.
        controller.AddROI(TRect(40, 50, 40, 50), false, true, true);
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(controller.GetPOI(point, hor, ver, fly));
            EXPECT_EQ(40.0f, point.x);
            EXPECT_EQ(50.0f, point.y);
            EXPECT_FALSE(hor);
            EXPECT_TRUE(ver);
            EXPECT_TRUE(fly);
        }
        // The last hop now leads to fluttering around the spot.
        b.mPosition = TVec2(104, 100);
        b.mDestination = TVec2(105, 100);
        b.mHopsLeft = 1;
        b.Ai(0.01f);
        EXPECT_EQ(str("TO_DESTINATION_AND_FLY"), b.mState);
        EXPECT_EQ(40.0f, b.mFlyCentre.x);
        EXPECT_EQ(40.0f, b.mDestination.x);
    });
}
