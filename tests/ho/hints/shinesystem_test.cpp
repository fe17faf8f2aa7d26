// The shine system on a hand-built room: the 12-second tick, the choice among the room's
// points, zoom windows, and the "Shine1" text it posts.
#include "hints/shinesystem.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ho/hints/hintroomfixture.h"

namespace {

std::string ShineLine(char const* name, int x, int y) {
    return std::string("script[] Shine1('hall','ShineItem_") + name + "'," + std::to_string(x) + "," +
           std::to_string(y) + ");";
}

}  // namespace

TEST(ShineSystemTest, EveryTwelveSecondsAlternatingBetweenTwoPoints) {
    TGameDriver game;
    RunWithCardPictures(game, [](TGameDriver&, TPostSink& sink) {
        THintRoom f;
        // An unopened card offers its own point only; a disabled point is never played.
        TShineCards* card = f.AddShineLevel(
            {ShinePoint("obj1", true, TVec2(5, 5))},
            {ShinePoint("a", true, TVec2(10.7f, 20.2f)), ShinePoint("off", false, TVec2(0, 0))});
        card->AddOwnShine(ShinePoint("card1", false, TVec2(1, 1)));
        f.AddShineLevel({}, {ShinePoint("b", true, TVec2(30, 40))}, "cellar");
        f.shines.SetCurrentLevel("hall");
        f.shines.EnableShine("b", true);
        sink.Collect();
        // Exactly 12 s is not yet past the interval.
        f.shines.Update(12.0f);
        EXPECT_TRUE(sink.Collect().empty());
        f.shines.Update(0.5f);
        EXPECT_EQ((std::vector<std::string>{ShineLine("a", 10, 20)}), sink.Collect());
        // A second point: the two alternate whatever the timer seeds.
        f.shines.EnableShine("card1", true);
        std::vector<std::string> seen;
        for (int i = 0; i < 6; ++i) {
            TGameDriver::Advance(777);
            f.shines.Update(12.5f);
            for (std::string const& line : sink.Collect()) seen.push_back(line);
        }
        std::vector<std::string> const alternating = {ShineLine("card1", 1, 1), ShineLine("a", 10, 20),
                                                      ShineLine("card1", 1, 1), ShineLine("a", 10, 20),
                                                      ShineLine("card1", 1, 1), ShineLine("a", 10, 20)};
        EXPECT_EQ(alternating, seen);
        // Once the card is opened its listed objects replace its own point.
        f.shines.SetCurrentCard("card1", true);
        f.shines.EnableShine("a", false);
        f.shines.Update(12.5f);
        EXPECT_EQ((std::vector<std::string>{ShineLine("obj1", 5, 5)}), sink.Collect());
        // A found object's point goes; with none left the tick passes silently.
        EXPECT_FALSE(f.shines.RemoveShine("card1", "obj1"));
        f.shines.Update(12.5f);
        EXPECT_TRUE(sink.Collect().empty());
    });
}

TEST(ShineSystemTest, PlacesBeyondAnIntArePostedAtItsEnds) {
    TGameDriver game;
    RunWithCardPictures(game, [](TGameDriver&, TPostSink& sink) {
        float const inf = std::numeric_limits<float>::infinity();
        struct TCase {
            TVec2 place;
            int x, y;
        } const cases[] = {
            {TVec2(std::nanf(""), inf), 0, INT_MAX},
            {TVec2(-inf, 1e10f), INT_MIN, INT_MAX},
        };
        for (TCase const& c : cases) {
            SCOPED_TRACE(c.x);
            THintRoom f;
            f.AddShineLevel({}, {ShinePoint("far", true, c.place)});
            f.shines.SetCurrentLevel("hall");
            sink.Collect();
            f.shines.Update(12.5f);
            EXPECT_EQ((std::vector<std::string>{ShineLine("far", c.x, c.y)}), sink.Collect());
        }
    });
}

TEST(ShineSystemTest, RoomChangeRestartsTheIntervalAndOffStopsIt) {
    TGameDriver game;
    RunWithCardPictures(game, [](TGameDriver&, TPostSink& sink) {
        THintRoom f;
        f.AddShineLevel({}, {ShinePoint("a", true, TVec2(1, 2))});
        sink.Collect();
        f.shines.Update(11.0f);
        f.shines.SetCurrentLevel("hall");
        f.shines.Update(11.0f);
        EXPECT_TRUE(sink.Collect().empty());
        f.shines.Update(1.5f);
        EXPECT_EQ(1u, sink.Collect().size());
        // The HUD switches shines off with the hints.
        f.shines.SetActive(false);
        f.shines.Update(12.5f);
        EXPECT_TRUE(sink.Collect().empty());
    });
}

TEST(ShineSystemTest, ZoomPointsSparkleOnTheClosedWindowsZone) {
    TGameDriver game;
    RunWithCardPictures(game, [](TGameDriver&, TPostSink& sink) {
        THintRoom f;
        f.AddShineLevel({}, {ShinePoint("in_drawer", true, TVec2(10, 10), "drawer")});
        TVec2 const zonePos = f.zone->GetPos(true);
        sink.Collect();
        f.shines.UseShine();
        EXPECT_EQ((std::vector<std::string>{ShineLine("in_drawer", int(zonePos.x), int(zonePos.y))}),
                  sink.Collect());
        // Open, the window's own points are chosen but none plays.
        f.chapterNow.SetZoom("drawer", true);
        sink.Collect();
        f.shines.UseShine();
        EXPECT_TRUE(sink.Collect().empty());
    });
}
