// The HUD inside the game window on the headless engine: its 29 functions called from the
// script commander's state, the right click that drops the item in hand, the cursor its end
// asks for, and the menu button's pause request.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/telement.h"
#include "base/wiseguy.h"
#include "clues/cdb_carddeck.h"
#include "commander/supercommander.h"
#include "core/sprite/sprite.h"
#include "core/window/modalwindow.h"
#include "core/window/screen.h"
#include "core/window/windowmanager.h"
#include "cursor/overlaycursor.h"
#include "frontend/settings.h"
#include "game/gamemanager.h"
#include "gamewindow/gamewindow.h"
#include "ho/support/gamedriver.h"
#include "ho/support/postsink.h"
#include "hud/gui.h"
#include "hud/guimmbutton.h"

namespace {

// Each test hands its body to Run, which builds the singletons and a modal level holding one game
// window, calls the body with the driver, that window and its HUD, and then takes everything down.
// The references a body receives are good only until it returns.
class GuiLuaTest : public ::testing::Test {
protected:
    using TBody = std::function<void(TGameDriver&, gamewindow&, TGui&)>;

    // A game window on its level with a chapter started without groups, then body.
    void Run(TBody const& body) {
        game.RunEngine([&](TGameDriver& g) {
            // On failure this returns from the lambda alone. It stands before the first Create
            // call, so skipping the teardown leaves nothing made here behind.
            ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
            OverlayCursor::Create(TPoint(1, 1));
            TSettings::CreateSettings()->CreateNewUser("Ann");
            SuperCommander::GetInstance();
            element.mName = "ch1";
            element.mType = "chapter";
            element.mStartLevel = "hall";
            auto* level = new TModalWindow;
            level->SetName(element.mName);
            auto* window = new gamewindow;
            // The window joins the level before the level is pushed; CInit, the chapter data and
            // Start then follow in that order, so the body gets a HUD whose window is already
            // started.
            level->AdoptChild(window, false);
            TWindowManager* windows = TWindowManager::GetInstance();
            windows->PushModal(level);
            window->CInit();
            window->SendChapterData(&element);
            window->Start();
            body(g, *window, *window->GetGui());
            // Popping from the top takes any dialog the body left open before the level beneath
            // it. The loop ends on an empty stack, or when the screen itself is on top, which must
            // not be popped.
            while (TModalWindow* top = windows->GetTopModalWindow()) {
                if (top == static_cast<TModalWindow*>(windows->GetScreen())) break;
                windows->PopModal(top->GetIdText());
            }
            // These turns run while the singletons still exist, so work left over from the pops
            // can still reach them.
            g.Turns(2);
            TWiseGuy::Shutdown();
            TGameManager::Shutdown();
            // The last three go in the reverse of the order in which they were set up: commander,
            // settings, cursor.
            SuperCommander::Shutdown();
            TSettings::DeleteSettings();
            OverlayCursor::ShutDown();
        });
    }

    // One card of type 2 with a single object, "candle". The caller passes the raw pointer on to
    // AddClueList and does not delete it.
    static cdb_CardDeck* Deck() {
        auto* deck = new cdb_CardDeck;
        deck->mName = "hall";
        auto card = std::make_unique<cdb_Card>();
        card->mName = "card1";
        card->mType = 2;
        auto element = std::make_unique<cdb_Element>();
        element->mName = "candle";
        card->mElements.push_back(std::move(element));
        deck->mCards.push_back(std::move(card));
        return deck;
    }

    TGameDriver game;
    // A member and not a local of Run, because the window is given its address: it has to outlive
    // the window.
    tElement element;
};

}  // namespace

TEST_F(GuiLuaTest, ScriptsReachTheHudThroughItsFunctions) {
    Run([](TGameDriver& g, gamewindow&, TGui& gui) {
        gui.AddClueList(Deck());
        gui.CreateInventoryItem("key", "Key", boost::shared_ptr<TSprite>(), "key_inv", "key");
        gui.CreateInventoryItem("coin", "Coin", boost::shared_ptr<TSprite>(), "coin_inv", "coin");
        gui.AddRoomButton("study", "Study", "icon", true);

        // One row is a script, then an expression evaluated in the same Lua state, then the
        // expected answer as text, so numbers and booleans are written "-1" and "false".
        struct TCall {
            char const* text;   // run as a commander script
            char const* query;  // then evaluated
            char const* answer;
        };
        // The rows share one HUD and run in order, each starting from what the earlier ones left.
        // The key, for instance, is added in one row and removed in the next, and the coin that
        // AllItems brings is still there after GuiActive(false).
        std::vector<TCall> const calls = {
            {"", "GetCardType('card1')", "2"},
            {"", "GetCardType('nothing')", "-1"},
            {"", "IsCardOpen('card1')", "false"},
            // The card turns over in 0.7 s of HUD ticks.
            {"SetActiveClue('card1', true)", "IsCardOpen('card1')", "false"},
            {"", "IsItemInInventory('key')", "false"},
            {"AddItemToInventory('key')", "IsItemInInventory('key')", "true"},
            {"RemoveObjectFromInventory('key')", "IsItemInInventory('key')", "false"},
            {"AllItems()", "IsItemInInventory('coin')", "true"},
            // A number is true in Lua: 0 switches the HUD on.
            {"GuiActive(false)", "IsItemInInventory('coin')", "true"},
            {"AddMessageBlock(); AddMessageBlock(); RemoveMessageBlock()", "GetCardType('card1')", "2"},
            // Every other function runs without an answer and without a fault.
            {"ShowActiveClueList(); HideClueList('card1'); HideActiveClueList(); "
             "SetRoomButtonActive('study', false); SetActiveClueHint('card1', true); "
             "HideClueImage('card1', 'candle'); RemoveClueHint('card1', 'candle'); "
             "HintSystemActive(false); Lock('a', 'b', true); EnableHint('h', true); "
             "SetUnseen('card1', true); SetUnseenNow('card1', false); EnableShine('s', true); "
             "AllRooms(true); ShowAllRooms(true); OpenBag(true); ForceCloseBag(); AddProgress(5); "
             "SetRoomButtonsActive(false)",
             "GetCardType('card1')", "2"},
        };
        for (TCall const& call : calls) {
            SCOPED_TRACE(call.text);
            // A row with an empty script only asks its question.
            if (*call.text) g.RunCommander(call.text);
            EXPECT_EQ(call.answer, g.EvalCommander(call.query));
        }
        EXPECT_FALSE(gui.IsActive());
        // Two adds and one remove in the table leave 2 - 1 = 1.
        EXPECT_EQ(1, gui.GetMessageBlockCount());
        EXPECT_FALSE(gui.IsHintSystemActive());
        EXPECT_FALSE(gui.GetRoomButtonsActive());
        EXPECT_FALSE(gui.GetRoomButtons().front().active);
        // Struck off, the object still sits on the card's face.
        EXPECT_TRUE(gui.ClueInList("card1", "candle"));
        // The table only started the card turning. These turns give it the HUD ticks it needs, and
        // they pass with the HUD switched off, so the turn goes on while the HUD is inactive.
        g.Turns(100);
        EXPECT_TRUE(gui.IsCardOpen("card1"));

        // Numbers and booleans are mixed on purpose of coverage: 0, 1 and true all count as true
        // and undo the false values set by the table.
        g.RunCommander("GuiActive(0); HintSystemActive(1); SetRoomButtonsActive(true)");
        EXPECT_TRUE(gui.IsActive());
        EXPECT_TRUE(gui.IsHintSystemActive());
        EXPECT_TRUE(gui.GetRoomButtonsActive());

        // One add, two removes: the count stays at 0 and presses reach the room again.
        g.RunCommander("RemoveMessageBlock(); RemoveMessageBlock()");
        EXPECT_EQ(0, gui.GetMessageBlockCount());
        // The HUD has to be active again for this: an inactive one swallows the press and would
        // answer true even with no message block left.
        EXPECT_FALSE(gui.OnMouseDown(TPoint(600, 300)));
    });
}

TEST_F(GuiLuaTest, RightClickDropsTheItemInHandActiveOrNot) {
    Run([](TGameDriver&, gamewindow&, TGui& gui) {
        TPostSink sink;
        sink.Collect();  // what the set-up posted (the bag reports itself closed)
        OverlayCursor* cursor = OverlayCursor::GetInstance();
        struct TCase {
            bool itemInHand;
            bool active;
            TPlatform::ExtendedMouseEvents event;
            bool handled;
        };
        // Only a right button press with an item in hand is handled. The active flag is varied in
        // the first four rows to show that it makes no difference, and the last two show that a
        // release or another button is ignored even with an item held.
        for (TCase const& c : {TCase{false, true, TPlatform::kRightButtonDown, false},
                               TCase{false, false, TPlatform::kRightButtonDown, false},
                               TCase{true, true, TPlatform::kRightButtonDown, true},
                               TCase{true, false, TPlatform::kRightButtonDown, true},
                               TCase{true, true, TPlatform::kRightButtonUp, false},
                               TCase{true, true, TPlatform::kMiddleButtonDown, false}}) {
            SCOPED_TRACE(testing::Message() << c.itemInHand << c.active << c.event);
            // Set afresh for each row, so that no row depends on what the click before it did to
            // the hand.
            cursor->mItemInHand = c.itemInHand;
            gui.SetActive(c.active);
            EXPECT_EQ(c.handled, gui.OnExtendedMouseEvent(TPoint(500, 300), c.event));
            std::vector<std::string> const posted = sink.Collect();
            // A handled click posts exactly one message and an ignored one posts none. Each
            // Collect is expected to return only what came since the one before.
            EXPECT_EQ(c.handled ? std::vector<std::string>{"Action/Cursor/ClearHand(,,)"}
                                : std::vector<std::string>{},
                      posted);
        }
        // The cursor is shared with the window that Run is about to close, so the hand is emptied
        // and the HUD switched on before the teardown.
        cursor->mItemInHand = false;
        gui.SetActive(true);
    });
}

TEST_F(GuiLuaTest, TheHudsEndAsksForTheNormalCursor) {
    Run([](TGameDriver& g, gamewindow&, TGui&) {
        OverlayCursor* cursor = OverlayCursor::GetInstance();
        cursor->SetCursor("cur_magnify");
        // A second HUD, apart from the window's own, so that it can be destroyed in the middle of
        // the test.
        auto gui = std::make_unique<TGui>();
        // Shows that neither SetCursor nor the constructor leaves a request pending; the one found
        // after the reset must come from the destructor.
        EXPECT_FALSE(cursor->HasPendingCursor());
        gui.reset();
        // The normal kind comes after the cursor's short delay.
        EXPECT_TRUE(cursor->HasPendingCursor());
        // Enough turns for the delay to run out and the pending cursor to replace "cur_magnify".
        g.Turns(40);
        EXPECT_EQ(str("cur_normal"), cursor->GetCursorName());
    });
}

TEST_F(GuiLuaTest, TheMenuButtonsPressAsksForThePause) {
    Run([](TGameDriver&, gamewindow&, TGui&) {
        TPostSink sink;
        sink.Collect();  // what the set-up posted (the bag reports itself closed)
        // The sink is emptied first, so the comparison below holds only what Execute posts. The
        // button stands alone on the stack, outside any HUD, which shows that it needs none to
        // make its request.
        TGUIMMButton button;
        button.Execute();
        EXPECT_EQ(std::vector<std::string>{"Action/Gui/Pause(,,)"}, sink.Collect());
    });
}
