// The sample game played headless from its main menu: the play entry shows the loading
// screen, then the chapter's game window; Escape opens the pause dialog and its "Main menu"
// brings the main menu back; a new game or a continued last chapter while a chapter runs
// leaves the game in order; a close request during play saves the chapter once and Main
// returns.
#include <gtest/gtest.h>

#include <string>

#include "base/resgroup.h"
#include "base/resourcemanager.h"
#include "core/platform/event.h"
#include "core/platform/platform.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "game/gamemanager.h"
#include "gamewindow/gamewindow.h"
#include "ho/support/gamedriver.h"
#include "ho/support/savewritelog.h"
#include "scene/chapter.h"

namespace {

// Turns until the named level is on top; false when it never comes.
bool TurnUntilTop(TGameDriver& g, std::string const& name, int turns = TGameDriver::kLoadTurns) {
    return g.TurnUntilTop(name, turns);
}

gamewindow* CurrentGameWindow() {
    return dynamic_cast<gamewindow*>(TGameManager::GetInstance()->mCurrentElementWindow);
}

}  // namespace

TEST(SamplePlayTest, NewGameLoadsTheChapterAndEscapePausesIt) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.TurnUntilMainMenu());
        EXPECT_EQ("false", g.EvalLua("CurrentUserHasSave()"));
        EXPECT_EQ("nosavedlevel", g.EvalLua("GetCurrentUserSavedLevel()"));

        ASSERT_TRUE(g.PlayFromMainMenu());
        ASSERT_TRUE(TurnUntilTop(g, "Loading Modal", 20));
        ASSERT_TRUE(TurnUntilTop(g, "ch1"));
        gamewindow* window = CurrentGameWindow();
        ASSERT_NE(nullptr, window);
        ASSERT_NE(nullptr, window->GetChapter());
        EXPECT_TRUE(TResourceManager::GetInstance()->GetResGroup("ch1")->mLoaded);

        g.PressKey(TEvent::kEscape);
        ASSERT_TRUE(TurnUntilTop(g, "scripts/pause.lua", 10));
        // "Resume" slides it away once it is in place; play goes on.
        g.Turns(60);
        g.Click(272 + 60 + 80, 224 + 240 + 22);
        ASSERT_TRUE(TurnUntilTop(g, "ch1", 100));

        // "Main menu": the chapter is saved and the main menu comes back.
        TSaveWriteLog saves("ch1");
        saves.Install();
        g.PressKey(TEvent::kEscape);
        ASSERT_TRUE(TurnUntilTop(g, "scripts/pause.lua", 10));
        g.Turns(60);
        g.Click(272 + 260 + 80, 224 + 240 + 22);
        ASSERT_TRUE(TurnUntilTop(g, TGameDriver::kMainMenuLevel, 20));
        EXPECT_EQ(1, saves.Saves());
        EXPECT_EQ(0, saves.Clears());
        EXPECT_EQ(nullptr, TGameManager::GetInstance()->mCurrentElementWindow);
    });
}

TEST(SamplePlayTest, NewGameOrContinuingTheLastChapterDuringPlayLeavesInOrder) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.PlayFromMainMenu());
        ASSERT_TRUE(TurnUntilTop(g, "ch1"));
        gamewindow* first = CurrentGameWindow();
        ASSERT_NE(nullptr, first);

        // A new game while the chapter runs: the old chapter saved once, the new one current.
        TSaveWriteLog saves("ch1");
        saves.Install();
        g.RunLua("NewGame()");
        ASSERT_TRUE(g.PassOpening());
        gamewindow* second = CurrentGameWindow();
        ASSERT_NE(nullptr, second);
        EXPECT_NE(first, second);
        ASSERT_TRUE(TurnUntilTop(g, "ch1"));
        g.Turns(3);  // the old window is long gone
        EXPECT_EQ(second, CurrentGameWindow());
        EXPECT_EQ(str("ch1"), TGameManager::GetInstance()->mCurrentElement->mName);
        ASSERT_NE(nullptr, second->GetChapter());
        EXPECT_TRUE(TResourceManager::GetInstance()->GetResGroup("ch1")->mLoaded);
        EXPECT_EQ(1, saves.Saves());

        // Continuing after the sample's only chapter plays the closing movie and the epilogue;
        // a click skips the one, the Skip button the other, and the game is over: back to the
        // main menu.
        g.RunLua("LoadGame('ch1')");
        EXPECT_EQ("ending", TGameDriver::TopName());
        g.Click(512, 384);
        ASSERT_TRUE(TurnUntilTop(g, "epilogue"));
        for (int i = 0; i < 40 && TGameDriver::TopName() == "epilogue"; ++i) {
            g.Click(TGameDriver::kCutSceneSkipX, TGameDriver::kCutSceneSkipY);
            g.Turns(5);
        }
        ASSERT_TRUE(TurnUntilTop(g, TGameDriver::kMainMenuLevel, 200));
        EXPECT_EQ(nullptr, TGameManager::GetInstance()->mCurrentElementWindow);
        EXPECT_EQ(2, saves.Saves());
        EXPECT_EQ("false", g.EvalLua("CurrentUserHasSave()"));
    });
}

TEST(SamplePlayTest, CloseRequestDuringPlaySavesOnceAndMainReturns) {
    TGameDriver game;
    int turns = 0;
    bool started = false;
    // Installed as the close is asked for; it notes the writes of the game's way out.
    TSaveWriteLog saves("ch1");
    game.RunMain([&](TGameDriver& g) {
        ++turns;
        // The chapter continued after the cut-scene that opens a new game.
        if (turns == 20) g.RunLua("LoadGame('intro')");
        if (!started && turns > 20 && TGameDriver::TopName() == "ch1") {
            started = true;
            saves.Install();
            g.RequestClose();
        }
        if (turns > 2000) g.Platform()->Exit(0);  // never reached when the chapter starts
    });
    EXPECT_TRUE(started);
    EXPECT_LT(turns, 2000);
    EXPECT_EQ(1, saves.Saves());
    EXPECT_EQ(0, saves.Clears());
}

// "Continue" (the play entry with a saved level) resumes the chapter's save without the opening;
// a new game starts fresh: the movie and cut-scene again, and the chapter's save erased.
TEST(SamplePlayTest, ContinueResumesTheChapterAndANewGameStartsItFresh) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.PlayFromMainMenu());
        ASSERT_TRUE(TurnUntilTop(g, "ch1"));
        EXPECT_EQ("intro", g.EvalLua("GetCurrentUserSavedLevel()"));
        g.RunCommander("SetGlobalState('flow.mark', 'kept')");
        g.PressKey(TEvent::kEscape);
        ASSERT_TRUE(TurnUntilTop(g, "scripts/pause.lua", 10));
        g.Turns(60);
        g.Click(272 + 260 + 80, 224 + 240 + 22);
        ASSERT_TRUE(TurnUntilTop(g, TGameDriver::kMainMenuLevel, 20));
        EXPECT_EQ("true", g.EvalLua("CurrentUserHasSave()"));

        ASSERT_TRUE(g.StartFromMainMenu());
        ASSERT_NE(nullptr, TGameManager::GetInstance()->mCurrentElement);
        EXPECT_EQ(str("ch1"), TGameManager::GetInstance()->mCurrentElement->mName);
        ASSERT_TRUE(TurnUntilTop(g, "ch1"));
        EXPECT_EQ(str("kept"), CurrentGameWindow()->GetChapter()->GetGlobalState("flow.mark", ""));

        g.RunLua("NewGame()");
        EXPECT_EQ(str("opening"), TGameManager::GetInstance()->mCurrentElement->mName);
        ASSERT_TRUE(g.PassOpening());
        ASSERT_TRUE(TurnUntilTop(g, "ch1"));
        EXPECT_EQ(str(""), CurrentGameWindow()->GetChapter()->GetGlobalState("flow.mark", ""));
    });
}
