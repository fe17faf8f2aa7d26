// The HUD in the sample chapter, played headless from "New game": its panel drawn over the
// room, presses on empty screen and on the panel's art passing through to the game screen
// (the panel's art first clearing the misses in a row), and a script switching the HUD off
// and on again.
#include <gtest/gtest.h>

#include <string>

#include "core/sprite/sprite.h"
#include "core/window/modalwindow.h"
#include "core/window/screen.h"
#include "core/window/windowmanager.h"
#include "cursor/overlaycursor.h"
#include "game/gamemanager.h"
#include "gamewindow/gamewindow.h"
#include "gamewindow/taskmanager.h"
#include "ho/support/gamedriver.h"
#include "ho/support/halltutorial.h"
#include "hud/gui.h"

namespace {

// A press and release at (x, y), taken by the next turn; the turns after keep the next
// click from making a double click.
void GuiPlayClick(TGameDriver& g, int x, int y) {
    g.Click(x, y);
    g.Turns(60);
}

bool GuiPlayTurnUntilTop(TGameDriver& g, std::string const& name, int turns = TGameDriver::kLoadTurns) {
    return g.TurnUntilTop(name, turns);
}

// The panel's dark fill (tools/content/make-hud.py).
constexpr uint32_t kPanelColour = 0x221C28;

}  // namespace

TEST(GuiPlayTest, ThePanelLiesOverTheRoomAndLetsPressesThrough) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.PlayFromMainMenu());
        ASSERT_TRUE(GuiPlayTurnUntilTop(g, "ch1"));
        auto* window = dynamic_cast<gamewindow*>(TGameManager::GetInstance()->mCurrentElementWindow);
        ASSERT_NE(nullptr, window);
        TGui* gui = window->GetGui();
        ASSERT_NE(nullptr, gui);
        ASSERT_TRUE(gui->GetPanel()->mTexture);
        // Until the chapter's fade-in is over.
        for (int i = 0; i < 300 && !window->GetTaskManager()->FindTasks("GuiFade").empty(); ++i) g.Turn();
        g.Turns(2);
        // The hall's first-visit board and tutorial take room presses while they are up.
        ASSERT_TRUE(DismissHallTutorial(g, window));

        // The left column and the bottom band are the panel's; the middle shows the room. The
        // column's bare art lies below the clue cards and the room list.
        EXPECT_EQ(kPanelColour, g.Pixel(50, 620));
        EXPECT_EQ(kPanelColour, g.Pixel(600, 730));
        EXPECT_NE(kPanelColour, g.Pixel(600, 300));

        // Each press the chapter does not take counts as one miss at the game screen.
        OverlayCursor* cursor = OverlayCursor::GetInstance();
        cursor->mMissCount = 3;
        GuiPlayClick(g, 600, 300);
        EXPECT_EQ(4, cursor->mMissCount);
        // On the panel's art the misses are cleared first, then the game screen counts one.
        GuiPlayClick(g, 50, 620);
        EXPECT_EQ(1, cursor->mMissCount);

        // A script switches the HUD off: no press gets past it; on again, they do.
        g.RunCommander("GuiActive(false)");
        EXPECT_FALSE(gui->IsActive());
        GuiPlayClick(g, 600, 300);
        GuiPlayClick(g, 50, 620);
        EXPECT_EQ(0, cursor->mMissCount);  // the panel's art still clears them
        GuiPlayClick(g, 600, 300);
        EXPECT_EQ(0, cursor->mMissCount);
        g.RunCommander("GuiActive(true)");
        GuiPlayClick(g, 600, 300);
        EXPECT_EQ(1, cursor->mMissCount);
    });
}
