// The sample chapter played headless from the main menu's play entry through the command script's bodies: the
// card taken, then the candle found and gone from the screen, the key in the inventory after its
// pick-up window; the study's box opening the cube puzzle over the black underlay and its close
// button giving the room back; and after the pause dialog's "Main menu" the chapter's
// window-script function only logs.
#include <gtest/gtest.h>

#include <string>

#include "core/platform/event.h"
#include "core/sprite/sprite.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "game/gamemanager.h"
#include "gamewindow/gamescreen.h"
#include "gamewindow/gamewindow.h"
#include "ho/support/gamedriver.h"
#include "hud/gui.h"
#include "puzzles/cube/cubepuzzle.h"
#include "scene/chapter.h"
#include "scene/clickzone.h"
#include "scene/object.h"
#include "scene/scene.h"

namespace {

bool SampleChapterTurnUntilTop(TGameDriver& g, std::string const& name, int turns = TGameDriver::kLoadTurns) {
    return g.TurnUntilTop(name, turns);
}

TPoint SampleChapterMiddle(chapter& played, char const* object) {
    TVec2 const middle = played.GetObjectByName(object)->GetClickZonePos(true);
    return TPoint(static_cast<int>(middle.x), static_cast<int>(middle.y));
}

}  // namespace

TEST(SampleChapterTest, CluesItemsPuzzleAndMainMenuThroughTheCommandScript) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.PlayFromMainMenu());
        ASSERT_TRUE(SampleChapterTurnUntilTop(g, "ch1"));
        auto* window = dynamic_cast<gamewindow*>(TGameManager::GetInstance()->mCurrentElementWindow);
        ASSERT_NE(nullptr, window);
        chapter& played = *window->GetChapter();
        TGui& gui = *window->GetGui();
        g.Turns(150);  // the HUD's fade-in is over

        // The card first, then the candle: the candle leaves the screen and its card entry.
        TPoint const candle = SampleChapterMiddle(played, "candle");
        uint32_t const withCandle = g.Pixel(candle.x, candle.y);
        // The candle's body (240, 232, 210) in the middle of its picture.
        ASSERT_EQ(0xF0E8D2u, withCandle);
        TPoint const card = SampleChapterMiddle(played, "card1");
        g.Click(card.x, card.y);
        g.Turns(100);  // the card flips open
        EXPECT_STREQ("card1", gui.GetActiveClue().c_str());
        g.Click(candle.x, candle.y);
        g.Turns(60);
        EXPECT_NE(std::string::npos, g.Log().find("GrObjectPickUp(\"card1\",\"candle\"")) << g.Log();
        g.DrawFrame();
        uint32_t const withoutCandle = g.Pixel(candle.x, candle.y);
        EXPECT_NE(withCandle, withoutCandle);
        EXPECT_FALSE(played.GetObjectByName("candle")->GetClickZone()->GetSprite()->mVisible);

        // The key goes into the inventory once its pick-up window is closed.
        TPoint const key = SampleChapterMiddle(played, "key");
        g.Click(key.x, key.y);
        g.Turns(60);
        EXPECT_FALSE(gui.IsItemInInventory("key"));
        g.Click(10, 10);  // outside the pick-up window
        g.Turns(60);
        EXPECT_TRUE(gui.IsItemInInventory("key"));
        g.Click(640, 60);  // closes the hall's tutorial pop-up, which came up meanwhile
        g.Turns(60);

        // The study: its box opens the cube puzzle over the black underlay (its story told
        // before, so that the room takes clicks at once).
        g.RunCommander("SetGlobalState('story.study', 'told')");
        g.RunCommander("FadeAndSetScene('study')");
        ASSERT_TRUE(g.TurnUntil([&] { return played.GetCurrentScene()->GetName() == str("study"); }, 200));
        // The room list takes clicks again once the study has faded in.
        ASSERT_TRUE(
            g.TurnUntil([&] { return g.EvalCommander("GetBlockCount(kSceneChanging)") == "0"; }, 200));
        TPoint const box = SampleChapterMiddle(played, "box");
        // A point of the room clear of the HUD, the hall's tutorial board, the butterflies and
        // the cube's table.
        uint32_t const roomPixel = g.Pixel(1010, 650);
        ASSERT_NE(0u, roomPixel);
        g.Click(box.x, box.y);
        g.Turns(3);
        gamescreen* screen = window->GetGameScreen();
        EXPECT_FALSE(screen->IsActive());
        ASSERT_FALSE(screen->GetChildren().empty());
        TWindow* underlay = screen->GetChildren().front();
        ASSERT_EQ(1u, underlay->GetChildren().size());
        auto* cube = TWindow::GetCast<TCubePuzzle>(underlay->GetChildren().front());
        ASSERT_NE(nullptr, cube);
        g.Turns(60);
        ASSERT_TRUE(cube->IsOpen());
        g.DrawFrame();
        EXPECT_NE(roomPixel, g.Pixel(1010, 650));

        // Its own close button, flush with the table's top-right corner.
        TRect const close = cube->GetCloseButtonRect();
        TRect cubeWindow;
        cube->GetWindowRect(&cubeWindow);
        g.Click(cubeWindow.left + (close.left + close.right) / 2,
                cubeWindow.top + (close.top + close.bottom) / 2);
        g.Turns(60);
        EXPECT_TRUE(screen->IsActive());
        EXPECT_TRUE(gui.GetRoomButtonsActive());
        g.DrawFrame();
        EXPECT_EQ(roomPixel, g.Pixel(1010, 650));

        // "Main menu" from the pause dialog: the window goes, and its function only logs.
        g.PressKey(TEvent::kEscape);
        ASSERT_TRUE(SampleChapterTurnUntilTop(g, "scripts/pause.lua", 10));
        g.Turns(60);  // the dialog has slid in
        g.Click(272 + 260 + 80, 224 + 240 + 22);
        ASSERT_TRUE(SampleChapterTurnUntilTop(g, TGameDriver::kMainMenuLevel, 20));
        g.ClearLog();
        g.RunLua("PauseAllSound(true)");
        EXPECT_NE(std::string::npos, g.Log().find("PauseAllSound called after")) << g.Log();
    });
}
