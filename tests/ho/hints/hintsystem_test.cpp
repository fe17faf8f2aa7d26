// The hint system on a hand-built room: which target a hint request picks (current card, every
// card, the room's own targets, the open zoom window) and the Lua text it posts for it.
#include "hints/hintsystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "ho/hints/hintroomfixture.h"
#include "puzzles/frame/puzzle_gui.h"
#include "puzzles/frame/puzzlehelp.h"

namespace {

// The names a few requests hint, in order ("-" for none).
std::vector<std::string> Picks(THintRoom& f, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        THintItem* hint = f.hints.GetDB()->GetHint();
        names.push_back(hint ? hint->mName.c_str() : "-");
    }
    return names;
}

}  // namespace

TEST(HintSystemTest, RandomPickInsideACardNeverRepeatsWhenItCanAndEnds) {
    TGameDriver game;
    RunWithCardPictures(game, [](TGameDriver&, TPostSink&) {
        struct TCase {
            char const* what;
            std::vector<std::pair<char const*, bool>> items;  // name, enabled
            std::vector<std::string> allowed;
        };
        // "ghost" is not on the card; "obj3" is disabled.
        std::vector<TCase> const cases = {
            {"two eligible",
             {{"obj1", true}, {"ghost", true}, {"obj2", true}, {"obj3", false}},
             {"obj1", "obj2"}},
            {"one eligible", {{"ghost", true}, {"obj2", true}, {"obj3", false}}, {"obj2"}},
            {"two sharing a name", {{"obj1", true}, {"obj1", true}}, {"obj1"}},
        };
        for (TCase const& c : cases) {
            SCOPED_TRACE(c.what);
            THintRoom f;
            std::vector<THintItem*> items;
            for (auto const& [name, enabled] : c.items)
                items.push_back(HintPoint(name, enabled, TVec2(1, 1)));
            THintCards* card = f.AddLevel(items, {});
            f.hints.SetCurrentCard("card1", true);
            std::vector<std::string> const picks = Picks(f, 40);
            std::map<std::string, int> seen;
            for (size_t i = 0; i < picks.size(); ++i) {
                ++seen[picks[i]];
                if (c.allowed.size() >= 2 && i > 0) {
                    EXPECT_NE(picks[i - 1], picks[i]) << i;
                }
            }
            EXPECT_EQ(c.allowed.size(), seen.size());
            for (std::string const& name : c.allowed) EXPECT_GT(seen[name], 0) << name;
            // Duplicates: the first of them, every time.
            if (std::string(c.what) == "two sharing a name") {
                EXPECT_EQ(card->mItems.front().get(), f.hints.GetDB()->GetHint());
            }
        }
    });
}

TEST(HintSystemTest, CardOrderOwnTargetAndRoomTargets) {
    TGameDriver game;
    RunWithCardPictures(game, [](TGameDriver&, TPostSink&) {
        THintRoom f;
        THintCards* card =
            f.AddLevel({HintPoint("obj1", true, TVec2(1, 1))},
                       {HintPoint("hall_off", false, TVec2(2, 2)), HintPoint("hall_a", true, TVec2(3, 3)),
                        HintPoint("hall_b", true, TVec2(4, 4))});
        card->AddOwnHint(HintPoint("card1", true, TVec2(5, 5)));
        // Not yet opened: the card's own target, current or not.
        EXPECT_EQ((std::vector<std::string>{"card1", "card1"}), Picks(f, 2));
        f.hints.SetCurrentCard("card1", false);
        EXPECT_EQ((std::vector<std::string>{"card1"}), Picks(f, 1));
        // Opened: its listed objects.
        f.hints.SetCurrentCard("card1", true);
        EXPECT_EQ((std::vector<std::string>{"obj1", "obj1"}), Picks(f, 2));
        // Nothing left on the card: the first enabled room target, every time, until it goes.
        f.hints.EnableHint("obj1", false);
        EXPECT_EQ((std::vector<std::string>{"hall_a", "hall_a", "hall_a"}), Picks(f, 3));
        f.hints.EnableHint("hall_a", false);
        EXPECT_EQ((std::vector<std::string>{"hall_b"}), Picks(f, 1));
        EXPECT_FALSE(f.hints.RemoveHint("card1", "obj1"));  // always false, found or not
        EXPECT_TRUE(card->mItems.empty());
        f.hints.EnableHint("hall_b", false);
        EXPECT_EQ((std::vector<std::string>{"-"}), Picks(f, 1));
        // Unknown names change nothing; an unknown room keeps the current one.
        f.hints.EnableHint("nothing", true);
        f.hints.SetCurrentLevel("cellar");
        EXPECT_EQ(str("hall"), f.hints.GetDB()->mCurrentLevel->mName);
    });
}

TEST(HintSystemTest, UseHintPostsTextsInOrder) {
    TGameDriver game;
    RunWithCardPictures(game, [](TGameDriver&, TPostSink& sink) {
        struct TCase {
            char const* what;
            char const* text;
            char const* script;
            char const* pic;
            std::vector<std::string> posted;
        };
        std::vector<TCase> const cases = {
            {"point", "", "", "", {"script[]  Hint1('HintItem_obj1',94,45,12,34);"}},
            {"text then call",
             "hint_label",
             "",
             "",
             {"script[]  Overlay_Message(\"hint_label\",6000,false);",
              "script[]  Hint1('HintItem_obj1',94,45,12,34);"}},
            {"picture name",
             "",
             "",
             "lamp_pic",
             {"script[]  Hint2('HintItem_obj1',94,45,12,34,'lamp_pic');"}},
            {"script alone",
             "hint_label",
             "SetGlobalState('a','b');",
             "",
             {"script[] SetGlobalState('a','b');"}},
        };
        for (TCase const& c : cases) {
            SCOPED_TRACE(c.what);
            THintRoom f;
            THintItem* item = HintPoint("obj1", true, TVec2(12.9f, 34.2f));
            item->mText = c.text;
            item->mScript = c.script;
            item->mPicName = c.pic;
            f.AddLevel({item}, {});
            f.hints.SetCurrentCard("card1", true);
            sink.Collect();
            EXPECT_TRUE(f.hints.UseHint());
            EXPECT_EQ(c.posted, sink.Collect());
        }
        // A name that is no plain word stays inside its Lua string.
        THintRoom f;
        f.AddLevel({}, {HintPoint("it's", true, TVec2(1, 2))});
        sink.Collect();
        EXPECT_TRUE(f.hints.UseHint());
        EXPECT_EQ((std::vector<std::string>{"script[]  Hint1('HintItem_it\\039s',94,45,1,2);"}),
                  sink.Collect());
    });
}

// A target's place may be anything a script made of its picture: it reaches Lua as an int all the
// same, NaN as 0 and what lies beyond an int at its ends.
TEST(HintSystemTest, PlacesBeyondAnIntArePostedAtItsEnds) {
    TGameDriver game;
    RunWithCardPictures(game, [](TGameDriver&, TPostSink& sink) {
        float const inf = std::numeric_limits<float>::infinity();
        struct TCase {
            TVec2 place;
            char const* posted;
        } const cases[] = {
            {TVec2(std::nanf(""), -std::nanf("")), "0,0"},
            {TVec2(inf, -inf), "2147483647,-2147483648"},
            {TVec2(1e10f, -3e9f), "2147483647,-2147483648"},
            {TVec2(-2.7f, 5.9f), "-2,5"},
        };
        for (TCase const& c : cases) {
            SCOPED_TRACE(c.posted);
            THintRoom f;
            f.AddLevel({}, {HintPoint("far", true, c.place)});
            sink.Collect();
            EXPECT_TRUE(f.hints.UseHint());
            EXPECT_EQ((std::vector<std::string>{std::string("script[]  Hint1('HintItem_far',94,45,") +
                                                c.posted + ");"}),
                      sink.Collect());
        }
    });
}

TEST(HintSystemTest, ZoomWindowsChooseAndPlaceTheTarget) {
    TGameDriver game;
    RunWithCardPictures(game, [](TGameDriver&, TPostSink& sink) {
        THintRoom f;
        f.AddLevel({HintPoint("obj1", true, TVec2(10, 20), "drawer"), HintPoint("obj2", true, TVec2(7, 7))},
                   {HintPoint("hall_elsewhere", true, TVec2(1, 1), "nowhere")});
        f.hints.SetCurrentCard("card1", true);
        f.hints.EnableHint("obj2", false);
        TVec2 const zonePos = f.zone->GetPos(true);
        std::string const closed = "script[]  Hint1('HintItem_obj1',94,45," + std::to_string(int(zonePos.x)) +
                                   "," + std::to_string(int(zonePos.y)) + ");";
        // Closed: the zoom's target is shown on the zone that opens it.
        sink.Collect();
        EXPECT_TRUE(f.hints.UseHint());
        EXPECT_EQ((std::vector<std::string>{closed}), sink.Collect());
        // Open: at the window's place plus the target's own.
        f.chapterNow.SetZoom("drawer", true);
        sink.Collect();
        EXPECT_TRUE(f.hints.UseHint());
        EXPECT_EQ((std::vector<std::string>{"script[]  Hint1('HintItem_obj1',94,45,310,220);"}),
                  sink.Collect());
        // Open with nothing of its own left: no target outside it counts.
        f.hints.EnableHint("obj1", false);
        f.hints.EnableHint("obj2", true);
        EXPECT_FALSE(f.hints.UseHint());
        EXPECT_EQ((std::vector<std::string>{std::string("script[] ") + THintSystem::kNothingHereScript}),
                  sink.Collect());
        // A zoom the chapter does not have: given at (0, 0).
        f.chapterNow.SetZoom("drawer", false);
        f.hints.EnableHint("obj2", false);
        sink.Collect();
        EXPECT_TRUE(f.hints.UseHint());
        EXPECT_EQ((std::vector<std::string>{"script[]  Hint1('HintItem_hall_elsewhere',94,45,0,0);"}),
                  sink.Collect());
    });
}

TEST(HintSystemTest, SwitchedOffOrNothingToHint) {
    TGameDriver game;
    RunWithCardPictures(game, [](TGameDriver&, TPostSink& sink) {
        THintRoom f;
        sink.Collect();
        // No tree for the room at all.
        EXPECT_FALSE(f.hints.UseHint());
        EXPECT_EQ((std::vector<std::string>{std::string("script[] ") + THintSystem::kNothingHereScript}),
                  sink.Collect());
        f.AddLevel({}, {HintPoint("hall_a", true, TVec2(1, 1))});
        f.hints.SetActive(false);
        EXPECT_FALSE(f.hints.UseHint());
        EXPECT_EQ((std::vector<std::string>{std::string("script[] ") + THintSystem::kNotActiveScript}),
                  sink.Collect());
    });
}

TEST(HintSystemTest, SwitchedOffAnOpenPuzzleShowsItsHelpAndEitherMayGoFirst) {
    TGameDriver game;
    RunWithCardPictures(game, [](TGameDriver&, TPostSink& sink) {
        {
            THintRoom f;
            f.AddLevel({}, {HintPoint("hall_a", true, TVec2(1, 1))});
            auto frame = std::make_unique<TPuzzle_Gui>(TPoint(-34, -29), true, 30.0f, "code_war.help", 0);
            EXPECT_EQ(frame->GetHelp(), f.hints.GetPuzzleListener());
            f.hints.SetActive(false);
            sink.Collect();
            EXPECT_FALSE(f.hints.UseHint());
            EXPECT_TRUE(sink.Collect().empty());
            EXPECT_EQ(str("Up"), frame->GetHelpState());
            EXPECT_TRUE(frame->IsOpenedByHintButton());
            frame.reset();
            EXPECT_EQ(nullptr, f.hints.GetPuzzleListener());
        }
        // The hint system goes first: the frame forgets it and goes quietly later.
        auto hints = std::make_unique<THintSystem>();
        auto frame = std::make_unique<TPuzzle_Gui>(TPoint(-34, -29), true, 30.0f, "code_war.help", 0);
        EXPECT_EQ(frame->GetHelp(), hints->GetPuzzleListener());
        hints.reset();
        EXPECT_EQ(nullptr, TPuzzleHintLink::Find());
        frame.reset();
    });
}
