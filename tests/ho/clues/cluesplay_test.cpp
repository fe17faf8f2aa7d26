// The hall's text card played headless from the main menu's play entry: an object of the closed card is a
// miss; once the card is open each object clicked in the room goes through the game window's
// object test to the command script, which strikes it off (the card's row changes on screen);
// the last one completes the card, sets "card_state.card1" and sends the pick-up text once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clues/card.h"
#include "clues/cardblueelement.h"
#include "clues/carddeck.h"
#include "clues/cardview.h"
#include "clues/cluesystem.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "cursor/overlaycursor.h"
#include "game/gamemanager.h"
#include "gamewindow/gamewindow.h"
#include "gamewindow/taskmanager.h"
#include "ho/support/gamedriver.h"
#include "hud/gui.h"
#include "hud/pickupwindow.h"
#include "scene/chapter.h"
#include "scene/clickzone.h"
#include "scene/object.h"

namespace {

bool CluesPlayTurnUntilTop(TGameDriver& g, std::string const& name, int turns = TGameDriver::kLoadTurns) {
    return g.TurnUntilTop(name, turns);
}

void CluesPlayClickObject(TGameDriver& g, chapter& played, char const* object) {
    TVec2 const middle = played.GetObjectByName(object)->GetClickZonePos(true);
    g.Click(static_cast<int>(middle.x), static_cast<int>(middle.y));
    g.Turns(60);  // the stroke is drawn; the next click is no double click
}

// What the screen shows along row i of the card lying alone at (93, 279): its list starts
// 101 pixels above the card's centre, rows 20 pixels apart from y 10.
std::string CluesPlayRow(TGameDriver& g, int row) {
    int const y = 279 - 101 + 10 + 20 * row;
    std::string seen;
    for (int dy = -8; dy <= 8; dy += 2) {
        for (int x = 30; x < 157; x += 3) seen += std::to_string(g.Pixel(x, y + dy)) + ",";
    }
    return seen;
}

}  // namespace

TEST(CluesPlayTest, TheHallsTextCardIsStruckOffAndCompleted) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.PlayFromMainMenu());
        ASSERT_TRUE(CluesPlayTurnUntilTop(g, "ch1"));
        auto* window = dynamic_cast<gamewindow*>(TGameManager::GetInstance()->mCurrentElementWindow);
        ASSERT_NE(nullptr, window);
        chapter& played = *window->GetChapter();
        TClueSystem* clues = window->GetGui()->GetClueSystem();
        ASSERT_NE(nullptr, clues);
        g.Turns(150);
        ASSERT_NE(nullptr, clues->GetActiveDeck());
        EXPECT_EQ(str("hall"), clues->GetActiveDeck()->mName);
        TCard& card = *clues->GetActiveDeck()->GetCards()[0];
        EXPECT_EQ(1, clues->GetCardType("card2"));  // the study's silhouette card is kept too

        // The card lies face down: its objects are misses.
        OverlayCursor* cursor = OverlayCursor::GetInstance();
        cursor->mMissCount = 0;
        g.ClearLog();
        CluesPlayClickObject(g, played, "candle");
        EXPECT_EQ(1, cursor->mMissCount);
        EXPECT_EQ(std::string::npos, g.Log().find("GrObjectPickUp")) << g.Log();

        g.RunCommander("SetActiveClue('card1', true)");
        g.Turns(100);
        ASSERT_TRUE(card.IsOpen());
        EXPECT_EQ(str("card1"), clues->GetActiveClue());
        auto& candles = dynamic_cast<TCardBlueElement&>(*card.GetCardView()->GetFromList("Candles"));
        EXPECT_EQ(str("<i>Candles x 2</i>"), candles.GetShownText());

        // The first candle: the count goes down, the row changes.
        cursor->mMissCount = 0;
        std::string const before = CluesPlayRow(g, 0);
        CluesPlayClickObject(g, played, "candle");
        EXPECT_EQ(0, cursor->mMissCount);
        EXPECT_NE(std::string::npos, g.Log().find("GrObjectPickUp(\"card1\",\"candle\"")) << g.Log();
        EXPECT_EQ(str("<i>Candle</i>"), candles.GetShownText());
        std::string const counted = CluesPlayRow(g, 0);
        EXPECT_NE(before, counted);
        // Taken, the candle has left the room.
        EXPECT_FALSE(played.GetObjectByName("candle")->GetClickZone()->IsActive());

        // The second candle strikes the line through.
        CluesPlayClickObject(g, played, "candle2");
        EXPECT_TRUE(candles.IsShownGrey());
        EXPECT_NE(counted, CluesPlayRow(g, 0));

        // The book, the other finds, the key and the lantern (green objects) and the coin in the
        // drawer.
        std::string const bookRow = CluesPlayRow(g, 2);
        CluesPlayClickObject(g, played, "book");
        EXPECT_NE(bookRow, CluesPlayRow(g, 2));
        for (char const* object : {"spectacles", "pocket_watch", "scissors", "teacup", "padlock"})
            CluesPlayClickObject(g, played, object);
        TTaskManager* tasks = window->GetTaskManager();
        auto pickUpWindow = [tasks]() -> TPickUpWindow* {
            std::vector<TIDTask*> const found = tasks->FindTasks("PickUpWindow");
            return found.empty() ? nullptr : dynamic_cast<TPickUpWindow*>(found.front());
        };
        for (char const* item : {"key", "lantern"}) {
            SCOPED_TRACE(item);
            CluesPlayClickObject(g, played, item);
            EXPECT_NE(std::string::npos,
                      g.Log().find("GreenObjectPickUp(\"card1\",\"" + std::string(item) + "\""))
                << g.Log();
            // The pick-up window tells of the item; a press outside its panel closes it.
            for (int i = 0; i < 200 && !(pickUpWindow() && pickUpWindow()->IsWaiting()); ++i) g.Turn();
            ASSERT_TRUE(pickUpWindow() && pickUpWindow()->IsWaiting());
            g.Click(1000, 650);
            for (int i = 0; i < 200 && pickUpWindow(); ++i) g.Turn();
            EXPECT_FALSE(pickUpWindow());
            EXPECT_EQ(str(), played.GetGlobalState("card_state.card1", ""));
            g.Click(10, 10);  // the item's pick-up window takes the press and closes
            g.Turns(60);
        }
        g.Click(560, 470);
        g.Turns(60);
        ASSERT_STREQ("open", played.GetGlobalState("zoom.drawer", "").c_str());
        played.TriggerClickZone("coin");
        g.Turns(100);

        EXPECT_TRUE(card.IsDone());
        EXPECT_STREQ("collected", played.GetGlobalState("card_state.card1", "").c_str());
        EXPECT_EQ(0, cursor->mMissCount);
        // The pick-up text ran once, with the key and the lantern.
        std::string const log = g.Log();
        std::string const pickUp = "PickUpWindowScript(2,{[1]=\"key\",[2]=\"lantern\",[3]=\"\"})";
        ASSERT_NE(std::string::npos, log.find(pickUp)) << log;
        EXPECT_EQ(std::string::npos, log.find(pickUp, log.find(pickUp) + 1));
        // The key is in the bag already: the card's call opens no second window for it.
        EXPECT_FALSE(pickUpWindow());
        EXPECT_TRUE(window->GetGui()->IsItemInInventory("key"));
    });
}
