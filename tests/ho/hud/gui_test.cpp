// The HUD before its parts arrive: what it keeps of the clue cards, the inventory and the
// message blocks, and the answers the game window and the scripts get from it.
#include "hud/gui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clues/cdb_carddeck.h"
#include "core/base/debug.h"
#include "hints/hintlevels.h"
#include "hints/shinelevels.h"

namespace {

cdb_CardDeck* HallDeck() {
    auto* deck = new cdb_CardDeck;
    deck->mName = "hall";
    auto card = std::make_unique<cdb_Card>();
    card->mName = "card1";
    card->mType = 1;
    for (char const* name : {"candle", "coin", "key"}) {
        auto element = std::make_unique<cdb_Element>();
        element->mName = name;
        element->mKind = str(name) == "key" ? "green" : "gray";
        card->mElements.push_back(std::move(element));
    }
    deck->mCards.push_back(std::move(card));
    return deck;
}

}  // namespace

TEST(GuiTest, ClueDecksWaitForTheClueSystem) {
    TGui gui;
    EXPECT_EQ(str("Gui_Window"), gui.GetName());
    EXPECT_EQ(1024, gui.GetWindowWidth());
    // Before set-up there is no clue system: the decks are kept and the questions answer
    // "", false and -1.
    gui.AddClueList(HallDeck());
    gui.SetActiveClue("card1", true);
    EXPECT_EQ(nullptr, gui.GetClueSystem());
    EXPECT_EQ(-1, gui.GetCardType("card1"));
    EXPECT_EQ(str(), gui.GetActiveClue());
    EXPECT_FALSE(gui.IsCardOpen("card1"));
    EXPECT_FALSE(gui.ClueInList("card1", "candle"));
    gui.HideClueImage("card1", "candle");
    gui.SetUnseen("card1", true);
    EXPECT_FLOAT_EQ(0.0f, gui.GetClueCardPos("card1").x);
    EXPECT_FLOAT_EQ(0.0f, gui.GetClueCardPos("card1").y);
}

TEST(GuiTest, InventoryHoldsTheItemsPickedUp) {
    TGui gui;
    gui.CreateInventoryItem("key", "Brass key", boost::shared_ptr<TSprite>(), "key_inv", "key");
    gui.CreateInventoryItem("coin", "Coin", boost::shared_ptr<TSprite>(), "coin_inv", "coin");
    EXPECT_FALSE(gui.IsItemInInventory("key"));
    gui.AddItemToInventory("key");
    gui.AddItemToInventory("nothing");
    gui.AddItemToInventory("");
    EXPECT_TRUE(gui.IsItemInInventory("key"));
    EXPECT_FALSE(gui.IsItemInInventory("coin"));
    EXPECT_FALSE(gui.IsItemInInventory("nothing"));
    gui.RemoveObjectFromInventory("key");
    EXPECT_FALSE(gui.IsItemInInventory("key"));
    gui.AddAllItems();
    EXPECT_TRUE(gui.IsItemInInventory("key"));
    EXPECT_TRUE(gui.IsItemInInventory("coin"));
}

TEST(GuiTest, MessageBlocksRoomButtonsAndTheMessagePanel) {
    TGui gui;
    gui.AddMessageBlock();
    gui.RemoveMessageBlock();
    gui.RemoveMessageBlock();
    EXPECT_EQ(0, gui.GetMessageBlockCount());
    gui.AddMessageBlock();
    EXPECT_EQ(1, gui.GetMessageBlockCount());

    gui.AddRoomButton("hall", "Hall", "icon_hall", false);
    gui.AddRoomButton("study", "Study", "icon_study", true);
    gui.SetRoomButtonActive("study", false);
    ASSERT_EQ(2u, gui.GetRoomButtons().size());
    EXPECT_TRUE(gui.GetRoomButtons().back().locked);
    EXPECT_FALSE(gui.GetRoomButtons().back().active);
    EXPECT_TRUE(gui.GetRoomButtons().front().active);

    // The switch is made on every story line and every puzzle: it writes nothing to the log.
    std::vector<std::string> log;
    SetDbgSink([&log](char const* line) { log.push_back(line); });
    gui.SetWide_FX(true);
    gui.SetWide_FX_Text("Read me", 7);
    EXPECT_FALSE(gui.IsActive());
    EXPECT_TRUE(gui.IsWideFXOn());
    EXPECT_EQ(7u, gui.GetWideFXScriptId());
    gui.SetWide_FX(false);
    gui.SetActive(false);
    gui.SetActive(true);
    SetDbgSink(nullptr);
    EXPECT_TRUE(gui.IsActive());
    EXPECT_TRUE(log.empty()) << log.front();

    // Hint and shine trees are kept (and freed with the HUD).
    auto* hints = new THintLevels("hall");
    hints->AddHintCard(new THintCards("card1", false));
    gui.AddHintList(hints);
    gui.AddShineList(new TShineLevels("hall"));
    EXPECT_EQ(1u, gui.GetHintLists().size());
    EXPECT_EQ(hints, gui.GetHintLists().front()->mCards.front()->mParent);
    EXPECT_EQ(1u, gui.GetShineLists().size());
}
