// The telescopes' knobs and view-picture lookup, with the sample's knob pictures loaded: a
// press grabs a knob only on its own pixels, a drag turns it around its centre and stops it at
// its limits, turning back moves it at once, clicks come every 0.1 radian; the lookup prefers
// sights and leaves out right and bottom edges.
#include "puzzles/frame/coordprovider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/sprite/sprite.h"
#include "ho/support/gamedriver.h"
#include "ho/support/puzzledriver.h"
#include "puzzles/frame/binocular.h"

namespace {

TPoint Around(TVec2 const& centre, float angle, float radius) {
    return TPoint(static_cast<int>(std::lround(centre.x + radius * std::cos(angle))),
                  static_cast<int>(std::lround(centre.y + radius * std::sin(angle))));
}

class CoordProviderPlayTest : public ::testing::Test {
protected:
    void Run(std::function<void(TCoordProvider&, std::vector<std::string>&)> const& body) {
        game.RunGame([&](TGameDriver& g) {
            TPuzzleDriver puzzles(g);
            ASSERT_TRUE(puzzles.EnterChapter());
            TCoordProvider knobs(TVec2(100, 0));
            std::vector<std::string> sounds;
            knobs.SetSoundPlayer([&](str const& id) { sounds.push_back(id.c_str()); });
            body(knobs, sounds);
        });
    }
    TGameDriver game;
};

}  // namespace

TEST_F(CoordProviderPlayTest, StartsInTheMiddleAndTakesAStoredView) {
    Run([](TCoordProvider& knobs, std::vector<std::string>&) {
        TVec2 const rest = knobs.GetCoord();
        EXPECT_FLOAT_EQ(180.0f, rest.x);
        EXPECT_FLOAT_EQ(180.0f, rest.y);
        knobs.SetCoord(TVec2(180, 90));
        TVec2 const set = knobs.GetCoord();
        EXPECT_NEAR(180.0f, set.x, 1e-4f);
        EXPECT_NEAR(90.0f, set.y, 1e-4f);
        // The knobs sit by the size of their picture (48 x 48).
        EXPECT_EQ(TVec2(202, 300).x, knobs.GetLeftCentre().x);
        EXPECT_EQ(TVec2(340, 300).x, knobs.GetRightCentre().x);
        EXPECT_EQ(300.0f, knobs.GetRightCentre().y);
    });
}

TEST_F(CoordProviderPlayTest, APressGrabsAKnobOnlyOnItsOwnPixels) {
    Run([](TCoordProvider& knobs, std::vector<std::string>&) {
        // On the cover ring, outside the knob.
        EXPECT_FALSE(knobs.OnMouseDown(Around(knobs.GetRightCentre(), 0.0f, 28.0f)));
        EXPECT_FALSE(knobs.IsDraggingLeft() || knobs.IsDraggingRight());
        EXPECT_TRUE(knobs.OnMouseDown(Around(knobs.GetRightCentre(), 0.0f, 12.0f)));
        EXPECT_TRUE(knobs.IsDraggingRight());
        EXPECT_FALSE(knobs.IsDraggingLeft());
        EXPECT_TRUE(knobs.OnMouseDown(Around(knobs.GetLeftCentre(), 1.0f, 12.0f)));
        EXPECT_TRUE(knobs.IsDraggingLeft());
        EXPECT_FALSE(knobs.IsDraggingRight());
        EXPECT_FALSE(knobs.OnMouseUp(TPoint(0, 0)));
        EXPECT_FALSE(knobs.IsDraggingLeft() || knobs.IsDraggingRight());
    });
}

TEST_F(CoordProviderPlayTest, ADragTurnsTheKnobStopsAtItsLimitAndTurnsBackAtOnce) {
    Run([](TCoordProvider& knobs, std::vector<std::string>&) {
        TVec2 const c = knobs.GetRightCentre();
        // Grabbed at angle 0 with the knob at 3.14: the knob keeps that offset.
        ASSERT_TRUE(knobs.OnMouseDown(Around(c, 0.0f, 12.0f)));
        EXPECT_FALSE(knobs.OnMouseMove(Around(c, -0.5f, 150.0f)));
        EXPECT_NEAR(3.14f - 0.5f, knobs.GetRightAngle(), 0.01f);
        // Far past 270 degrees: it stays there.
        knobs.OnMouseMove(Around(c, 1.7f, 150.0f));
        EXPECT_FLOAT_EQ(TCoordProvider::kHighest, knobs.GetRightAngle());
        knobs.OnMouseMove(Around(c, 2.6f, 150.0f));
        EXPECT_FLOAT_EQ(TCoordProvider::kHighest, knobs.GetRightAngle());
        EXPECT_NEAR(270.0f, knobs.GetCoord().x, 1e-3f);
        // Turning back a little moves it at once.
        knobs.OnMouseMove(Around(c, 2.4f, 150.0f));
        EXPECT_NEAR(TCoordProvider::kHighest - 0.2f, knobs.GetRightAngle(), 0.01f);
        // The pointer on the centre gives no direction: the knob stays.
        float const before = knobs.GetRightAngle();
        knobs.OnMouseMove(TPoint(static_cast<int>(c.x), static_cast<int>(c.y)));
        EXPECT_EQ(before, knobs.GetRightAngle());
        EXPECT_TRUE(std::isfinite(knobs.GetCoord().x));
        // The other knob never moved; the lower limit holds the same way.
        EXPECT_FLOAT_EQ(3.14f, knobs.GetLeftAngle());
        knobs.OnMouseUp(TPoint(0, 0));
        TVec2 const l = knobs.GetLeftCentre();
        ASSERT_TRUE(knobs.OnMouseDown(Around(l, 0.0f, 12.0f)));
        knobs.OnMouseMove(Around(l, -1.8f, 150.0f));
        EXPECT_FLOAT_EQ(TCoordProvider::kLowest, knobs.GetLeftAngle());
        EXPECT_NEAR(90.0f, knobs.GetCoord().y, 1e-3f);
    });
}

TEST_F(CoordProviderPlayTest, ClicksOnceEachTimeAKnobHasTurnedMoreThanATenthOfARadian) {
    Run([](TCoordProvider& knobs, std::vector<std::string>& sounds) {
        knobs.OnSoundControl(0.013f);
        EXPECT_TRUE(sounds.empty());
        // 0.1 radian is not enough.
        knobs.SetCoord(TVec2((3.14f - 0.099f) * 180.0f / 3.14f, 180.0f));
        knobs.OnSoundControl(0.013f);
        EXPECT_TRUE(sounds.empty());
        knobs.SetCoord(TVec2((3.14f - 0.11f) * 180.0f / 3.14f, 180.0f));
        knobs.OnSoundControl(0.013f);
        knobs.OnSoundControl(0.013f);
        EXPECT_EQ(std::vector<std::string>{"telescopeV"}, sounds);
        // The new angles are the reference; the left knob counts as well.
        knobs.SetCoord(TVec2((3.14f - 0.11f) * 180.0f / 3.14f, (3.14f + 0.2f) * 180.0f / 3.14f));
        knobs.OnSoundControl(0.013f);
        EXPECT_EQ(2u, sounds.size());
    });
}

TEST(BinocularTest, SightsComeFirstAndRightAndBottomEdgesAreOutside) {
    boost::shared_ptr<TSprite> const sight = TSprite::Create(0);
    boost::shared_ptr<TSprite> const wrong = TSprite::Create(0);
    TBinocular lookup;
    lookup.AddWrong(TRect(0, 0, 170, 170), wrong);
    lookup.AddSight(TRect(97, 187, 103, 193), sight);
    lookup.AddWrong(TRect(0, 170, 170, 360), wrong);
    struct TCase {
        TVec2 at;
        boost::shared_ptr<TSprite> seen;
    };
    TCase const cases[] = {
        {{100, 190}, sight}, {{97, 187}, sight},    {{102.9f, 192.9f}, sight}, {{103, 190}, wrong},
        {{100, 193}, wrong}, {{169.9f, 10}, wrong}, {{170, 10}, nullptr},      {{10, 360}, nullptr},
        {{-1, 10}, nullptr}, {{-0.5f, 10}, wrong},  {{NAN, 10}, nullptr},
    };
    for (TCase const& c : cases) EXPECT_EQ(c.seen, lookup.GetPicture(c.at)) << c.at.x << ", " << c.at.y;
}
