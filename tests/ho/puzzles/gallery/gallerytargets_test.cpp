// The shooting gallery's targets, scoreboard, clock, signs and prize stand on the headless
// engine: paths straight and wavy, the start delay, the fall of a hit duck or plane, the cloud
// that takes every shot, mirroring, the score's bounds and sounds, the clock's exact end, the
// signs' exact rests and the stand's handle that can be taken only while it rests.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/sprite/sprite.h"
#include "ho/puzzles/gallery/galleryfixture.h"
#include "puzzles/gallery/cloud.h"
#include "puzzles/gallery/duck.h"
#include "puzzles/gallery/ducktabloid.h"
#include "puzzles/gallery/ducktimer.h"
#include "puzzles/gallery/plane.h"
#include "puzzles/gallery/prize.h"
#include "puzzles/gallery/tablet.h"

using gallerytest::Played;
using gallerytest::RunWithGalleryPictures;

namespace {

// Where the pole is drawn: the third row of its matrix holds the translation. It is read from the
// sprite rather than from GetPos because a hit target's picture leaves the path while its pole
// stays on it.
TVec2 PoleAt(TPoleTarget const& target) {
    TVec3 const t = target.GetPoleSprite()->mDrawSpec.mMatrix[2];
    return TVec2(t.x, t.y);
}

// Where the duck, plane or cloud itself is drawn, read from its sprite's matrix like the pole's
// place.
TVec2 PictureAt(TPoleTarget const& target) {
    TVec3 const t = target.GetTargetSprite()->mDrawSpec.mMatrix[2];
    return TVec2(t.x, t.y);
}

// Drops the fraction toward zero, so the point can be up to a pixel away from the position; checks
// that reuse it need a tolerance.
TPoint PointAt(TVec2 const& v) {
    return TPoint(static_cast<int>(v.x), static_cast<int>(v.y));
}

}  // namespace

TEST(GalleryTargetTest, StraightPathsRunAfterTheirDelayAndFreezeATickAfterTheEnd) {
    TGameDriver game;
    RunWithGalleryPictures(game, [](TGameDriver&) {
        TDuck duck;
        // The arguments are delay, start, end, motion (0 straight, 1 wave), kind and duration. 900
        // pixels in 4 s make 225 pixels per second.
        duck.Init(5.0f, TVec2(-100, 150), TVec2(800, 150), 0, 0, 4.0f);
        // The picture shows at the start point before the first move.
        EXPECT_FLOAT_EQ(-100.0f, PictureAt(duck).x);
        // Nine half-second ticks make 4.5 s, still short of the 5 s delay, so neither the position
        // nor the pole has moved.
        for (int i = 0; i < 9; ++i) duck.Update(0.5f);
        EXPECT_FLOAT_EQ(-100.0f, PoleAt(duck).x);
        EXPECT_FLOAT_EQ(-100.0f, duck.GetPos().x);
        duck.Update(0.5f);  // the delay runs out on this tick: the flight starts with it
        // The tick that completes the delay is flown in full: -100 + 225 * 0.5 = 12.5.
        EXPECT_NEAR(12.5f, PoleAt(duck).x, 1e-3f);
        duck.Update(0.5f);
        EXPECT_NEAR(125.0f, PoleAt(duck).x, 1e-3f);
        EXPECT_NEAR(125.0f, PictureAt(duck).x, 1e-3f);

        // Brings the flight time to 0.5 + 0.5 + 3 = 4 s, exactly the duration. The flight is over
        // at once, but the target counts as running until the next tick, which freezes it.
        duck.Update(3.0f);
        EXPECT_FLOAT_EQ(800.0f, duck.GetPos().x);
        EXPECT_FALSE(duck.IsInFlight());
        EXPECT_TRUE(duck.IsRunning());
        duck.Update(0.5f);
        EXPECT_FALSE(duck.IsRunning());
        EXPECT_FLOAT_EQ(800.0f, PoleAt(duck).x);
        // Frozen, even when told to go up.
        duck.GoUp();
        duck.Update(1.0f);
        EXPECT_FLOAT_EQ(150.0f, PoleAt(duck).y);

        // A path of no duration sits at its end point.
        TPlane still;
        // With a duration of 0 there is no speed to work out from distance over time, so the
        // position has to come straight from the end point.
        still.Init(0.0f, TVec2(800, 160), TVec2(-100, 170), 0, 1, 0.0f);
        still.Update(0.1f);
        EXPECT_FLOAT_EQ(-100.0f, still.GetPos().x);
        EXPECT_FLOAT_EQ(170.0f, still.GetPos().y);
        TDuck wave;
        wave.Init(0.0f, TVec2(-100, 160), TVec2(800, 170), 1, 0, 0.0f);
        wave.Update(0.1f);
        EXPECT_FLOAT_EQ(800.0f, wave.GetPos().x);
    });
}

TEST(GalleryTargetTest, AWavePathSwingsAroundItsStartHeightAndStopsPastItsEnd) {
    TGameDriver game;
    RunWithGalleryPictures(game, [](TGameDriver&) {
        TDuck duck;
        // The end height of 190 plays no part in a wave: the duck swings 20 pixels either way
        // around the start height of 150, between 130 and 170.
        duck.Init(0.0f, TVec2(-100, 150), TVec2(800, 190), 1, 2, 4.0f);
        float low = 1e9f;
        float high = -1e9f;
        int ticks = 0;
        // The tick limit ends the loop even if the flight never does; the tick count checked at
        // the end would then fail.
        while (duck.IsInFlight() && ticks < 1000) {
            duck.Update(0.013f);
            low = std::min(low, duck.GetPos().y);
            high = std::max(high, duck.GetPos().y);
            ++ticks;
        }
        EXPECT_NEAR(130.0f, low, 0.05f);
        EXPECT_NEAR(170.0f, high, 0.05f);
        // x is not clamped: the duck stops on the first tick at or past 800.
        EXPECT_GE(duck.GetPos().x, 800.0f);
        // One tick covers 225 * 0.013 = 2.925 pixels, the most by which the duck can pass 800; the
        // last term allows for rounding.
        EXPECT_LT(duck.GetPos().x, 800.0f + 225.0f * 0.013f + 1e-3f);
        // 4 / 0.013 is 307.7, so 308 ticks: after 307 the duck has flown 897.975 of its 900
        // pixels, after 308 it has flown 900.9.
        EXPECT_EQ(std::lround(4.0f / 0.013f), ticks);
    });
}

TEST(GalleryTargetTest, AHitDuckOrPlaneTumblesDownOnceWhileItsPoleRidesOn) {
    // What differs between the two falls: the downward speed at the moment of the hit, in pixels
    // per second, and the spin in radians per second.
    struct TCase {
        bool plane;
        float fallSpeedY;
        float spin;
    };
    for (TCase const c : {TCase{false, 200.0f, 30.0f}, TCase{true, 100.0f, 10.0f}}) {
        SCOPED_TRACE(c.plane ? "plane" : "duck");
        TGameDriver game;
        RunWithGalleryPictures(game, [&](TGameDriver&) {
            std::unique_ptr<TPoleTarget> target;
            if (c.plane)
                target = std::make_unique<TPlane>();
            else
                target = std::make_unique<TDuck>();
            // Moving right at 200 pixels per second.
            target->Init(0.0f, TVec2(-100, 150), TVec2(700, 150), 0, 0, 4.0f);
            target->Update(1.0f);
            ASSERT_NEAR(100.0f, target->GetPos().x, 1e-3f);
            // A shot 300 pixels to the side misses and leaves the target alive, so the next one
            // can still hit.
            EXPECT_FALSE(target->HitTest(TPoint(400, 150)));
            ASSERT_TRUE(target->HitTest(TPoint(100, 150)));
            EXPECT_FALSE(target->IsAlive());
            // The fall keeps the sideways speed of the flight: 800 pixels in 4 s.
            EXPECT_FLOAT_EQ(200.0f, target->GetFallSpeedX());
            // A second shot passes through to the targets behind.
            EXPECT_FALSE(target->HitTest(TPoint(100, 150)));

            target->Update(0.1f);
            EXPECT_NEAR(120.0f, target->GetPos().x, 1e-3f);
            // The move uses the speed from before this tick, and only then does the speed change.
            // A duck drops 200 * 0.1 = 20 pixels to 170 and then falls at 230; its sideways speed
            // goes from 200 to 170.
            EXPECT_NEAR(150.0f + c.fallSpeedY * 0.1f, target->GetPos().y, 1e-3f);
            EXPECT_NEAR(c.fallSpeedY + 30.0f, target->GetFallSpeedY(), 1e-3f);
            EXPECT_NEAR(170.0f, target->GetFallSpeedX(), 1e-3f);
            // The first matrix element is the cosine of the turn: 3 radians for the duck after 0.1
            // s, 1 radian for the plane.
            EXPECT_NEAR(std::cos(c.spin * 0.1f), target->GetTargetSprite()->mDrawSpec.mMatrix[0].x, 1e-4f);
            // The pole goes on along the path.
            EXPECT_NEAR(120.0f, PoleAt(*target).x, 1e-3f);

            float lastY = target->GetPos().y;
            while (target->IsInFlight()) {
                // Keeps the height from before the last step, to show that the fall ends on the
                // first tick below 700 and not later.
                lastY = target->GetPos().y;
                target->Update(0.1f);
            }
            EXPECT_LE(lastY, 700.0f);
            EXPECT_GT(target->GetPos().y, 700.0f);
            // Losing 30 per tick, the sideways speed would go from 20 to -10 on the seventh tick;
            // it stops at 0 instead, so the target never drifts backwards.
            EXPECT_FLOAT_EQ(0.0f, target->GetFallSpeedX());
            // The picture froze where it fell out; the pole still runs to its end.
            EXPECT_TRUE(target->IsRunning());
            // Four more seconds take the pole past the end of its 4 s path, whatever part of it
            // the fall used up.
            for (int i = 0; i < 40; ++i) target->Update(0.1f);
            EXPECT_FALSE(target->IsRunning());
            EXPECT_FLOAT_EQ(700.0f, PoleAt(*target).x);
        });
    }
}

TEST(GalleryTargetTest, ACloudTakesEveryShotWithItsSoundAndNeverFalls) {
    TGameDriver game;
    RunWithGalleryPictures(game, [](TGameDriver&) {
        TCloud cloud;
        // 1100 pixels to the left in 5 s, so 220 pixels per second.
        cloud.Init(0.0f, TVec2(800, 100), TVec2(-300, 100), 0, 0, 5.0f);
        cloud.Update(1.0f);
        TPoint const on = PointAt(cloud.GetPos());
        EXPECT_TRUE(cloud.HitTest(on));
        EXPECT_TRUE(cloud.HitTest(on));
        EXPECT_EQ(2, Played("tir_cloud"));
        // IsAlive says nothing about whether a cloud stops shots: it is false here although both
        // shots were taken and the cloud flies on.
        EXPECT_FALSE(cloud.IsAlive());
        EXPECT_FALSE(cloud.HitTest(TPoint(on.x, on.y + 60)));
        cloud.Update(1.0f);
        // The tolerance of a whole pixel covers the fraction dropped when the point was made.
        EXPECT_NEAR(on.x - 220.0f, cloud.GetPos().x, 1.0f);
        // Going up, it climbs for good.
        cloud.GoUp();
        for (int i = 0; i < 20; ++i) cloud.Update(0.1f);
        // 2 s at 200 pixels per second upward take the cloud from 100 to -300, with no stop at the
        // top of the field.
        EXPECT_NEAR(100.0f - 400.0f, cloud.GetPos().y, 1e-2f);
        EXPECT_TRUE(cloud.IsRunning());
    });
}

TEST(GalleryTargetTest, TargetsMovingLeftAreMirroredExceptClouds) {
    struct TCase {
        char const* kind;
        float fromX;
        float toX;
        bool mirrored;
    };
    TCase const cases[] = {{"duck", 800, -100, true},
                           {"duck", -100, 800, false},
                           {"plane", 800, -100, true},
                           {"plane", -100, 800, false},
                           {"cloud", 800, -300, false}};
    TGameDriver game;
    RunWithGalleryPictures(game, [&](TGameDriver&) {
        for (TCase const& c : cases) {
            std::unique_ptr<TPoleTarget> target;
            if (std::string(c.kind) == "duck")
                target = std::make_unique<TDuck>();
            else if (std::string(c.kind) == "plane")
                target = std::make_unique<TPlane>();
            else
                target = std::make_unique<TCloud>();
            // No Update follows: the mirroring must already be set by Init, from the direction of
            // the path.
            target->Init(0.0f, TVec2(c.fromX, 150), TVec2(c.toX, 150), 0, 1, 5.0f);
            bool const mirrored =
                (target->GetTargetSprite()->mDrawSpec.mFlags & TDrawSpec::kFlipHorizontal) != 0;
            EXPECT_EQ(c.mirrored, mirrored) << c.kind << " from " << c.fromX;
        }
    });
}

TEST(GalleryScoreboardTest, PointsStayBetweenZeroAndTenWithTheirSounds) {
    // A board is brought to the start score, given the points once, and then compared with the
    // expected score and sound.
    struct TCase {
        int start;
        int points;
        int score;
        char const* sound;  // null: none
    };
    // The sound follows the sign of the points and not the change in score: 1 - 2 stops at 0 and
    // 10 + 1 stays at 10, yet both sound. Zero points are silent.
    TCase const cases[] = {
        {3, 0, 3, nullptr},           {1, -2, 0, "tir_wrong_duck"}, {10, 1, 10, "tir_right_duck"},
        {5, -2, 3, "tir_wrong_duck"}, {4, -4, 0, "tir_wrong_duck"},
    };
    TGameDriver game;
    RunWithGalleryPictures(game, [&](TGameDriver&) {
        for (TCase const& c : cases) {
            TDuckTabloid board(TVec2(0, 0));
            for (int i = 0; i < c.start; ++i) board.AddRemovePoint(1);
            // Counted only after the start score is reached, since each of those single points
            // plays the same sound.
            int const right = Played("tir_right_duck");
            int const wrong = Played("tir_wrong_duck");
            board.AddRemovePoint(c.points);
            EXPECT_EQ(c.score, board.mScore) << c.start << " + " << c.points;
            int const newRight = Played("tir_right_duck") - right;
            int const newWrong = Played("tir_wrong_duck") - wrong;
            // The null check comes first because a std::string cannot be made from a null pointer.
            EXPECT_EQ(c.sound && std::string(c.sound) == "tir_right_duck" ? 1 : 0, newRight);
            EXPECT_EQ(c.sound && std::string(c.sound) == "tir_wrong_duck" ? 1 : 0, newWrong);
            // Lamps are numbered from 1, and lamps 1 to the score are lit: with 3 points, lamps 1,
            // 2 and 3.
            for (int n = 1; n <= TDuckTabloid::kLamps; ++n)
                EXPECT_EQ(n <= c.score, board.GetLamp(n)->mVisible) << "lamp " << n;
        }
        // Three planes from 5: 3, 1, then 0.
        TDuckTabloid board(TVec2(0, 0));
        board.AddRemovePoint(5);
        for (int expected : {3, 1, 0}) {
            board.AddRemovePoint(-2);
            EXPECT_EQ(expected, board.mScore);
        }
    });
}

TEST(GalleryClockTest, TheHandTurnsOnceAndStopsAtExactlyTheLimit) {
    TGameDriver game;
    RunWithGalleryPictures(game, [](TGameDriver&) {
        TDuckTimer timer;
        timer.Init(60.0f, TVec2(400, 300));
        timer.Launch();
        int ticks = 0;
        while (timer.mRunning && ticks < 10000) {
            timer.Update(0.013f);
            ++ticks;
            // 2308 ticks of 0.013 s are 30.004 s, the nearest tick to half of the 60, where the
            // cosine of the hand's angle is -1.
            if (ticks == 2308) {
                // Half way the hand points down.
                EXPECT_NEAR(-1.0f, timer.GetHandSprite()->mDrawSpec.mMatrix[0].x, 1e-3f);
            }
        }
        // Tick 4616 would reach 60.008 s; the clock cuts that to exactly 60, so an exact
        // comparison holds.
        EXPECT_EQ(60.0f, timer.mElapsed);
        TMat3 const& hand = timer.GetHandSprite()->mDrawSpec.mMatrix;
        EXPECT_NEAR(1.0f, hand[0].x, 1e-4f);
        EXPECT_FLOAT_EQ(33.0f, hand[2].x);
        EXPECT_FLOAT_EQ(339.0f, hand[2].y);
        // A stopped clock ignores further updates until it is launched again.
        timer.Update(5.0f);
        EXPECT_EQ(60.0f, timer.mElapsed);

        timer.Launch();
        EXPECT_EQ(0.0f, timer.mElapsed);
        EXPECT_TRUE(timer.mRunning);
        // Exact values: a new launch sets the hand upright, with no rounding left from the last
        // turn.
        EXPECT_EQ(1.0f, timer.GetHandSprite()->mDrawSpec.mMatrix[0].x);
        EXPECT_EQ(0.0f, timer.GetHandSprite()->mDrawSpec.mMatrix[0].y);
        EXPECT_FLOAT_EQ(339.0f, timer.GetHandSprite()->mDrawSpec.mMatrix[2].y);
    });
}

TEST(GallerySignTest, SignsRestExactlyInAndOutOfView) {
    TGameDriver game;
    RunWithGalleryPictures(game, [](TGameDriver&) {
        for (int kind = 0; kind < 4; ++kind) {
            TTablet sign(kind, TVec2(320, TTablet::kHidden));
            // The caller starts a move by setting a flag; Update clears it on arrival and sets
            // mResting.
            sign.mComing = true;
            int ticks = 0;
            while (sign.mComing) {
                sign.Update(0.013f);
                ++ticks;
            }
            // Each tick moves 7.8 pixels, so 22 ticks cover 171.6 and a 23rd is needed; it is cut
            // short so that the sign stops at exactly 120.
            EXPECT_EQ(23, ticks);  // 172 pixels at 600 per second
            EXPECT_EQ(120.0f, sign.mPosition.y);
            EXPECT_EQ(120.0f, sign.mRoot->mDrawSpec.mMatrix[2].y);
            EXPECT_TRUE(sign.mResting);
            // Cleared by hand before the way up, so the last check shows that Update set it again.
            sign.mResting = false;
            sign.mGoing = true;
            while (sign.mGoing) sign.Update(0.013f);
            EXPECT_EQ(-52.0f, sign.mPosition.y);
            EXPECT_TRUE(sign.mResting);
        }
        // The try-again sign hangs from two poles.
        TTablet tryAgain(3, TVec2(320, -52));
        // The first child is read on the next line, so a wrong count must stop the test here.
        ASSERT_EQ(2u, tryAgain.mRoot->mChildren.size());
        EXPECT_EQ(2u, tryAgain.mRoot->mChildren[0]->mChildren.size());
    });
}

TEST(GalleryPrizeTest, TheHandleIsTakenOnlyWhileTheStandRestsAndOnlyInItsRectangle) {
    TGameDriver game;
    RunWithGalleryPictures(game, [](TGameDriver&) {
        TPrize prize(TVec2(320, 0));
        prize.mComing = true;
        // The stand moves 300 pixels per second: half a second takes it halfway down.
        prize.Update(0.5f);
        EXPECT_FLOAT_EQ(150.0f, prize.GetPosition().y);
        // This point is inside the handle's rectangle; it is refused only because the stand is
        // still moving.
        EXPECT_FALSE(prize.HitTest(TPoint(300, 250)));
        // 150 + 300 * 0.6 would be 330; the stand stops at 300.
        prize.Update(0.6f);
        EXPECT_FLOAT_EQ(300.0f, prize.GetPosition().y);
        EXPECT_TRUE(prize.mReady);
        // The rectangle is fixed and half-open.
        for (TPoint const outside : {TPoint(289, 250), TPoint(348, 250), TPoint(300, 223), TPoint(300, 278)})
            EXPECT_FALSE(prize.HitTest(outside)) << outside.x << "," << outside.y;
        // The misses above must not have taken the handle.
        EXPECT_TRUE(prize.GetHandleSprite()->mVisible);
        // The top left corner belongs to the rectangle, which spans x from 290 to 347 and y from
        // 224 to 277. A hit also hides the handle's picture.
        EXPECT_TRUE(prize.HitTest(TPoint(290, 224)));
        EXPECT_FALSE(prize.GetHandleSprite()->mVisible);
        prize.mReady = false;
        prize.mGoing = true;
        prize.Update(1.5f);
        EXPECT_FLOAT_EQ(0.0f, prize.GetPosition().y);
        // mReady is set at either end of the way, so by itself it does not tell whether the stand
        // is down or back up.
        EXPECT_TRUE(prize.mReady);
    });
}
