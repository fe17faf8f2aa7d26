// The game flow on the headless engine: the game manager plays a small game map from a scratch
// folder (the sample's resource groups), chapters start at once or after their loading screen,
// cut-scenes and movies stand in by finishing at once, the end of the map and a continued game
// past its last element end the game in the player's preferences, pauses outside a chapter
// push one level of their own, and groups flagged for unloading go before the next element.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "base/resgroup.h"
#include "base/resourcemanager.h"
#include "base/wiseguy.h"
#include "comics/animationengine.h"
#include "commander/supercommander.h"
#include "core/image/imagefixtures.h"
#include "core/platform/platform.h"
#include "core/prefs/prefs.h"
#include "core/window/modalwindow.h"
#include "core/window/screen.h"
#include "core/window/windowmanager.h"
#include "cursor/overlaycursor.h"
#include "frontend/loadingscreen.h"
#include "frontend/settings.h"
#include "game/gamemanager.h"
#include "gamewindow/gamewindow.h"
#include "ho/support/gamedriver.h"
#include "scene/chapter.h"

namespace {

class GameFlowTest : public ::testing::Test {
protected:
    using TBody = std::function<void(TGameDriver&, TGameManager*)>;

    // The engine with the game's singletons, one player, and the game map given.
    void Run(std::string const& gameMap, TBody const& body) {
        imagefixtures::TScratchFolder folder;
        std::ofstream(folder.Path("gamemap.xml")) << gameMap;
        std::string const file = folder.Name("gamemap.xml");
        game.RunEngine([&](TGameDriver& g) {
            ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
            OverlayCursor::Create(TPoint(1, 1));
            TSettings::CreateSettings()->CreateNewUser("Ann");
            SuperCommander::GetInstance();
            TResourceManager::GetInstance();
            TGameManager* manager = TGameManager::GetInstance();
            manager->LoadXml(file.c_str());
            body(g, manager);
            manager->mQuitting = true;
            PopAll();
            g.Turns(2);
            TWiseGuy::Shutdown();
            TResourceManager::Shutdown();
            TGameManager::Shutdown();
            SuperCommander::Shutdown();
            TSettings::DeleteSettings();
            OverlayCursor::ShutDown();
        });
    }
    static void PopAll() {
        TWindowManager* windows = TWindowManager::GetInstance();
        while (TModalWindow* top = windows->GetTopModalWindow()) {
            if (top == static_cast<TModalWindow*>(windows->GetScreen())) break;
            windows->PopModal(top->GetIdText());
        }
    }
    static TModalWindow* Top() { return TWindowManager::GetInstance()->GetTopModalWindow(); }
    static str TopName() { return Top()->GetName(); }
    static TLoadingScreen* LoadingScreen() {
        TModalWindow* top = Top();
        return top->GetChildren().empty() ? nullptr
                                          : TWindow::GetCast<TLoadingScreen>(top->GetChildren().front());
    }
    // Steps the loading screen until it closes; false when it never does.
    static bool FinishLoading(TGameDriver& g, TGameManager* manager) {
        for (int i = 0; i < TGameDriver::kLoadTurns && manager->mLoading; ++i)
            g.RunTopModalTasks(TLoadingScreen::kStepMs);
        g.Turns(1);
        return !manager->mLoading;
    }
    static str Pref(char const* key) {
        TPrefs* prefs = TSettings::GetInstance()->mPrefs.get();
        return prefs->GetStr(key, "", prefs->GetInt("curuser", 0, -1));
    }
    static void SetPref(char const* key, char const* value) {
        TPrefs* prefs = TSettings::GetInstance()->mPrefs.get();
        prefs->SetStr(key, value, prefs->GetInt("curuser", 0, -1), false);
    }
    static gamewindow* GameWindow(TGameManager* manager) {
        return dynamic_cast<gamewindow*>(manager->mCurrentElementWindow);
    }

    TGameDriver game;
};

char const kTwoChapters[] = R"(<gamemap><chapters>
    <chapter name="plain"><levels start="hall"><level name="hall" file="rooms/hall.xml" open="1"/></levels></chapter>
    <chapter name="grouped"><resources><resgroup name="ch1" unload="1"/><resgroup name="mainmenu"/></resources>
        <levels start="study"/></chapter>
    <chapter name="again"><resources><resgroup name="ch1"/></resources></chapter>
</chapters></gamemap>
<levelmap><element name="plain"/><element name="grouped"/><element name="again"/></levelmap>)";

}  // namespace

TEST_F(GameFlowTest, AChapterStartsAtOnceOrAfterItsLoadingScreen) {
    Run(kTwoChapters, [](TGameDriver& g, TGameManager* manager) {
        // Without groups: started inside LoadNext, on a level named after the element.
        manager->LoadNext();
        gamewindow* plain = GameWindow(manager);
        ASSERT_NE(nullptr, plain);
        EXPECT_EQ(str("plain"), TopName());
        EXPECT_EQ(str("plain"), manager->mCurrentElement->mName);
        EXPECT_EQ(manager->mCurrentElement, plain->GetElement());
        EXPECT_TRUE(plain->GetElementString().empty());
        ASSERT_NE(nullptr, plain->GetChapter());
        EXPECT_STREQ("hall", plain->GetChapter()->GetLocation().c_str());
        EXPECT_FALSE(manager->mLoading);
        EXPECT_EQ(2u, manager->mQueue.size());

        // Finished: the next one has groups and waits for its loading screen (mode 0).
        plain->QuitToMainMenu();
        gamewindow* grouped = GameWindow(manager);
        ASSERT_NE(nullptr, grouped);
        EXPECT_NE(plain, grouped);
        EXPECT_EQ(str("Loading Modal"), TopName());
        ASSERT_NE(nullptr, LoadingScreen());
        EXPECT_EQ(0, LoadingScreen()->GetMode());
        EXPECT_EQ(2u, LoadingScreen()->GetQueue().size());
        EXPECT_TRUE(manager->mLoading);
        EXPECT_EQ(nullptr, grouped->GetChapter());
        ASSERT_TRUE(FinishLoading(g, manager));
        EXPECT_EQ(str("grouped"), TopName());
        ASSERT_NE(nullptr, grouped->GetChapter());
        EXPECT_STREQ("study", grouped->GetChapter()->GetLocation().c_str());
    });
}

TEST_F(GameFlowTest, FlaggedGroupsAreUnloadedBeforeTheNextElementLoads) {
    Run(kTwoChapters, [](TGameDriver& g, TGameManager* manager) {
        manager->mQueue.pop_front();  // from "grouped" on
        manager->LoadNext();
        ASSERT_TRUE(FinishLoading(g, manager));
        TResourceManager* resources = TResourceManager::GetInstance();
        ASSERT_TRUE(resources->GetResGroup("ch1")->mLoaded);
        ASSERT_TRUE(resources->GetResGroup("mainmenu")->mLoaded);

        GameWindow(manager)->QuitToMainMenu();
        // "ch1" (flagged) is loaded again for "again"; "mainmenu" stays.
        EXPECT_FALSE(resources->GetResGroup("ch1")->mLoaded);
        EXPECT_TRUE(resources->GetResGroup("mainmenu")->mLoaded);
        ASSERT_NE(nullptr, LoadingScreen());
        EXPECT_EQ(static_cast<int>(resources->GetResGroup("ch1")->mResources.size()),
                  LoadingScreen()->GetTotalCount());
        ASSERT_TRUE(FinishLoading(g, manager));
        EXPECT_TRUE(resources->GetResGroup("ch1")->mLoaded);
    });
}

TEST_F(GameFlowTest, CutScenesAndMoviesPlayThroughWithTheirLoadingMode) {
    char const map[] = R"(<gamemap><comics>
        <comic name="intro" file="comics/intro.xml"/>
        <comic name="story" file="comics/story.xml"><resources><resgroup name="mainmenu"/></resources></comic>
    </comics><flash><movie name="film" file="movies/film.swf"/></flash>
    <chapters><chapter name="plain"/></chapters></gamemap>
    <levelmap><element name="intro"/><element name="story"/><element name="film"/><element name="plain"/></levelmap>)";
    for (bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "continued game" : "first game");
        Run(map, [&](TGameDriver& g, TGameManager* manager) {
            if (saved) SetPref("savedlevel", "plain");
            // "intro" (its script missing: an empty scene) is skipped; "story" waits for its
            // loading screen.
            manager->LoadNext();
            if (auto* intro = dynamic_cast<TAnimationEngine*>(manager->mCurrentElementWindow))
                intro->BeginFinish();
            for (int i = 0; i < 200 && manager->mCurrentElement->mName != str("story"); ++i) g.Turn();
            EXPECT_EQ(str("story"), manager->mCurrentElement->mName);
            ASSERT_NE(nullptr, LoadingScreen());
            // The finished "intro" stored the saved level: the bar either way.
            EXPECT_EQ(0, LoadingScreen()->GetMode());
            // Loaded, it finishes; the movie finishes; the chapter plays.
            ASSERT_TRUE(FinishLoading(g, manager));
            if (auto* story = dynamic_cast<TAnimationEngine*>(manager->mCurrentElementWindow))
                story->BeginFinish();
            g.Turns(120);
            ASSERT_NE(nullptr, GameWindow(manager));
            EXPECT_EQ(str("plain"), manager->mCurrentElement->mName);
            EXPECT_EQ(str("plain"), TopName());
            EXPECT_TRUE(manager->mQueue.empty());
        });
    }
}

TEST_F(GameFlowTest, TheEndOfTheMapOrAContinuedLastElementEndsTheGame) {
    for (char const* level : {"", "again", "nowhere"}) {
        SCOPED_TRACE(level);
        Run(kTwoChapters, [&](TGameDriver& g, TGameManager* manager) {
            SetPref("savedlevel", "grouped");
            SetPref("startednewgame", "true");
            str const below = TopName();
            if (*level) {
                // The game map of the sample: its only chapter is "ch1", never "again" or "nowhere".
                manager->LoadGame(level);
            } else {
                manager->mQueue.clear();
                manager->LoadNext();
            }
            g.Turns(1);
            EXPECT_EQ(below, TopName());
            EXPECT_EQ(nullptr, manager->mCurrentElementWindow);
            EXPECT_EQ(str("nosavedlevel"), Pref("savedlevel"));
            EXPECT_EQ(str("false"), Pref("startednewgame"));
            EXPECT_EQ(str("yes"), Pref("isgamefinished"));
            EXPECT_FALSE(TGameManager::CurrentUserHasSave());
            EXPECT_TRUE(TGameManager::IsGameFinishedBefore());
        });
    }
}

TEST_F(GameFlowTest, ContinuingPlaysTheElementAfterTheSavedOne) {
    Run(kTwoChapters, [](TGameDriver&, TGameManager* manager) {
        EXPECT_EQ(str("nosavedlevel"), TGameManager::GetCurrentUserSavedLevel());
        // The map read afresh is the sample's: its chapter "ch1" is the last, so use the queue.
        EXPECT_EQ(2, manager->CleanQueueUntil("plain"));
        EXPECT_EQ(str("grouped"), manager->mQueue.front()->mName);
        EXPECT_EQ(0, manager->CleanQueueUntil("nowhere"));
        EXPECT_TRUE(manager->mQueue.empty());
    });
}

TEST_F(GameFlowTest, PausesOutsideAChapterPushOneLevelAndInsideAskTheGameWindow) {
    Run(kTwoChapters, [](TGameDriver& g, TGameManager* manager) {
        str const below = TopName();
        manager->PauseRequest(true);
        EXPECT_EQ(str("__modalpausewithoutmenu"), TopName());
        TModalWindow* pause = Top();
        EXPECT_EQ(1024, pause->GetWindowWidth());
        EXPECT_EQ(768, pause->GetWindowHeight());
        manager->PauseRequest(true);
        EXPECT_EQ(pause, Top());
        manager->PauseRequest(false);
        g.Turns(1);
        EXPECT_EQ(below, TopName());

        // In a chapter the game window shows its pause dialog on its next tick.
        manager->LoadNext();
        gamewindow* window = GameWindow(manager);
        manager->PauseRequest(true);
        EXPECT_EQ(str("plain"), TopName());
        EXPECT_TRUE(window->IsPauseRequested());
        EXPECT_FALSE(window->IsPauseDelayed());
        manager->PauseRequest(false);
        EXPECT_FALSE(window->IsPauseRequested());

        // While its loading screen runs, the pause has a level of its own.
        window->QuitToMainMenu();
        ASSERT_TRUE(manager->mLoading);
        manager->PauseRequest(true);
        EXPECT_EQ(str("__modalpausewithoutmenu"), TopName());
        manager->PauseRequest(false);
        EXPECT_EQ(str("Loading Modal"), TopName());
    });
}

TEST_F(GameFlowTest, UnknownKindsAndGroupsAreSkippedWithALogLine) {
    char const map[] = R"(<gamemap><chapters>
        <chapter name="lost"><resources><resgroup name="nosuchgroup"/></resources></chapter>
    </chapters></gamemap><levelmap><element name="lost"/></levelmap>)";
    Run(map, [](TGameDriver& g, TGameManager* manager) {
        g.ClearLog();
        manager->LoadNext();
        EXPECT_NE(std::string::npos, g.Log().find("\"lost\" names the resource group \"nosuchgroup\""))
            << g.Log();
        // The loading screen closes on its own; the chapter starts.
        ASSERT_TRUE(FinishLoading(g, manager));
        EXPECT_NE(nullptr, GameWindow(manager)->GetChapter());

        tElement odd;
        odd.mName = "odd";
        odd.mType = "puppet";
        manager->mQueue.push_back(&odd);
        g.ClearLog();
        GameWindow(manager)->QuitToMainMenu();
        EXPECT_NE(std::string::npos, g.Log().find("\"odd\" has the unknown type \"puppet\"")) << g.Log();
        EXPECT_EQ(nullptr, manager->mCurrentElementWindow);
        manager->mCurrentElement = nullptr;
    });
}
