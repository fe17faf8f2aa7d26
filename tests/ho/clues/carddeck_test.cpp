// The clue system's decks: the fan for one to four cards, which card a click reaches and
// which it may choose, choosing by name (with the flip of a closed card and the "chosen"
// state), another room's card, and a card's completion with its "collected" state and fade.
#include "clues/carddeck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clues/card.h"
#include "clues/cluesystem.h"
#include "core/sprite/sprite.h"
#include "ho/support/cluetestsupport.h"

namespace {

using TLines = std::vector<std::string>;

std::vector<std::unique_ptr<cdb_Card>> OpenCards(int count, std::string const& prefix = "card") {
    std::vector<std::unique_ptr<cdb_Card>> cards;
    for (int i = 1; i <= count; ++i)
        cards.push_back(ClueCard(prefix + std::to_string(i), 0, true,
                                 ClueTextObjects(2, prefix + std::to_string(i) + "_")));
    return cards;
}

void Tick(TClueSystem& clues, float seconds, float step = 0.013f) {
    for (float t = 0.0f; t < seconds; t += step) clues.Update(step);
}

// Screen points covered by one card of the three-card fan only (corners kept clear).
TPoint const kOnlyCard0(50, 430);
TPoint const kOnlyCard1(30, 170);
TPoint const kOnlyCard2(175, 140);
TPoint const kAllThree(100, 300);

}  // namespace

TEST(CardDeckTest, FanLayoutByCardCount) {
    struct TPlace {
        float x, y;
        int layer;
        bool iconBottom;
    };
    std::vector<std::vector<TPlace>> const fans = {
        {{93, 279, 3, true}},
        {{83, 301, 3, true}, {107, 262, 2, false}},
        {{77, 313, 3, true}, {94, 283, 2, false}, {110, 252, 1, false}},
        {{77, 313, 3, true}, {94, 283, 2, false}, {110, 252, 1, false}, {0, 0, 0, true}},
    };
    TGameDriver game;
    RunWithCardPictures(game, [&](TGameDriver& g, TPostSink& sink) {
        for (auto const& fan : fans) {
            SCOPED_TRACE(fan.size());
            g.ClearLog();
            TClueSystem clues;
            clues.AddClueList(ClueDeck("hall", OpenCards(static_cast<int>(fan.size()))));
            // The author learns that a fourth card lies in the corner.
            bool const cornerLogged =
                g.Log().find("Clue cards of the room \"hall\": the card \"card4\" is its card number 4") !=
                std::string::npos;
            EXPECT_EQ(fan.size() == 4, cornerLogged) << g.Log();
            TCardDeck const& deck = *clues.GetDecks().front();
            ASSERT_EQ(fan.size(), deck.GetCardCount());
            for (size_t i = 0; i < fan.size(); ++i) {
                TCard const& card = *deck.GetCards()[i];
                EXPECT_FLOAT_EQ(fan[i].x, card.GetPos().x) << i;
                EXPECT_FLOAT_EQ(fan[i].y, card.GetPos().y) << i;
                EXPECT_EQ(fan[i].layer, card.GetLayer()) << i;
                EXPECT_EQ(fan[i].iconBottom, card.IsIconBottom()) << i;
                EXPECT_EQ(deck.GetSprite().get(), card.GetRoot()->mParent);
            }
            EXPECT_EQ(0, deck.GetActiveIndex());
        }
        EXPECT_TRUE(sink.Collect().empty());
    });
}

TEST(CardDeckTest, ClicksTryTheActiveCardFirstAndChooseTheCardHit) {
    TGameDriver game;
    RunWithCardPictures(game, [&](TGameDriver&, TPostSink& sink) {
        TClueSystem clues;
        clues.AddClueList(ClueDeck("hall", OpenCards(3)));
        // No active deck: nothing is clicked.
        EXPECT_FALSE(clues.OnMouseDown(kAllThree));
        clues.SetActiveRoom("hall");
        TCardDeck& deck = *clues.GetActiveDeck();
        auto layers = [&] {
            return std::vector<int>{deck.GetCards()[0]->GetLayer(), deck.GetCards()[1]->GetLayer(),
                                    deck.GetCards()[2]->GetLayer()};
        };

        // Where all three lie the active card takes the click: nothing changes.
        EXPECT_TRUE(clues.OnMouseDown(kAllThree));
        EXPECT_EQ(0, deck.GetActiveIndex());
        EXPECT_TRUE(sink.Collect().empty());
        EXPECT_FALSE(clues.OnMouseDown(TPoint(600, 600)));

        // Card 2 of three comes on top on layer 4, the others below it in order.
        EXPECT_TRUE(clues.OnMouseDown(kOnlyCard2));
        EXPECT_EQ(2, deck.GetActiveIndex());
        EXPECT_EQ((std::vector<int>{1, 2, 4}), layers());
        EXPECT_EQ((TLines{"Action/Gui/SetActiveClue(card3,dont_open,)"}), sink.Collect());
        EXPECT_EQ(str("card3"), clues.GetActiveClue());
        // The active card 2 now covers card 1 where both lie.
        EXPECT_TRUE(clues.OnMouseDown(TPoint(100, 170)));
        EXPECT_EQ(2, deck.GetActiveIndex());

        // Card 1, then card 0.
        EXPECT_TRUE(clues.OnMouseDown(kOnlyCard1));
        EXPECT_EQ(1, deck.GetActiveIndex());
        EXPECT_EQ((std::vector<int>{1, 4, 2}), layers());
        EXPECT_TRUE(clues.OnMouseDown(kOnlyCard0));
        EXPECT_EQ(0, deck.GetActiveIndex());
        EXPECT_EQ((std::vector<int>{4, 2, 1}), layers());
        EXPECT_EQ((TLines{"Action/Gui/SetActiveClue(card2,dont_open,)",
                          "Action/Gui/SetActiveClue(card1,dont_open,)"}),
                  sink.Collect());
    });
}

TEST(CardDeckTest, AClosedUnseenCardIsNotChosenByAClick) {
    TGameDriver game;
    RunWithCardPictures(game, [&](TGameDriver&, TPostSink& sink) {
        TClueSystem clues;
        std::vector<std::unique_ptr<cdb_Card>> cards;
        cards.push_back(ClueCard("card1", 0, true, ClueTextObjects(1)));
        cards.push_back(ClueCard("card2", 1, false, ClueTextObjects(1)));
        cards.push_back(ClueCard("card3", 0, true, ClueTextObjects(1)));
        clues.AddClueList(ClueDeck("hall", std::move(cards)));
        clues.SetActiveRoom("hall");
        TCardDeck& deck = *clues.GetActiveDeck();
        clues.SetUnseen("card2", true, true);
        EXPECT_FLOAT_EQ(1.0f, deck.GetCards()[1]->GetUnseenOverlay()->mDrawSpec.mAlpha);

        // Its back is hit, so the click is taken, but the card stays below.
        EXPECT_TRUE(clues.OnMouseDown(kOnlyCard1));
        EXPECT_EQ(0, deck.GetActiveIndex());
        EXPECT_TRUE(sink.Collect().empty());

        // Seen again (the veil fades out at 2 per second), the same click chooses it, closed.
        clues.SetUnseen("card2", false, false);
        Tick(clues, 0.3f);
        EXPECT_GT(deck.GetCards()[1]->GetUnseenAlpha(), 0.0f);
        Tick(clues, 0.3f);
        EXPECT_FLOAT_EQ(0.0f, deck.GetCards()[1]->GetUnseenOverlay()->mDrawSpec.mAlpha);
        EXPECT_TRUE(clues.OnMouseDown(kOnlyCard1));
        EXPECT_EQ(1, deck.GetActiveIndex());
        EXPECT_EQ((TLines{"Action/Gui/SetActiveClue(card2,dont_open,)"}), sink.Collect());
        // A closed active card is no active clue.
        EXPECT_EQ(str(), clues.GetActiveClue());
    });
}

TEST(CardDeckTest, ChoosingByNameFlipsAClosedCardOpenWithoutChosen) {
    TGameDriver game;
    RunWithCardPictures(game, [&](TGameDriver&, TPostSink& sink) {
        TClueSystem clues;
        std::vector<std::unique_ptr<cdb_Card>> cards;
        cards.push_back(ClueCard("card1", 0, true, ClueTextObjects(1)));
        cards.push_back(ClueCard("card2", 0, false, ClueTextObjects(1)));
        clues.AddClueList(ClueDeck("hall", std::move(cards)));
        clues.SetActiveRoom("hall");
        TCard& card = *clues.GetActiveDeck()->GetCards()[1];

        clues.SetActiveClue("card2", true);
        EXPECT_EQ((TLines{"Action/Gui/SetActiveClue(card2,dont_open,)"}), sink.Collect());
        EXPECT_EQ(1, clues.GetActiveDeck()->GetActiveIndex());
        EXPECT_EQ(4, card.GetLayer());
        EXPECT_EQ(str(), clues.GetActiveClue());  // still face down
        Tick(clues, 0.1f);
        EXPECT_EQ(666, card.GetRoot()->mLayer);  // raised above the fan while it turns
        // It turns over at edge-on, 0.35 s in, and lies down again after about 0.7 s.
        Tick(clues, 0.2f);
        EXPECT_FALSE(card.IsOpen());
        Tick(clues, 0.1f);
        EXPECT_TRUE(card.IsOpen());
        EXPECT_FALSE(card.GetBack()->mVisible);
        Tick(clues, 0.24f);
        EXPECT_TRUE(card.IsFlipping());
        Tick(clues, 0.1f);
        EXPECT_FALSE(card.IsFlipping());
        EXPECT_EQ(4, card.GetRoot()->mLayer);
        EXPECT_FLOAT_EQ(1.0f, card.GetRoot()->mDrawSpec.mMatrix[0].x);
        EXPECT_FLOAT_EQ(1.0f, card.GetRoot()->mDrawSpec.mMatrix[1].y);
        EXPECT_EQ(str("card2"), clues.GetActiveClue());

        // Asking again for the open active card posts nothing; an open card not active is
        // "chosen".
        clues.SetActiveClue("card2", true);
        EXPECT_TRUE(sink.Collect().empty());
        clues.SetActiveClue("card1", false);
        EXPECT_EQ((TLines{"Action/Chapter/SetGlobalState(card1,chosen,)",
                          "Action/Gui/SetActiveClue(card1,dont_open,)"}),
                  sink.Collect());
        // A name no card has changes nothing.
        clues.SetActiveClue("nothing", true);
        EXPECT_EQ(str("card1"), clues.GetActiveClue());
        EXPECT_TRUE(sink.Collect().empty());
    });
}

TEST(CardDeckTest, AnotherRoomsCardMakesItsDeckActive) {
    TGameDriver game;
    RunWithCardPictures(game, [&](TGameDriver&, TPostSink& sink) {
        TClueSystem clues;
        clues.AddClueList(ClueDeck("hall", OpenCards(1, "hall")));
        clues.AddClueList(ClueDeck("study", OpenCards(2, "study")));
        clues.SetActiveRoom("hall");
        EXPECT_EQ(str("hall1"), clues.GetActiveClue());
        clues.SetActiveClue("study2", false);
        ASSERT_NE(nullptr, clues.GetActiveDeck());
        EXPECT_EQ(str("study"), clues.GetActiveDeck()->mName);
        EXPECT_EQ(str("study2"), clues.GetActiveClue());
        sink.Collect();
        // Only the active deck is ticked: the hall's card does not finish its flip meanwhile.
        TCard& hallCard = *clues.GetDecks().front()->GetCards()[0];
        hallCard.Flip();
        Tick(clues, 1.0f);
        EXPECT_TRUE(hallCard.IsFlipping());
        clues.SetActiveRoom("cellar");
        EXPECT_EQ(nullptr, clues.GetActiveDeck());
        EXPECT_EQ(str(), clues.GetActiveClue());
        EXPECT_FALSE(clues.OnMouseDown(kAllThree));
        // The questions reach every deck whatever room is shown.
        EXPECT_TRUE(clues.IsCardOpen("study1"));
        EXPECT_EQ(0, clues.GetCardType("hall1"));
        EXPECT_EQ(-1, clues.GetCardType("nothing"));
        EXPECT_TRUE(clues.ClueInList("study1", "study1_1"));
        EXPECT_FALSE(clues.ClueInList("study1", "hall1_1"));
        EXPECT_FLOAT_EQ(0.0f, clues.GetClueCardPos("study1").x);
    });
}

TEST(CardDeckTest, ACompletedCardPostsCollectedOnceFadesAndHandsOver) {
    TGameDriver game;
    RunWithCardPictures(game, [&](TGameDriver&, TPostSink& sink) {
        TClueSystem clues;
        std::vector<std::unique_ptr<cdb_Card>> cards;
        cards.push_back(ClueCard("card1", 0, true, ClueTextObjects(2, "a")));
        cards.push_back(ClueCard("card2", 0, false, ClueTextObjects(1, "b")));
        cards.push_back(ClueCard("card3", 0, true, ClueTextObjects(1, "c")));
        clues.AddClueList(ClueDeck("hall", std::move(cards)));
        clues.SetActiveRoom("hall");
        TCard& card = *clues.GetActiveDeck()->GetCards()[0];

        clues.HideClueImage("card1", "a1");
        clues.HideClueImage("card1", "nothing");
        Tick(clues, 0.6f);
        EXPECT_FALSE(card.IsDone());
        EXPECT_TRUE(sink.Collect().empty());
        clues.HideClueImage("card1", "a2");
        // The last line is struck through in 0.5 s; then the card is complete.
        Tick(clues, 0.45f);
        EXPECT_FALSE(card.IsDone());
        Tick(clues, 0.1f);
        EXPECT_TRUE(card.IsDone());
        EXPECT_TRUE(card.GetDoneIcon()->mVisible);
        // The next open card that is not done (the closed card2 is passed over) comes on top.
        EXPECT_EQ((TLines{"Action/Chapter/SetGlobalState(card_state.card1,collected,)",
                          "Action/Gui/SetActiveClue(card3,dont_open,)"}),
                  sink.Collect());
        EXPECT_EQ(2, clues.GetActiveDeck()->GetActiveIndex());
        Tick(clues, 0.5f);
        EXPECT_GT(card.GetRoot()->mDrawSpec.mAlpha, 0.3f);
        EXPECT_LT(card.GetRoot()->mDrawSpec.mAlpha, 0.6f);
        Tick(clues, 0.6f);
        EXPECT_FLOAT_EQ(0.0f, card.GetRoot()->mDrawSpec.mAlpha);
        EXPECT_FALSE(card.IsFading());

        // Struck again, the finished card posts nothing more.
        clues.HideClueImage("card1", "a2");
        Tick(clues, 0.6f);
        EXPECT_TRUE(sink.Collect().empty());

        // The last card completed with none left open: it stays the active clue.
        clues.HideClueImage("card3", "c1");
        Tick(clues, 0.6f);
        EXPECT_EQ((TLines{"Action/Chapter/SetGlobalState(card_state.card3,collected,)"}), sink.Collect());
        EXPECT_EQ(str("card3"), clues.GetActiveClue());
    });
}
