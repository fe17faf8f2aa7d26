// The sample chapter's inventory played headless: a click on the hall's key opens the pick-up
// window, a click outside it closes it, and after the fade-out the key's picture is in the bag;
// the bag opens with a click, the key goes into the hand and follows the pointer, a right click
// puts it back, and in the study the key taken again opens the door. A game closed while the
// key's pick-up window shows gives the key on Continue.
#include <gtest/gtest.h>

#include <string>

#include "core/platform/event.h"
#include "core/platform/platform.h"
#include "core/sprite/sprite.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "cursor/overlaycursor.h"
#include "game/gamemanager.h"
#include "gamewindow/gamewindow.h"
#include "gamewindow/taskmanager.h"
#include "ho/support/chaptersteps.h"
#include "ho/support/gamedriver.h"
#include "ho/support/halltutorial.h"
#include "hud/gui.h"
#include "hud/inventory.h"
#include "scene/chapter.h"
#include "scene/object.h"
#include "scene/scene.h"

namespace {

bool SampleInventoryTurnUntilTop(TGameDriver& g, std::string const& name) {
    return g.TurnUntilTop(name);
}

TPoint SampleInventoryMiddle(chapter& played, char const* object) {
    TVec2 const middle = played.GetObjectByName(object)->GetClickZonePos(true);
    return TPoint(static_cast<int>(middle.x), static_cast<int>(middle.y));
}

uint32_t const kKeyGold = 0xC4AA60;  // the key picture's body
uint32_t const kPanel = 0x2E241E;    // the pick-up window's panel

}  // namespace

TEST(SampleInventoryTest, KeyPickedUpIntoTheBagTakenIntoTheHandAndUsedOnTheDoor) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.PlayFromMainMenu());
        ASSERT_TRUE(SampleInventoryTurnUntilTop(g, "ch1"));
        auto* window = dynamic_cast<gamewindow*>(TGameManager::GetInstance()->mCurrentElementWindow);
        ASSERT_NE(nullptr, window);
        chapter& played = *window->GetChapter();
        TGui& gui = *window->GetGui();
        TInventory* bag = gui.GetInventory();
        ASSERT_NE(nullptr, bag);
        OverlayCursor* cursor = OverlayCursor::GetInstance();
        g.Turns(150);
        EXPECT_EQ(str("close"), played.GetGlobalState("player.gui_bag_action", ""));

        ASSERT_TRUE(DismissHallTutorial(g, window));
        TPoint const card = SampleInventoryMiddle(played, "card1");
        g.Click(card.x, card.y);
        g.Turns(100);
        TPoint const key = SampleInventoryMiddle(played, "key");
        g.Click(key.x, key.y);
        g.Turns(60);
        g.DrawFrame();
        // The window is up over the room (its panel's art), the key not yet in the bag.
        EXPECT_EQ(kPanel, g.Pixel(300, 260));
        EXPECT_FALSE(gui.IsItemInInventory("key"));

        g.Click(10, 10);  // outside the panel
        g.Turns(60);
        g.DrawFrame();
        EXPECT_NE(kPanel, g.Pixel(300, 260));
        EXPECT_TRUE(gui.IsItemInInventory("key"));
        EXPECT_NE(std::string::npos, g.Log().find("NotifyItemPicked(\"key\")")) << g.Log();

        // The bag opens; the key's picture lies on the first cell, its middle right of the strip's
        // start by the begin cap and half a cell.
        g.Click(93, 686);
        g.Turns(60);
        EXPECT_EQ(str("open"), played.GetGlobalState("player.gui_bag_action", ""));
        g.DrawFrame();
        int const keyX =
            static_cast<int>(bag->GetStripOrigin().x + bag->GetItemHolder()->mDrawSpec.mMatrix[2].x) + 34;
        EXPECT_EQ(kKeyGold, g.Pixel(keyX, 703));

        // Pressed and released in place: the key is in the hand and follows the pointer.
        g.Click(keyX + 15, 703);
        g.Turns(3);
        EXPECT_STREQ("key", cursor->GetItemInHand().c_str());
        EXPECT_EQ(str("simple"), played.GetGlobalState("player.tutorial_picked_up_item", ""));
        g.MoveMouse(600, 300);
        g.Turns(5);
        g.DrawFrame();
        EXPECT_NE(kKeyGold, g.Pixel(keyX, 703)) << "the strip shows no picture of the key in hand";
        int goldNearPointer = 0;
        for (int y = 300; y < 360; y += 4)
            for (int x = 600; x < 700; x += 4) goldNearPointer += g.Pixel(x, y) == kKeyGold;
        EXPECT_GT(goldNearPointer, 10);

        // A right click puts it back.
        TEvent right{};
        right.type = TEvent::kExtendedMouse;
        right.code = TPlatform::kRightButtonDown;
        right.x = 600;
        right.y = 300;
        g.Post(right);
        g.Turns(3);
        EXPECT_STREQ("", cursor->GetItemInHand().c_str());
        g.DrawFrame();
        EXPECT_EQ(kKeyGold, g.Pixel(keyX, 703));

        // In the study the key, taken again, opens the door and leaves the bag (the study's
        // story told before, so that the room and the bag take clicks at once).
        g.RunCommander("SetGlobalState('story.study', 'told')");
        g.RunCommander("FadeAndSetScene('study')");
        ASSERT_TRUE(g.TurnUntil([&] { return played.GetCurrentScene()->GetName() == str("study"); }, 200));
        g.Turns(60);  // the study fades in
        g.Click(keyX + 15, 703);
        g.Turns(3);
        ASSERT_STREQ("key", cursor->GetItemInHand().c_str());
        TPoint const door = SampleInventoryMiddle(played, "door");
        g.DrawFrame();
        uint32_t const closedDoor = g.Pixel(door.x, door.y);
        g.Click(door.x, door.y);
        g.Turns(30);
        g.DrawFrame();
        EXPECT_NE(closedDoor, g.Pixel(door.x, door.y)) << "the open door is shown";
        EXPECT_FALSE(gui.IsItemInInventory("key"));
        EXPECT_STREQ("", cursor->GetItemInHand().c_str());
        EXPECT_FALSE(bag->IsOpen()) << "the last item left the bag";
    });
}

// The game closed while the key's pick-up window shows, by the close box or by the pause
// dialog's "Main menu", keeps the key on its way to the bag: Continue (after a restart, or from
// the menu the game went back to) shows the window again, and once it is clicked away the key is
// in the bag, where the next start finds it too.
TEST(SampleInventoryTest, AKeyWhosePickUpWindowShowsWhenTheGameClosesReachesTheBagOnContinue) {
    auto const pickUpWindowShows = [] {
        gamewindow* window = TChapterSteps::Window();
        return window && !window->GetTaskManager()->FindTasks("PickUpWindow").empty();
    };
    auto const continueAndTakeTheKey = [&](TGameDriver& g) {
        ASSERT_TRUE(g.PlayFromMainMenu());  // Continue
        ASSERT_TRUE(g.TurnUntilTop("ch1"));
        ASSERT_TRUE(g.TurnUntil(pickUpWindowShows, 200));
        EXPECT_FALSE(TChapterSteps::Gui()->IsItemInInventory("key"));
        g.Turns(60);
        g.Click(10, 10);  // beside the panel
        ASSERT_TRUE(g.TurnUntil([] { return TChapterSteps::Gui()->IsItemInInventory("key"); }, 300));
        EXPECT_EQ(str(""), TChapterSteps::Chapter()->GetGlobalState("pickup.key", ""));
    };
    for (bool const closeBox : {true, false}) {
        SCOPED_TRACE(closeBox ? "close box" : "pause, Main menu");
        TGameDriver game;
        game.RunGame([&](TGameDriver& g) {
            ASSERT_TRUE(g.PlayFromMainMenu());
            ASSERT_TRUE(g.TurnUntilTop("ch1"));
            g.Turns(150);
            ASSERT_TRUE(DismissHallTutorial(g, TChapterSteps::Window()));
            TChapterSteps steps(g);
            ASSERT_TRUE(steps.PickCard("card1"));
            ASSERT_TRUE(steps.ClickObject("key", 60));
            ASSERT_TRUE(pickUpWindowShows());
            EXPECT_FALSE(TChapterSteps::Gui()->IsItemInInventory("key"));
            if (closeBox) {
                g.RequestClose();
                g.Turns(5);
                return;
            }
            g.PressKey(TEvent::kEscape);
            ASSERT_TRUE(g.TurnUntilTop("scripts/pause.lua", 20));
            g.Turns(60);
            g.Click(272 + 260 + 80, 224 + 240 + 22);  // "Main menu"
            ASSERT_TRUE(g.TurnUntilMainMenu());
            continueAndTakeTheKey(g);
        });
        if (closeBox) game.RunGame(continueAndTakeTheKey);
        game.RunGame([&](TGameDriver& g) {
            ASSERT_TRUE(g.PlayFromMainMenu());
            ASSERT_TRUE(g.TurnUntilTop("ch1"));
            g.Turns(30);
            EXPECT_TRUE(TChapterSteps::Gui()->IsItemInInventory("key"));
            EXPECT_FALSE(pickUpWindowShows());
        });
    }
}
