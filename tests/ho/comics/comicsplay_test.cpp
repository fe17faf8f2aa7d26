// The sample cut-scene played headless before the first chapter: the first scene's dialog
// reveals and waits, a click goes on, the second scene plays (its two lines each closed by a
// click), the fade to black lasts a second, the game map's progress is stored and the chapter
// loads with its HUD.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/telement.h"
#include "comics/animationengine.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "game/gamemanager.h"
#include "gamewindow/gamewindow.h"
#include "gamewindow/taskmanager.h"
#include "ho/support/gamedriver.h"

namespace {

bool ComicsPlayTurnUntilTop(TGameDriver& g, std::string const& name, int turns = TGameDriver::kLoadTurns) {
    return g.TurnUntilTop(name, turns);
}

// What "New game" does after its opening movie: the sample cut-scene, then the chapter.
void StartWithTheIntro() {
    TGameManager* manager = TGameManager::GetInstance();
    manager->FlushAll();
    manager->LoadXml(TGameManager::kGameMapFile);
    manager->CleanQueueUntil("opening");
    manager->LoadNext();
}

constexpr uint32_t kComicsPlayPanelColour = 0x221C28;

}  // namespace

TEST(ComicsPlayTest, TheIntroPlaysThroughToTheChapter) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.TurnUntilMainMenu());
        // As a new game does, the front end's levels go first.
        g.RunLua("QuitToMainMenu()");
        StartWithTheIntro();
        ASSERT_TRUE(ComicsPlayTurnUntilTop(g, "intro"));
        auto* player = dynamic_cast<TAnimationEngine*>(TGameManager::GetInstance()->mCurrentElementWindow);
        ASSERT_NE(nullptr, player);
        std::weak_ptr<char> const life = player->GetLifeToken();

        // The page fades in, the strip reveals its line and asks for a click.
        for (int i = 0; i < 1500 && !player->IsContinueLabelVisible(); ++i) g.Turn();
        ASSERT_TRUE(player->IsContinueLabelVisible());
        EXPECT_EQ(1, player->GetSceneCounter());
        g.Click(512, 300);
        g.Turns(5);
        EXPECT_FALSE(player->IsContinueLabelVisible());

        // Scene 2 follows, its lines each closed by a click, then the fade to black.
        int lines = 0;
        for (int i = 0; i < 3000 && !life.expired() && !player->IsFinishing(); ++i) {
            if (player->IsContinueLabelVisible()) {
                ++lines;
                g.Click(512, 300);
                g.Turns(5);
            } else {
                g.Turn();
            }
        }
        EXPECT_EQ(2, lines);
        ASSERT_FALSE(life.expired());
        EXPECT_EQ(2, player->GetSceneCounter());
        ASSERT_TRUE(player->IsFinishing());
        uint32_t const fadeStart = TGameDriver::Now();
        while (!life.expired() && !player->IsFinished() && TGameDriver::Now() - fadeStart < 5000) g.Turn();
        uint32_t const fade = TGameDriver::Now() - fadeStart;
        EXPECT_GE(fade, 980u);
        EXPECT_LE(fade, 1060u);

        EXPECT_EQ("intro", g.EvalLua("GetCurrentUserSavedLevel()"));
        ASSERT_TRUE(ComicsPlayTurnUntilTop(g, "ch1"));
        auto* window = dynamic_cast<gamewindow*>(TGameManager::GetInstance()->mCurrentElementWindow);
        ASSERT_NE(nullptr, window);
        for (int i = 0; i < 300 && !window->GetTaskManager()->FindTasks("GuiFade").empty(); ++i) g.Turn();
        g.Turns(2);
        EXPECT_EQ(kComicsPlayPanelColour, g.Pixel(600, 730));
    });
}
