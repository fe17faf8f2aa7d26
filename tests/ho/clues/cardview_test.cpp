// The card view and its entries: text rows, the queue and its refill, groups and their
// counts, silhouettes, part pictures, a card type nobody knows, and the pick-up text sent
// when a card is complete.
#include "clues/cardview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "clues/card.h"
#include "clues/cardblueelement.h"
#include "clues/carddeck.h"
#include "clues/cardgreenelement.h"
#include "clues/cardredelement.h"
#include "clues/cluesystem.h"
#include "core/script/luaapi.h"
#include "core/sprite/sprite.h"
#include "ho/support/cluetestsupport.h"

namespace {

using TLines = std::vector<std::string>;

// A clue system with one room, "hall", shown, holding the one card.
struct TOneCard {
    // The deck is added before its room is made active, because Card() and View() go through the
    // active deck. The room name must match the deck's name, or there is no active deck to reach.
    explicit TOneCard(std::unique_ptr<cdb_Card> card) {
        std::vector<std::unique_ptr<cdb_Card>> cards;
        cards.push_back(std::move(card));
        clues.AddClueList(ClueDeck("hall", std::move(cards)));
        clues.SetActiveRoom("hall");
    }
    TCard& Card() { return *clues.GetActiveDeck()->GetCards()[0]; }
    TCardView& View() { return *Card().GetCardView(); }
    // Time advances in steps of 0.013 s until the sum reaches the wanted time, so it runs over by
    // up to one step: Tick(0.55f) makes 43 steps, 0.559 s. Tests that wait for a 0.5 s stroke or
    // fade leave room for this.
    void Tick(float seconds) {
        for (float t = 0.0f; t < seconds; t += 0.013f) clues.Update(0.013f);
    }
    // The entries in slots, as "name@x,y", in slot order (the left column top to bottom, then
    // the right one).
    std::vector<std::string> Slots() {
        std::vector<std::pair<std::pair<int, int>, std::string>> placed;
        for (auto const& component : View().GetVisibleList()) {
            // The third matrix row holds the sprite's translation, which is its place relative to
            // the card view.
            TVec3 const& at = component->mSprite->mDrawSpec.mMatrix[2];
            int const x = static_cast<int>(at.x);
            int const y = static_cast<int>(at.y);
            placed.push_back(
                {{x, y},
                 std::string(component->mName.c_str()) + "@" + std::to_string(x) + "," + std::to_string(y)});
        }
        // Pairs sort by x first and then by y, so x = -34 comes before x = 34 and each column runs
        // downwards. The order inside the visible list therefore has no effect on the result.
        std::sort(placed.begin(), placed.end());
        std::vector<std::string> slots;
        for (auto const& entry : placed) slots.push_back(entry.second);
        return slots;
    }
    // The queue is left unsorted, unlike Slots(), because its order decides which entry gets the
    // next free slot.
    std::vector<std::string> Queue() {
        std::vector<std::string> names;
        for (auto const& component : View().GetQueue()) names.push_back(component->mName.c_str());
        return names;
    }
    // Finds queued entries as well as those in slots. A grouped line goes by its group name, such
    // as "Coins". The cast to a reference throws std::bad_cast if the entry is not a text line.
    TCardBlueElement& Line(std::string const& name) {
        return dynamic_cast<TCardBlueElement&>(*View().GetFromList(name.c_str()));
    }

    TClueSystem clues;
};

// Rows count from 0 and lie 20 apart, starting at 10: row 3 gives y = 70, so Row("obj4", 3) is
// "obj4@0,70".
std::string Row(std::string const& name, int row) {
    return name + "@0," + std::to_string(10 + 20 * row);
}

}  // namespace

// Twelve single objects meet ten rows, so two have to wait in the queue. The test follows both
// into slots that finished lines give up, then finishes one more line with the queue empty.
TEST(CardViewTest, TextRowsQueueAndRefillFromTheLastQueued) {
    TGameDriver game;
    RunWithCardPictures(game, [&](TGameDriver&, TPostSink&) {
        TOneCard hall(ClueCard("card1", 0, true, ClueTextObjects(12)));
        std::vector<std::string> rows;
        for (int i = 0; i < 10; ++i) rows.push_back(Row("obj" + std::to_string(i + 1), i));
        EXPECT_EQ(rows, hall.Slots());
        EXPECT_EQ((std::vector<std::string>{"obj11", "obj12"}), hall.Queue());
        EXPECT_EQ(hall.View().GetSprite().get(), hall.Line("obj1").GetSprite()->mParent);
        // A waiting entry has its sprite already, but it hangs under no parent and is fully
        // transparent, so it cannot be drawn before it gets a slot.
        EXPECT_EQ(nullptr, hall.Line("obj11").GetSprite()->mParent);
        EXPECT_FLOAT_EQ(0.0f, hall.Line("obj11").GetSprite()->mDrawSpec.mAlpha);
        // A queued entry is not on the card's face yet: clicking its object is a miss.
        EXPECT_TRUE(hall.clues.ClueInList("card1", "obj10"));
        EXPECT_FALSE(hall.clues.ClueInList("card1", "obj11"));

        // Row 3's object is struck through; when its stroke is drawn the twelfth fades in there.
        hall.clues.HideClueImage("card1", "obj4");
        hall.Tick(0.55f);
        // obj4 sat in row 3 and its slot goes to the back of the queue: obj12 comes in before
        // obj11.
        rows[3] = Row("obj12", 3);
        EXPECT_EQ(rows, hall.Slots());
        EXPECT_FLOAT_EQ(1.0f, hall.Line("obj4").GetStrikeProgress());
        // The stroke needs 0.5 s of the 0.559 s ticked, so the new line has had only a few steps
        // to fade in.
        EXPECT_LT(hall.Line("obj12").GetAlpha(), 0.2f);
        hall.Tick(0.55f);
        EXPECT_FLOAT_EQ(1.0f, hall.Line("obj12").GetSprite()->mDrawSpec.mAlpha);
        EXPECT_TRUE(hall.clues.ClueInList("card1", "obj12"));

        // The eleventh takes the slot of the next one finished; after that lines stay struck.
        hall.clues.HideClueImage("card1", "obj6");
        hall.Tick(0.55f);
        rows[5] = Row("obj11", 5);
        EXPECT_EQ(rows, hall.Slots());
        hall.clues.HideClueImage("card1", "obj1");
        hall.Tick(0.55f);
        // With nothing queued, obj1 keeps row 0 and stays there struck through instead of leaving
        // a gap.
        EXPECT_EQ(rows, hall.Slots());
        EXPECT_TRUE(hall.Queue().empty());
        EXPECT_TRUE(hall.Line("obj1").IsShownGrey());
        // A found object stays listed on the face.
        EXPECT_TRUE(hall.clues.ClueInList("card1", "obj1"));
    });
}

TEST(CardViewTest, AQueuedObjectStruckOffShowsStruckWhenItGetsASlot) {
    TGameDriver game;
    RunWithCardPictures(game, [&](TGameDriver&, TPostSink&) {
        TOneCard hall(ClueCard("card1", 0, true, ClueTextObjects(11)));
        hall.clues.HideClueImage("card1", "obj11");
        // The find counts at once, although the entry has no slot yet.
        EXPECT_TRUE(hall.Line("obj11").IsDone());
        hall.Tick(0.55f);
        // Being done neither removes an entry from the queue nor brings it forward; it still waits
        // for a slot.
        EXPECT_EQ((std::vector<std::string>{"obj11"}), hall.Queue());
        hall.clues.HideClueImage("card1", "obj3");
        hall.Tick(0.55f);
        EXPECT_EQ(Row("obj11", 2), hall.Slots()[2]);
        // The slot came free only about 0.5 s into the last 0.559 s, so a stroke begun there could
        // not be complete yet. The entry must arrive with its stroke already full.
        EXPECT_FLOAT_EQ(1.0f, hall.Line("obj11").GetStrikeProgress());
        EXPECT_TRUE(hall.Line("obj11").IsShownGrey());
    });
}

TEST(CardViewTest, PlacementOfFewLinesAndGroups) {
    struct TCase {
        char const* what;
        // As used in this file, the fields are: object name, text group, list text, colour,
        // silhouette picture, part group and part picture. Unused ones stay empty.
        std::vector<TClueObject> objects;
        std::vector<std::string> slots;
    };
    // Placement counts lines, not objects: three "Coins" objects make one line, which goes to the
    // middle row at 10 + 20 * 4 = 90. In the last case a and c share the first row, so b comes
    // second at y = 30.
    std::vector<TCase> const cases = {
        {"one line sits in the middle row", {{"a", "", "A", "", "", "", ""}}, {"a@0,90"}},
        {"one group is one line in the middle row",
         {{"a", "Coins", "A", "", "", "", ""},
          {"b", "Coins", "B", "", "", "", ""},
          {"c", "Coins", "C", "", "", "", ""}},
         {"Coins@0,90"}},
        {"two lines take the first two rows",
         {{"a", "", "A", "", "", "", ""}, {"b", "", "B", "", "", "", ""}},
         {"a@0,10", "b@0,30"}},
        {"a group keeps the row of its first object",
         {{"a", "Coins", "A", "", "", "", ""},
          {"b", "", "B", "", "", "", ""},
          {"c", "Coins", "C", "", "", "", ""}},
         {"Coins@0,10", "b@0,30"}},
    };
    TGameDriver game;
    RunWithCardPictures(game, [&](TGameDriver&, TPostSink&) {
        for (TCase const& c : cases) {
            SCOPED_TRACE(c.what);
            TOneCard hall(ClueCard("card1", 0, true, c.objects));
            EXPECT_EQ(c.slots, hall.Slots());
        }
    });
}

TEST(CardViewTest, GroupTextCountsDownThenGreysUnderAFullStrike) {
    TGameDriver game;
    RunWithCardPictures(game, [&](TGameDriver&, TPostSink&) {
        // The three coins share one line. The object "x" has no list text and is never found,
        // which keeps the card from completing during the test.
        TOneCard hall(ClueCard("card1", 0, true,
                               {{"c1", "Coins", "Copper coin", "", "", "", ""},
                                {"c2", "Coins", "Silver coin", "", "", "", ""},
                                {"c3", "Coins", "Gold coin", "", "", "", ""},
                                {"x", "", "", "", "", "", ""}}));
        TCardBlueElement& coins = hall.Line("Coins");
        EXPECT_EQ(str("<i>Coins x 3</i>"), coins.GetShownText());
        EXPECT_TRUE(coins.GetTextSprite()->mTexture);
        // An object without a list text.
        EXPECT_EQ(str("<i>error</i>"), hall.Line("x").GetShownText());

        hall.clues.HideClueImage("card1", "c2");
        EXPECT_EQ(str("<i>Coins x 2</i>"), coins.GetShownText());
        hall.clues.HideClueImage("card1", "c1");
        // With c2 and c1 found only c3 is left, so the count gives way to that object's own list
        // text.
        EXPECT_EQ(str("<i>Gold coin</i>"), coins.GetShownText());
        // The wait is longer than a whole stroke, to show that finding some of a group's objects
        // does not start one.
        hall.Tick(0.6f);
        EXPECT_FALSE(coins.IsStriking());
        // The stroke is revealed by widening its source rectangle; a right edge of 0 shows none of
        // it.
        EXPECT_EQ(0u, coins.GetStrikeSprite()->mDrawSpec.mSourceRect.right);
        hall.clues.HideClueImage("card1", "c3");
        EXPECT_EQ(str("<i>Gold coin</i>"), coins.GetShownText());
        // The last find only starts the stroke. The line turns grey when the stroke is complete.
        EXPECT_FALSE(coins.IsShownGrey());
        hall.Tick(0.25f);
        // Tick(0.25f) runs 20 steps, 0.26 s. Drawn evenly over 0.5 s, the 128 wide picture shows
        // about 0.52 * 128 = 66, well inside the limits.
        uint32_t const half = coins.GetStrikeSprite()->mDrawSpec.mSourceRect.right;
        EXPECT_GT(half, 40u);
        EXPECT_LT(half, 90u);
        hall.Tick(0.3f);
        EXPECT_TRUE(coins.IsShownGrey());
        EXPECT_EQ(128u, coins.GetStrikeSprite()->mDrawSpec.mSourceRect.right);
        EXPECT_EQ(36u, coins.GetStrikeSprite()->mDrawSpec.mSourceRect.bottom);
        EXPECT_FALSE(hall.Card().IsDone());  // "x" is still to find
    });
}

// Restoring a card holds the text updates: each line renders once, when the hold ends, and
// shows what the same finds would have shown one by one. A find that leaves a line's text and
// colour as they are renders nothing; the platform's texture rebuild always renders.
TEST(CardViewTest, HeldTextUpdatesRenderEachLineOnceWithTheSamePicture) {
    TGameDriver game;
    RunWithCardPictures(game, [&](TGameDriver&, TPostSink&) {
        // Builds a fresh card for each use, since finds change it and the held and the unheld view
        // must start alike.
        auto makeCard = [] {
            return ClueCard("card1", 0, true,
                            {{"c1", "Coins", "Copper coin", "", "", "", ""},
                             {"c2", "Coins", "Silver coin", "", "", "", ""},
                             {"c3", "Coins", "Gold coin", "", "", "", ""},
                             {"x", "", "Key", "", "", "", ""},
                             {"y", "", "Book", "", "", "", ""}});
        };
        std::vector<std::string> const lines = {"Coins", "x", "y"};
        // The cases cover a group found in part, a group found whole, a single line, finds that
        // alternate between lines, and the same object found twice.
        std::vector<std::vector<std::string>> const restores = {
            {"c2", "c1"}, {"c1", "c2", "c3"}, {"x"}, {"c3", "x", "c1", "y"}, {"x", "x"}};
        for (auto const& restore : restores) {
            std::string label;
            for (auto const& name : restore) label += name + " ";
            TOneCard held(makeCard());
            TOneCard oneByOne(makeCard());
            std::vector<TTexture*> before;
            // The texture's address stands for the rendered picture: while it stays the same, the
            // line has not been rendered again.
            for (auto const& line : lines) before.push_back(held.Line(line).GetTextSprite()->mTexture.get());
            held.View().HoldTextUpdates(true);
            for (auto const& name : restore) {
                // The second argument makes the find silent, the way a save restores it.
                held.View().FoundClue(name.c_str(), true);
                oneByOne.View().FoundClue(name.c_str(), true);
            }
            for (size_t i = 0; i < lines.size(); ++i)
                EXPECT_EQ(before[i], held.Line(lines[i]).GetTextSprite()->mTexture.get())
                    << label << lines[i] << " rendered while held";
            held.View().HoldTextUpdates(false);
            for (auto const& line : lines) {
                TCardBlueElement& a = held.Line(line);
                // The unheld view is the reference: after the hold ends, the held one must agree
                // with it in text, grey state and done state.
                TCardBlueElement& b = oneByOne.Line(line);
                EXPECT_EQ(b.GetShownText(), a.GetShownText()) << label << line;
                EXPECT_EQ(b.IsShownGrey(), a.IsShownGrey()) << label << line;
                EXPECT_EQ(b.IsDone(), a.IsDone()) << label << line;
                EXPECT_TRUE(a.GetTextSprite()->mTexture) << label << line;
            }
        }

        // One-object lines keep their text and colour when found: no render. A rebuild renders.
        TOneCard card(makeCard());
        TCardBlueElement& key = card.Line("x");
        TTexture* const shown = key.GetTextSprite()->mTexture.get();
        card.View().FoundClue("x", true);
        EXPECT_TRUE(key.IsDone());
        EXPECT_EQ(shown, key.GetTextSprite()->mTexture.get());
        EXPECT_EQ(str("<i>Key</i>"), key.GetShownText());
        key.RefreshTextures();
        EXPECT_NE(shown, key.GetTextSprite()->mTexture.get());
        EXPECT_TRUE(key.GetTextSprite()->mTexture);
    });
}

TEST(CardViewTest, SilhouettesTakeTwoColumnsAndFadeOut) {
    TGameDriver game;
    RunWithCardPictures(game, [&](TGameDriver&, TPostSink& sink) {
        std::vector<TClueObject> objects;
        for (int i = 1; i <= 7; ++i)
            objects.push_back({"s" + std::to_string(i), "", "", "", "sil_book", "", ""});
        TOneCard study(ClueCard("card2", 1, true, objects));
        // Six slots in two columns, at x = -34 and 34, with rows 68 apart from y = 32. The left
        // column fills first and the seventh object waits.
        EXPECT_EQ((std::vector<std::string>{"s1@-34,32", "s2@-34,100", "s3@-34,168", "s4@34,32", "s5@34,100",
                                            "s6@34,168"}),
                  study.Slots());
        EXPECT_EQ((std::vector<std::string>{"s7"}), study.Queue());
        auto& s2 = dynamic_cast<TCardGreenElement&>(*study.View().GetFromList("s2"));
        EXPECT_TRUE(s2.GetPictureSprite()->mTexture);

        // A silhouette answers false even when it matched: the view offers the object on.
        EXPECT_FALSE(study.View().FoundClue("s2", false));
        EXPECT_TRUE(s2.IsDone());
        study.Tick(0.25f);
        // 20 steps make 0.26 s, so a fade of 2 per second leaves 1 - 0.52 = 0.48, within the
        // tolerance.
        EXPECT_NEAR(0.5f, s2.GetPictureSprite()->mDrawSpec.mAlpha, 0.05f);
        study.Tick(0.3f);
        // s7 takes over the place of s2, the middle of the left column, which sorts as index 1.
        EXPECT_EQ("s7@-34,100", study.Slots()[1]);
        // s2 is struck a second time here, which does no harm. The card completes only once all
        // seven are done, including s7, which came from the queue.
        for (int i = 1; i <= 7; ++i) study.clues.HideClueImage("card2", ("s" + std::to_string(i)).c_str());
        study.Tick(0.6f);
        EXPECT_TRUE(study.Card().IsDone());
        EXPECT_EQ((TLines{"Action/Chapter/SetGlobalState(card_state.card2,collected,)"}), sink.Collect());
    });
}

TEST(CardViewTest, PartPicturesShowOneGroupAndMoveOnWhenItIsDone) {
    TGameDriver game;
    RunWithCardPictures(game, [&](TGameDriver&, TPostSink&) {
        // The sixth field groups the parts and the seventh names the picture, so these four
        // objects make two entries: B with three parts and A with one.
        TOneCard attic(ClueCard("card3", 2, true,
                                {{"b1", "", "", "", "", "B", "sil_book"},
                                 {"a1", "", "", "", "", "A", "sil_globe"},
                                 {"b2", "", "", "", "", "B", "sil_quill"},
                                 {"b3", "", "", "", "", "B", "sil_book"}}));
        // The group named first is shown; the other waits.
        EXPECT_EQ((std::vector<std::string>{"B@0,97"}), attic.Slots());
        EXPECT_EQ((std::vector<std::string>{"A"}), attic.Queue());
        auto& groupB = dynamic_cast<TCardRedElement&>(*attic.View().GetFromList("B"));
        ASSERT_EQ(3u, groupB.GetParts().size());
        EXPECT_TRUE(groupB.GetParts().front()->mSprite->mTexture);
        // A part picture answers true for a match, unlike a silhouette.
        EXPECT_TRUE(attic.View().FoundClue("b1", false));
        EXPECT_TRUE(attic.View().FoundClue("b2", false));
        EXPECT_FALSE(groupB.IsDone());
        EXPECT_TRUE(attic.View().FoundClue("b3", false));
        // Done while its last part is still fading; the view moves on at the next tick.
        EXPECT_TRUE(groupB.IsDone());
        attic.Tick(0.02f);
        EXPECT_EQ((std::vector<std::string>{"A@0,97"}), attic.Slots());
        attic.Tick(0.6f);
        // The last part goes on fading to nothing after its group has given up the slot to A.
        EXPECT_FLOAT_EQ(0.0f, groupB.GetParts().back()->mSprite->mDrawSpec.mAlpha);
        EXPECT_FALSE(attic.Card().IsDone());
        attic.clues.HideClueImage("card3", "a1");
        // A short tick is enough, because a group of parts counts as done when its last part is
        // found, not when that part has faded.
        attic.Tick(0.1f);
        EXPECT_TRUE(attic.Card().IsDone());
    });
}

TEST(CardViewTest, AnUnknownCardTypeListsNothingAndIsLogged) {
    TGameDriver game;
    RunWithCardPictures(game, [&](TGameDriver& g, TPostSink& sink) {
        TOneCard odd(ClueCard("card9", 5, true, ClueTextObjects(2)));
        // A type without a known kind of entry gives an empty list, so the finds below have
        // nothing to match.
        EXPECT_TRUE(odd.View().GetElements().empty());
        EXPECT_FALSE(odd.clues.ClueInList("card9", "obj1"));
        odd.clues.HideClueImage("card9", "obj1");
        odd.clues.HideClueImage("card9", "obj2");
        odd.Tick(1.0f);
        // An empty list must not count as a finished one, or this card would report itself
        // collected at the first tick.
        EXPECT_FALSE(odd.Card().IsDone());
        EXPECT_TRUE(sink.Collect().empty());
        EXPECT_NE(std::string::npos, g.Log().find("Clue card \"card9\": list type 5"));
        // Its pictures are the text card's.
        EXPECT_TRUE(odd.Card().GetFront()->mTexture);
    });
}

TEST(CardViewTest, TheCompleteCardSendsThePickUpTextOnce) {
    TGameDriver game;
    RunWithCardPictures(game, [&](TGameDriver&, TPostSink& sink) {
        // Only objects with the colour "green" go into the pick-up text, here key and lamp. The
        // group plays no part in it: lamp is sent while torch, from the same group, is not.
        std::vector<TClueObject> objects = {{"candle", "", "Candle", "", "", "", ""},
                                            {"key", "", "Key", "green", "", "", ""},
                                            {"lamp", "Lights", "Lamp", "green", "", "", ""},
                                            {"torch", "Lights", "Torch", "gray", "", "", ""}};
        TOneCard hall(ClueCard("card1", 0, true, objects));
        for (char const* name : {"candle", "key", "lamp", "torch"}) hall.clues.HideClueImage("card1", name);
        hall.Tick(0.6f);
        // The count leaves out the closing empty string: two names give 2, though the table holds
        // three entries.
        EXPECT_EQ((TLines{"Action/Chapter/SetGlobalState(card_state.card1,collected,)",
                          "script[] local grtable={\"key\",\"lamp\",\"\"}; PickUpWindowScript(2,grtable);"}),
                  sink.Collect());
        // Struck again: the card is complete again, but each entry answers once.
        hall.clues.HideClueImage("card1", "key");
        hall.Tick(0.6f);
        EXPECT_TRUE(sink.Collect().empty());

        // Completed silently (as the save restores it): no pick-up text.
        TOneCard saved(ClueCard("card2", 0, true, objects));
        // Three finds are made aloud and only the last is silent, which is enough to suppress the
        // pick-up text for the whole card. The collected state is still posted.
        for (char const* name : {"candle", "key", "lamp"}) saved.View().FoundClue(name, false);
        saved.View().FoundClue("torch", true);
        saved.Tick(0.6f);
        EXPECT_TRUE(saved.View().IsSilent());
        EXPECT_EQ((TLines{"Action/Chapter/SetGlobalState(card_state.card2,collected,)"}), sink.Collect());
    });
}

TEST(CardViewTest, ANameWithQuotesStaysOneLuaString) {
    TGameDriver game;
    RunWithCardPictures(game, [&](TGameDriver&, TPostSink& sink) {
        // The name holds quotes, a bracket, a comment mark and a final backslash. Unescaped, it
        // would end the Lua string early and the rest would be read as code.
        std::string const name = "jar \"x\"); os.exit(1) --\\";
        TOneCard hall(ClueCard("card1", 0, true, {{name, "", "Jar", "green", "", "", ""}}));
        hall.clues.HideClueImage("card1", name.c_str());
        hall.Tick(0.6f);
        std::vector<std::string> lines = sink.Collect();
        ASSERT_EQ(2u, lines.size());
        // Cuts off the prefix that marks the post as a script, leaving plain Lua to run.
        std::string const text = lines[1].substr(std::string("script[] ").size());

        lua_State* L = luaL_newstate();
        luaL_openlibs(L);
        std::string const chunk =
            "function PickUpWindowScript(n, t) count = n; first = t[1]; size = #t; last = t[#t] end\n" + text;
        // luaL_dostring gives 0 only if the chunk both compiles and runs, so a badly quoted name
        // already fails here.
        ASSERT_EQ(0, luaL_dostring(L, chunk.c_str())) << text;
        lua_getglobal(L, "count");
        EXPECT_EQ(1, lua_tointeger(L, -1));
        lua_getglobal(L, "first");
        EXPECT_EQ(name, lua_tostring(L, -1));
        lua_getglobal(L, "size");
        // The table holds the name and the closing empty string. A name split in two would change
        // this size.
        EXPECT_EQ(2, lua_tointeger(L, -1));
        lua_getglobal(L, "last");
        EXPECT_EQ(std::string(), lua_tostring(L, -1));
        lua_close(L);
    });
}
