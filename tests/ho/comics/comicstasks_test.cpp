// The in-game cut-scene task on the sample chapter's game window (the commander's "Comics",
// with and without the wait flag, the chapter's state at the end, a flush before the end) and
// the credits task inside a cut-scene ("ShowCredits": the scene script goes on only once the
// credits window has gone; a flush before that).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "comics/animationengine.h"
#include "comics/ataskmanager.h"
#include "comics/comicstask.h"
#include "comics/creditstask.h"
#include "core/io/file.h"
#include "core/script/luaapi.h"
#include "core/script/script.h"
#include "frontend/credits.h"
#include "ho/support/taskmanagerchapter.h"

namespace {

void AddCutSceneFile(char const* name, std::string const& text) {
    static std::vector<std::string> texts;
    texts.reserve(16);
    texts.push_back(text);
    TFile::AddMemoryFile(name, const_cast<char*>(texts.back().data()),
                         static_cast<unsigned>(texts.back().size()));
}

std::string CutSceneTopName() {
    TModalWindow* top = TWindowManager::GetInstance()->GetTopModalWindow();
    return top ? top->GetName().c_str() : "";
}

// The top level's tasks every 13 ms for ms, the posted messages handed out after each pass.
void CutSceneStep(TGameDriver& g, int ms) {
    for (int t = 0; t < ms; t += 13) {
        g.RunTopModalTasks(13);
        TWindowManager::GetInstance()->DispatchMessages();
    }
}

TAnimationEngine* CutSceneTopPlayer() {
    TModalWindow* top = TWindowManager::GetInstance()->GetTopModalWindow();
    return top ? TWindow::GetCast<TAnimationEngine>(top->GetChildWindow("comics", -1)) : nullptr;
}

class ComicsTaskTest : public TTaskManagerChapterTest {
protected:
    str State(char const* name) const { return window->GetChapter()->GetGlobalState(name, "unset"); }
};

// A cut-scene that fades out at once: it ends a second after it starts.
char const kShortCutScene[] = "comicstest/short.lua";

}  // namespace

TEST_F(ComicsTaskTest, AnInGameCutSceneEndsTheTaskAfterItAndMarksTheChapter) {
    for (bool wait : {true, false}) {
        SCOPED_TRACE(wait ? "with the wait flag" : "without it");
        Run([&](TGameDriver& g) {
            AddCutSceneFile(kShortCutScene, "Comics_Finish()");
            TGameManager::GetInstance()->mCurrentElementWindow = window;
            std::string const flag = wait ? "true" : "false";
            g.RunCommander(std::string("Comics('") + kShortCutScene + "', " + flag + "); " +
                           (wait ? "coroutine.yield(); " : "") + "after = true");
            // Without the flag the script goes on at once; the task runs either way.
            EXPECT_EQ(wait ? "nil" : "true", g.EvalCommander("after"));
            ASSERT_EQ(1u, Count("Comics"));
            EXPECT_EQ(CutSceneTopName(), "ch1");

            // Its first step opens the player on a level of its own over the game.
            Step(g, 10);
            EXPECT_EQ(std::string(kShortCutScene) + "_from_gamewindow", CutSceneTopName());
            TAnimationEngine* player = CutSceneTopPlayer();
            ASSERT_NE(nullptr, player);
            EXPECT_EQ(str(kShortCutScene), player->GetFile());
            EXPECT_NE(nullptr, player->GetComicsTask());
            EXPECT_EQ(str("unset"), State(kShortCutScene));

            // The cut-scene's fade; meanwhile the game's level (and the task) stands still.
            CutSceneStep(g, 900);
            EXPECT_EQ(std::string(kShortCutScene) + "_from_gamewindow", CutSceneTopName());
            EXPECT_EQ(1u, Count("Comics"));
            for (int i = 0; i < 20 && CutSceneTopName() != "ch1"; ++i) CutSceneStep(g, 13);
            ASSERT_EQ("ch1", CutSceneTopName());
            EXPECT_EQ(str("finished"), State(kShortCutScene));
            EXPECT_EQ(1u, Count("Comics"));
            EXPECT_EQ(wait ? "nil" : "true", g.EvalCommander("after"));

            // The game's next step ends the task, which resumes a waiting script.
            Step(g, 10);
            EXPECT_EQ(0u, Count("Comics"));
            EXPECT_EQ("true", g.EvalCommander("after"));
            g.Turns(2);
            TGameManager::GetInstance()->mCurrentElementWindow = nullptr;
        });
    }
}

TEST_F(ComicsTaskTest, ACutSceneTaskFlushedBeforeTheEndIsNotToldAgain) {
    Run([&](TGameDriver& g) {
        AddCutSceneFile(kShortCutScene, "Comics_Finish()");
        TGameManager::GetInstance()->mCurrentElementWindow = window;
        g.RunCommander(std::string("Comics('") + kShortCutScene +
                       "', true); coroutine.yield(); after = true");
        Step(g, 10);
        TAnimationEngine* player = CutSceneTopPlayer();
        ASSERT_NE(nullptr, player);
        tasks->FlushTasks();
        EXPECT_EQ(0u, Count("Comics"));
        EXPECT_EQ(nullptr, player->GetComicsTask());
        // The cut-scene plays to its end without a task to tell.
        CutSceneStep(g, 1200);
        EXPECT_EQ("ch1", CutSceneTopName());
        EXPECT_EQ(str("finished"), State(kShortCutScene));
        g.Turns(2);
        TGameManager::GetInstance()->mCurrentElementWindow = nullptr;
    });
}

namespace {

// A cut-scene player on a level of its own, outside any chapter.
struct TCutSceneStage {
    TCutSceneStage(TGameDriver& driver, char const* file) : g(driver) {
        player = new TAnimationEngine;
        player->SetInGame(true);
        player->SendString(file);
        modal = new TModalWindow;
        modal->SetName("cut-scene");
        modal->AdoptChild(player, false);
        TWindowManager::GetInstance()->PushModal(modal);
        modal->SetDefaultFocus(player);
        player->CInit();
        player->Start();
    }
    std::string Global(char const* name) const {
        lua_State* L = player->GetScript()->GetState();
        lua_getglobal(L, name);
        std::string value = lua_isnil(L, -1) ? "nil" : lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
        lua_pop(L, 1);
        return value;
    }
    TCredits* FindCredits() const {
        for (TWindow* child : modal->GetChildren()) {
            if (auto* credits = TWindow::GetCast<TCredits>(child)) return credits;
        }
        return nullptr;
    }
    TGameDriver& g;
    TAnimationEngine* player;
    TModalWindow* modal;
};

}  // namespace

TEST(CreditsTaskTest, CreditsWithTheWaitFlagResumeTheSceneOnlyAfterTheirWindowHasGone) {
    TGameDriver game;
    game.RunEngine([](TGameDriver& g) {
        AddCutSceneFile("comicstest/credits.lua",
                        "return function() ShowCredits(true); coroutine.yield(); resumed = 'yes' end");
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        TCutSceneStage stage(g, "comicstest/credits.lua");
        ASSERT_EQ(1u, stage.player->GetTaskManager()->GetTasks().size());
        CutSceneStep(g, 13);
        TCredits* credits = stage.FindCredits();
        ASSERT_NE(nullptr, credits);
        EXPECT_TRUE(credits->mFromTask);
        EXPECT_EQ(1024, credits->GetWindowWidth());
        CutSceneStep(g, 2000);
        EXPECT_EQ("nil", stage.Global("resumed"));

        // A press fades the credits to black and closes their window, not the cut-scene.
        EXPECT_TRUE(credits->OnMouseDown(TPoint(500, 400)));
        CutSceneStep(g, 500);
        g.Turns(1);
        EXPECT_EQ(nullptr, stage.FindCredits());
        EXPECT_EQ("cut-scene", CutSceneTopName());
        CutSceneStep(g, 26);
        EXPECT_EQ("yes", stage.Global("resumed"));
        EXPECT_TRUE(stage.player->GetTaskManager()->GetTasks().empty());
    });
}

TEST(CreditsTaskTest, ACreditsTaskFlushedBeforeItsWindowGoesIsNotTold) {
    TGameDriver game;
    game.RunEngine([](TGameDriver& g) {
        AddCutSceneFile("comicstest/credits2.lua",
                        "return function() ShowCredits(true); coroutine.yield(); resumed = 'yes' end");
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        TCutSceneStage stage(g, "comicstest/credits2.lua");
        CutSceneStep(g, 13);
        TCredits* credits = stage.FindCredits();
        ASSERT_NE(nullptr, credits);
        stage.player->GetTaskManager()->FlushTasks();
        EXPECT_TRUE(stage.player->GetTaskManager()->GetTasks().empty());
        // The window outlives the task and goes without telling it.
        stage.modal->OrphanChild(credits);
        delete credits;
        CutSceneStep(g, 26);
        EXPECT_EQ("cut-scene", CutSceneTopName());
    });
}
