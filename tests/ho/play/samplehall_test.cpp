// The sample game's first room played headless from the main menu's play entry: the hall is on screen, a
// click on the candle before its card is taken is a miss, a click on the card runs the card's
// pick-up in the command script, and the drawer's zone opens the drawer.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "cursor/overlaycursor.h"
#include "game/gamemanager.h"
#include "gamewindow/gamewindow.h"
#include "ho/support/frontenddialog.h"
#include "ho/support/gamedriver.h"
#include "scene/chapter.h"
#include "scene/clickzone.h"
#include "scene/object.h"
#include "scene/scene.h"

using frontendtest::TurnUntilTop;

namespace {

// The middle of the object's picture on screen.
TPoint Middle(chapter& played, char const* object) {
    TVec2 const middle = played.GetObjectByName(object)->GetClickZonePos(true);
    return TPoint(static_cast<int>(middle.x), static_cast<int>(middle.y));
}

}  // namespace

TEST(SampleHallTest, NewGameShowsTheHallAndItsClicksReachTheCommandScript) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.PlayFromMainMenu());
        ASSERT_TRUE(TurnUntilTop(g, "ch1"));
        auto* window = dynamic_cast<gamewindow*>(TGameManager::GetInstance()->mCurrentElementWindow);
        ASSERT_NE(nullptr, window);
        chapter& played = *window->GetChapter();
        ASSERT_NE(nullptr, played.GetCurrentScene());
        EXPECT_STREQ("hall", played.GetCurrentScene()->GetName().c_str());
        g.Turns(150);  // the HUD's fade-in is over

        // The hall's backdrop is what shows at a point no picture covers.
        int const bareX = 700;
        int const bareY = 200;
        uint32_t const drawn = g.Pixel(bareX, bareY);
        played.GetCurrentScene()->GetBackdrop()->mVisible = false;
        g.DrawFrame();
        EXPECT_NE(drawn, g.Pixel(bareX, bareY)) << std::hex << drawn;
        played.GetCurrentScene()->GetBackdrop()->mVisible = true;

        // No card is taken yet: the candle is a miss.
        OverlayCursor* cursor = OverlayCursor::GetInstance();
        cursor->mMissCount = 0;
        g.ClearLog();
        TPoint const candle = Middle(played, "candle");
        g.Click(candle.x, candle.y);
        g.Turns(3);
        EXPECT_EQ(1, cursor->mMissCount);
        EXPECT_EQ(std::string::npos, g.Log().find("GrObjectPickUp")) << g.Log();

        // The card is always taken: its pick-up flies from the card picture's middle.
        TClickZone* cardZone = played.GetObjectByName("card1")->GetClickZone();
        ASSERT_NE(nullptr, cardZone);
        ASSERT_TRUE(cardZone->GetSprite() && cardZone->GetSprite()->mTexture);
        TVec2 const corner = cardZone->GetPos(false);
        char expected[200];
        std::snprintf(expected, sizeof expected,
                      "RedObjectPickUp(\"card1\",\"%s\",\"Clue_Button_Inactive\",%g,%g,19,27.5)",
                      cardZone->GetTextureName().c_str(),
                      corner.x + cardZone->GetSprite()->mTexture->GetWidth() / 2.0,
                      corner.y + cardZone->GetSprite()->mTexture->GetHeight() / 2.0);
        TPoint const card = Middle(played, "card1");
        g.Click(card.x, card.y);
        g.Turns(3);
        EXPECT_NE(std::string::npos, g.Log().find(expected)) << expected << "\n" << g.Log();
        EXPECT_EQ(0, cursor->mMissCount);

        // The cabinet's zone opens the drawer.
        g.Click(560, 470);
        g.Turns(10);
        EXPECT_STREQ("open", played.GetGlobalState("zoom.drawer", "").c_str());
    });
}
