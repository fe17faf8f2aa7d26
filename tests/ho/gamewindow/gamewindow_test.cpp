// The game window on the headless engine, on its own modal level as the game flow puts it up,
// its animation stepped on the virtual clock: the chapter's window tree and registry, the
// chapter saved when the window is left during play or at quit and cleared when it is
// finished (once either way), the pause dialog shown at once or after the delay and the
// pause block, Escape, the wide effect's text and the random range.
#include "gamewindow/gamewindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ambience/ambientsystem.h"
#include "ambience/streamtask.h"
#include "base/blocksystem.h"
#include "base/luaglobalbinder.h"
#include "base/luaglobals.h"
#include "base/supercommanderscript.h"
#include "base/telement.h"
#include "base/wiseguy.h"
#include "commander/supercommander.h"
#include "core/platform/event.h"
#include "core/platform/platform.h"
#include "core/prefs/prefs.h"
#include "core/render/drawspec.h"
#include "core/script/luabind.h"
#include "core/script/script.h"
#include "core/sprite/sprite.h"
#include "core/window/modalwindow.h"
#include "core/window/screen.h"
#include "core/window/windowmanager.h"
#include "cursor/overlaycursor.h"
#include "effects/fx_screen.h"
#include "frontend/settings.h"
#include "game/gamemanager.h"
#include "game/windowtypetable.h"
#include "gamewindow/gamescreen.h"
#include "gamewindow/taskmanager.h"
#include "ho/support/gamedriver.h"
#include "ho/support/savewritelog.h"
#include "hud/gui.h"
#include "hud/wide_fx.h"
#include "save/savesystem.h"
#include "scene/chapter.h"
#include "soundsystem/soundsystem.h"

namespace {

gamewindow* gResumeTextWindow = nullptr;

// Called from a commander script: the wide effect's text, resumed by that script.
void ResumeTextFromScript(str label) {
    gResumeTextWindow->Wide_FX_ResumeText(label);
}

class GameWindowTest : public ::testing::Test {
protected:
    using TBody = std::function<void(TGameDriver&)>;

    // The engine with the singletons a chapter uses and one player profile.
    void Run(TBody const& body) {
        game.RunEngine([&](TGameDriver& g) {
            ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
            OverlayCursor::Create(TPoint(1, 1));
            TSettings::CreateSettings()->CreateNewUser("Ann");
            SuperCommander::GetInstance();
            element.mName = "ch1";
            element.mType = "chapter";
            element.mStartLevel = "hall";
            body(g);
            PopAll();
            g.Turns(2);
            TWiseGuy::Shutdown();
            TGameManager::Shutdown();
            SuperCommander::Shutdown();
            TSettings::DeleteSettings();
            OverlayCursor::ShutDown();
        });
    }
    // A game window on its level, started as the game flow starts a chapter without groups.
    gamewindow* Open(str elementString = str()) {
        level = new TModalWindow;
        level->SetName(element.mName);
        auto* window = new gamewindow;
        level->AdoptChild(window, false);
        TWindowManager::GetInstance()->PushModal(level);
        window->CInit();
        window->SendString(elementString);
        window->SendChapterData(&element);
        window->Start();
        return window;
    }
    static void PopAll() {
        TWindowManager* windows = TWindowManager::GetInstance();
        while (TModalWindow* top = windows->GetTopModalWindow()) {
            if (top == static_cast<TModalWindow*>(windows->GetScreen())) break;
            windows->PopModal(top->GetIdText());
        }
    }
    static str TopName() { return TWindowManager::GetInstance()->GetTopModalWindow()->GetName(); }
    static str Pref(char const* key) {
        TPrefs* prefs = TSettings::GetInstance()->mPrefs.get();
        return prefs->GetStr(key, "", prefs->GetInt("curuser", 0, -1));
    }

    TGameDriver game;
    tElement element;
    TModalWindow* level = nullptr;
};

}  // namespace

TEST_F(GameWindowTest, StartBuildsTheChapterWithItsWindowsAndRegistry) {
    Run([&](TGameDriver&) {
        gamewindow* window = Open();
        EXPECT_STREQ("GameWindow", window->GetName().c_str());
        EXPECT_STREQ("gamewindow", window->GetTypeName());
        EXPECT_EQ(TRect(0, 0, 1024, 768), window->GetRect());
        EXPECT_EQ(window, level->GetDefaultFocus());
        EXPECT_TRUE(window->IsRunning());

        // Back to front: the game screen with the scene effects, then the HUD with its own.
        gamescreen* screen = window->GetGameScreen();
        TGui* gui = window->GetGui();
        ASSERT_NE(nullptr, screen);
        ASSERT_NE(nullptr, gui);
        ASSERT_EQ(2u, window->GetChildren().size());
        EXPECT_EQ(gui, window->GetChildren().front());  // adopted last, hit-tested first
        EXPECT_TRUE(screen->HasChild(window->GetSceneEffects()));
        EXPECT_TRUE(gui->HasChild(window->GetGuiEffects()));
        EXPECT_EQ(window->GetBlockSystem(), gui->mBlockSystem);
        EXPECT_EQ(window->GetChapter(), screen->GetChapter());

        // The chapter's rooms come from its element; the HUD's fader starts to clear.
        ASSERT_NE(nullptr, dynamic_cast<TSaveSystem*>(window->GetChapter()->GetSaver()));
        EXPECT_STREQ("hall", window->GetChapter()->GetLocation().c_str());
        TTaskManager* tasks = window->GetTaskManager();
        EXPECT_EQ(1u, tasks->FindTasks("GuiFade").size());

        EXPECT_EQ(level->GetClock(), tasks->mClock);
        EXPECT_EQ(window->GetChapter(), tasks->mChapter);
        EXPECT_EQ(gui, tasks->mGui);
        EXPECT_EQ(level, tasks->mModal);
        EXPECT_EQ(window, tasks->mGameWindow);

        TWiseGuy* registry = TWiseGuy::GetInstance();
        EXPECT_EQ(window->GetChapter(), registry->mChapter);
        EXPECT_EQ(screen, registry->mGameScreen);
        EXPECT_EQ(gui, registry->mGui);
        EXPECT_EQ(tasks, registry->mTaskManager);
        EXPECT_EQ(window->GetBlockSystem(), registry->mBlockSystem);
        EXPECT_EQ(str("true"), Pref("startednewgame"));

        // Scripts' small services.
        EXPECT_STREQ("Lady", window->GetHeroName().c_str());
        EXPECT_TRUE(window->CheckStr("a", "a"));
        EXPECT_FALSE(window->CheckStr("a", "b"));
        window->Wide_FX(true);
        EXPECT_TRUE(gui->IsWideFXOn());
        EXPECT_FALSE(screen->IsActive());
        window->Wide_FX(false);
        EXPECT_TRUE(screen->IsActive());
    });
}

TEST_F(GameWindowTest, AnElementStringLeavesTheRoomsToTheSnapshot) {
    Run([&](TGameDriver&) {
        gamewindow* window = Open("load");
        ASSERT_NE(nullptr, window->GetChapter());
        EXPECT_STREQ("ch1", window->GetChapter()->GetElementName().c_str());
        EXPECT_EQ(nullptr, window->GetChapter()->GetSaver());
        EXPECT_TRUE(window->GetChapter()->GetLocation().empty());
    });
}

TEST_F(GameWindowTest, IsMadeByItsTypeNameInTheTableRow) {
    std::vector<TWindowTypeTable::TRow> const& rows = TWindowTypeTable::Rows();
    auto row = std::find_if(rows.begin(), rows.end(), [](TWindowTypeTable::TRow const& r) {
        return std::string(r.name) == "GameWindow";
    });
    ASSERT_NE(rows.end(), row);
    EXPECT_EQ(gamewindow::ClassId(), row->classId());
    Run([&](TGameDriver&) {
        TWindow* made = TWindow::CreateFromId(gamewindow::ClassId());
        ASSERT_NE(nullptr, made);
        EXPECT_NE(nullptr, TWindow::GetCast<gamewindow>(made));
        delete made;  // never started: nothing to save
    });
}

// How the chapter's progress goes when its window goes: saved when left during play or at
// quit, cleared (with the element stored as the saved level) when finished; once each way.
TEST_F(GameWindowTest, TheChapterIsSavedOrClearedOnceAsItEnds) {
    struct TCase {
        char const* what;
        bool finish;    // QuitToMainMenu before the window goes
        bool quitting;  // the program quits
        int saves;
        int clears;
    };
    TCase const cases[] = {
        {"left during play", false, false, 1, 0},
        {"finished", true, false, 0, 1},
        {"program quits", false, true, 1, 0},
    };
    for (TCase const& c : cases) {
        SCOPED_TRACE(c.what);
        Run([&](TGameDriver& g) {
            TGameManager* manager = TGameManager::GetInstance();
            gamewindow* window = Open();
            manager->mCurrentElement = &element;
            manager->mCurrentElementWindow = window;
            TSaveWriteLog saves("ch1");
            saves.Install();
            manager->mQuitting = c.quitting;
            // What comes next plays nothing (an unknown kind).
            tElement next;
            next.mName = "next";
            next.mType = "none";
            manager->mQueue.push_back(&next);
            if (c.finish) {
                window->QuitToMainMenu();
                EXPECT_FALSE(window->IsRunning());
                EXPECT_TRUE(window->IsChapterEnded());
                EXPECT_EQ(str("ch1"), Pref("savedlevel"));
                // The save was cleared while the chapter still stood; the next element was taken.
                EXPECT_EQ(std::vector<std::string>{""}, saves.writes);
                EXPECT_TRUE(manager->mQueue.empty());
                EXPECT_EQ(&next, manager->mCurrentElement);
                manager->mCurrentElement = nullptr;
                window->QuitToMainMenu();  // once only
            } else {
                manager->mQueue.clear();
                PopAll();
            }
            g.Turns(2);  // the window is destroyed
            EXPECT_EQ(c.saves, saves.Saves());
            EXPECT_EQ(c.clears, saves.Clears());
            // What stays stored: the chapter's progress, or nothing for a finished one.
            EXPECT_EQ(c.saves > 0, saves.Stored().find("<chapter") == 0) << saves.Stored();
            EXPECT_EQ(c.clears > 0, saves.Stored().empty());
            // The registry and the game manager let go of the chapter.
            EXPECT_EQ(nullptr, TWiseGuy::GetInstance()->mChapter);
            EXPECT_EQ(nullptr, manager->mCurrentElementWindow);
            EXPECT_EQ(nullptr, manager->mCurrentElement);
            EXPECT_TRUE(SuperCommander::GetInstance()->GetStop());
        });
    }
}

TEST_F(GameWindowTest, ALeftWindowDoesNotForgetTheNextElement) {
    Run([&](TGameDriver& g) {
        TGameManager* manager = TGameManager::GetInstance();
        gamewindow* window = Open();
        manager->mCurrentElementWindow = window;
        window->EndChapter();
        // The game manager moved on before the window was freed.
        tElement next;
        gamewindow other;
        manager->mCurrentElement = &next;
        manager->mCurrentElementWindow = &other;
        PopAll();
        g.Turns(2);
        EXPECT_EQ(&next, manager->mCurrentElement);
        EXPECT_EQ(&other, manager->mCurrentElementWindow);
        // A window that is not the current one changes nothing either.
        manager->NotifyElementQuit(window);
        EXPECT_EQ(&other, manager->mCurrentElementWindow);
        manager->mCurrentElementWindow = nullptr;
        manager->mCurrentElement = nullptr;
    });
}

TEST_F(GameWindowTest, PauseRequestsShowThePauseDialogWhenDue) {
    Run([&](TGameDriver& g) {
        gamewindow* window = Open();
        str const gameLevel = TopName();
        g.RunTopModalTasks(gamewindow::kStepMs);  // the first tick takes the clock

        // Undelayed: on the next tick.
        window->SetRequestToPause(true, false);
        g.RunTopModalTasks(gamewindow::kStepMs);
        EXPECT_EQ(str("scripts/pause.lua"), TopName());
        EXPECT_FALSE(window->IsPauseRequested());
        PopAll();
        g.Turns(1);

        window = Open();
        g.RunTopModalTasks(gamewindow::kStepMs);
        // Delayed while the pause block is held: not before it is released.
        window->GetBlockSystem()->AddBlock(TBlockSystem::kPauseMenu, 1);
        window->SetRequestToPause(true, true);
        for (int i = 0; i < 10; ++i) g.RunTopModalTasks(200);
        EXPECT_EQ(gameLevel, TopName());
        EXPECT_GE(window->GetPauseTimer(), 1.0f);
        window->GetBlockSystem()->RemoveBlock(TBlockSystem::kPauseMenu, 1);
        g.RunTopModalTasks(gamewindow::kStepMs);
        EXPECT_EQ(str("scripts/pause.lua"), TopName());
        EXPECT_FALSE(window->IsPauseRequested());
        EXPECT_FLOAT_EQ(0.0f, window->GetPauseTimer());
        PopAll();
        g.Turns(1);

        // Delayed without the block: after 1.0 s of window time, not before.
        window = Open();
        g.RunTopModalTasks(gamewindow::kStepMs);
        window->SetRequestToPause(true, true);
        for (int i = 0; i < 9; ++i) g.RunTopModalTasks(100);
        EXPECT_EQ(gameLevel, TopName());
        g.RunTopModalTasks(100);
        EXPECT_EQ(str("scripts/pause.lua"), TopName());
        PopAll();
        g.Turns(1);

        // A withdrawn request forgets the time waited and shows nothing.
        window = Open();
        g.RunTopModalTasks(gamewindow::kStepMs);
        window->SetRequestToPause(true, true);
        g.RunTopModalTasks(500);
        window->SetRequestToPause(false, false);
        EXPECT_FLOAT_EQ(0.0f, window->GetPauseTimer());
        g.RunTopModalTasks(2000);
        EXPECT_EQ(gameLevel, TopName());
    });
}

TEST_F(GameWindowTest, EscapeShowsThePauseDialogUnlessBlockedAndIsNeverConsumed) {
    Run([&](TGameDriver&) {
        gamewindow* window = Open();
        str const gameLevel = TopName();
        EXPECT_FALSE(window->OnKeyDown('a', 0));
        EXPECT_EQ(gameLevel, TopName());
        window->GetBlockSystem()->AddBlock(TBlockSystem::kPauseMenu, 1);
        EXPECT_FALSE(window->OnKeyDown(TEvent::kEscape, 0));
        EXPECT_EQ(gameLevel, TopName());
        window->GetBlockSystem()->RemoveBlock(TBlockSystem::kPauseMenu, 1);
        OverlayCursor::GetInstance()->SetCursor("cur_hand");
        EXPECT_FALSE(window->OnKeyDown(TEvent::kEscape, 0));
        EXPECT_EQ(str("scripts/pause.lua"), TopName());
        EXPECT_EQ(str("cur_normal"), OverlayCursor::GetInstance()->GetCursorName());
    });
}

TEST_F(GameWindowTest, WideEffectTextResumesTheScriptRunningNow) {
    Run([&](TGameDriver& g) {
        gamewindow* window = Open();
        gResumeTextWindow = window;
        SuperCommander* commander = SuperCommander::GetInstance();
        LuaBindFunction(commander->GetScript()->GetState(), "ResumeTextHere", &ResumeTextFromScript);
        TGui* gui = window->GetGui();
        TWide_FX* panel = gui->GetMessagePanel();
        ASSERT_NE(nullptr, panel);
        // The panel is on, as in story mode; it shows the line the script set.
        gui->SetWide_FX(true);
        g.RunCommander("ResumeTextHere('missing')", "obj");
        EXPECT_TRUE(g.TurnUntil([&] { return panel->GetShownText() == str("Not_String.XML_missing"); }, 400))
            << panel->GetShownText().c_str();
        EXPECT_NE(0u, gui->GetWideFXScriptId());
        EXPECT_EQ(commander->GetNextId() - 1, gui->GetWideFXScriptId());
        gResumeTextWindow = nullptr;
    });
}

TEST_F(GameWindowTest, RandomRangeStaysWithinItsBounds) {
    struct TCase {
        int lo, hi;
        int min, max;  // the bounds in order
    };
    TCase const cases[] = {
        {5, 5, 5, 5},
        {1, 3, 1, 3},
        {3, 1, 1, 3},
        {-2, 2, -2, 2},
        {INT_MIN, INT_MAX, INT_MIN, INT_MAX},
        {INT_MAX - 1, INT_MAX, INT_MAX - 1, INT_MAX},
    };
    Run([&](TGameDriver&) {
        gamewindow window;
        for (TCase const& c : cases) {
            SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi));
            std::set<int> seen;
            for (int i = 0; i < 400; ++i) {
                int const value = window.GetRandomRange(c.lo, c.hi);
                ASSERT_GE(value, c.min);
                ASSERT_LE(value, c.max);
                seen.insert(value);
            }
            // Small ranges are covered whole.
            if (static_cast<long long>(c.max) - c.min < 5) {
                EXPECT_EQ(static_cast<size_t>(c.max - c.min + 1), seen.size());
            }
        }
    });
}

TEST_F(GameWindowTest, PassesCommanderScriptsOnAndNotesFinishedCutScenes) {
    Run([&](TGameDriver& g) {
        gamewindow* window = Open();
        SuperCommanderScript::Send("deliveredHere = 5", "");
        g.Turns(2);
        EXPECT_EQ("5", g.EvalCommander("deliveredHere"));

        TGameManager* manager = TGameManager::GetInstance();
        manager->mCurrentElementWindow = window;
        manager->NotifyInGameComicsFinish("intro_comic");
        EXPECT_STREQ("finished", window->GetChapter()->GetGlobalState("intro_comic", "").c_str());
        manager->mCurrentElementWindow = nullptr;
    });
}

TEST_F(GameWindowTest, TheChapterScriptsReachTheHandAndTheCursor) {
    Run([&](TGameDriver& g) {
        Open();
        // The names the cursor binds, as a binder records them on a state of the test's.
        std::vector<str> names;
        lua_State* scratch = luaL_newstate();
        TLuaGlobalBinder probe(scratch, std::make_shared<TLuaLiveness>(), "the test", &names);
        OverlayCursor::RegisterLuaFunctions(probe);
        lua_close(scratch);
        EXPECT_EQ(5u, names.size());
        for (str const& name : names)
            EXPECT_EQ("function", g.EvalCommander(std::string("type(") + name.c_str() + ")")) << name.c_str();
        OverlayCursor* cursor = OverlayCursor::GetInstance();
        cursor->PickUpItem("key", TSprite::Create(0));
        EXPECT_EQ("key", g.EvalCommander("GetItemInHand()"));
        EXPECT_EQ("true", g.EvalCommander("CheckItemInHand('key')"));
        g.RunCommander("ClearHand(); SetCursor('cur_disable')");
        EXPECT_FALSE(cursor->IsItemInHand());
        EXPECT_EQ(OverlayCursor::kCursorDisable, cursor->GetCursorType());
    });
}

TEST_F(GameWindowTest, BindsTheSoundAndAmbienceFunctionsAndDrivesTheAmbience) {
    Run([&](TGameDriver& g) {
        Open();
        lua_State* L = SuperCommander::GetExisting()->GetScript()->GetState();
        TLuaGlobals const& sound = TSoundSystem::GetInstance()->GetLuaGlobals();
        TLuaGlobals const& ambience = TAmbientSystem::GetInstance()->GetLuaGlobals();
        EXPECT_EQ(12u, sound.GetNames().size());
        EXPECT_EQ(2u, ambience.GetNames().size());
        for (TLuaGlobals const* owner : {&sound, &ambience}) {
            for (str const& name : owner->GetNames()) EXPECT_TRUE(owner->Owns(L, name)) << name.c_str();
        }
        // "KillNamedSound" belongs to the comics scenes only.
        EXPECT_EQ("nil", g.EvalCommander("type(KillNamedSound)"));
        // The ambience's task runs in the chapter's level.
        TStreamTask* task = TAmbientSystem::GetInstance()->GetStreamTask();
        ASSERT_NE(nullptr, task);
        EXPECT_TRUE(level->GetTaskList()->Contains(task));
        PopAll();
        g.Turns(2);
        EXPECT_EQ(nullptr, TAmbientSystem::GetInstance()->GetStreamTask());
        TSoundSystem::Shutdown();
        TAmbientSystem::Shutdown();
    });
}
