// The comics player with real Lua states on the driver's clock: scenes queued by a main
// script, the scene counter against the ends of replaced scenes' tasks, resuming, the skip
// path, the fade-out, what the game host is told at the end, and the comics functions' task
// stamping and name look-ups.
#include "comics/animationengine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/gamewindowmessage.h"
#include "comics/ataskmanager.h"
#include "comics/fx_layered_scene.h"
#include "core/io/file.h"
#include "core/platform/platform.h"
#include "core/script/luaapi.h"
#include "core/script/script.h"
#include "core/sprite/sprite.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "ho/support/gamedriver.h"
#include "ho/support/recordinggamehost.h"
#include "tasks/idtask.h"

namespace {

// Lua files served from memory; the texts must outlive the test, so they are kept here.
void AddComicsFile(char const* name, std::string const& text) {
    static std::vector<std::string> texts;
    texts.reserve(64);
    texts.push_back(text);
    TFile::AddMemoryFile(name, const_cast<char*>(texts.back().data()),
                         static_cast<unsigned>(texts.back().size()));
}

// A player on a modal level of its own, its main script run by Start.
class PlayerOnModal {
public:
    // inGame: a cut-scene inside a chapter (the default: no game flow behind most of these
    // tests), else an element of the game map.
    PlayerOnModal(TGameDriver& driver, char const* mainFile, bool inGame = true) : mDriver(driver) {
        mPlayer = new TAnimationEngine;
        mPlayer->SetInGame(inGame);
        mPlayer->SendString(mainFile);
        mModal = new TModalWindow;
        mModal->AdoptChild(mPlayer, false);
        TWindowManager::GetInstance()->PushModal(mModal);
        mModal->SetDefaultFocus(mPlayer);
        mLife = mPlayer->GetLifeToken();
        mPlayer->CInit();
        mPlayer->Start();
    }
    ~PlayerOnModal() {
        if (!Ended()) TWindowManager::GetInstance()->PopModal(mModal->GetIdText());
        TWindowManager::GetInstance()->DispatchMessages();
        mDriver.Turns(2);
    }

    // Runs the modal's tasks every 13 ms for about ms, handing the posted messages out.
    void Step(uint32_t ms) {
        for (uint32_t spent = 0; spent < ms && !Ended(); spent += 13) {
            mDriver.RunTopModalTasks(13);
            TWindowManager::GetInstance()->DispatchMessages();
        }
    }

    // A global of the current script's state, as text ("nil" when unset).
    std::string Global(char const* name) const {
        lua_State* L = mPlayer->GetScript()->GetState();
        lua_getglobal(L, name);
        std::string value = lua_isnil(L, -1) ? "nil" : lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
        lua_pop(L, 1);
        return value;
    }

    // The player has finished, or is gone.
    bool Ended() const { return mLife.expired() || mPlayer->IsFinished(); }

    TAnimationEngine* operator->() const { return mPlayer; }
    TAnimationEngine* Get() const { return mPlayer; }
    TModalWindow* Modal() const { return mModal; }

private:
    TGameDriver& mDriver;
    TAnimationEngine* mPlayer;
    TModalWindow* mModal;
    std::weak_ptr<char> mLife;
};

template <typename TBody>
void WithEngine(TBody body) {
    TGameDriver game;
    game.RunEngine([&](TGameDriver& g) {
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        body(g);
    });
}

TEST(AnimationEngineTest, ScenesPlayInTurnAndTheLastFinishFadesOutForOneSecond) {
    AddComicsFile("comicstest/three.lua",
                  "Comics_PushScene('comicstest/s1.lua'); Comics_PushScene('comicstest/s2.lua');"
                  "Comics_PushScene('comicstest/s3.lua'); Comics_StartScenes(); Comics_Finish()");
    AddComicsFile("comicstest/s1.lua", "scene = 'one'");
    AddComicsFile("comicstest/s2.lua", "scene = 'two'");
    AddComicsFile("comicstest/s3.lua", "scene = 'three'");
    WithEngine([](TGameDriver& g) {
        PlayerOnModal player(g, "comicstest/three.lua");
        EXPECT_EQ(0, player->GetSceneCounter());
        EXPECT_EQ("nil", player.Global("scene"));  // the switch waits for the next tick
        player.Step(13);
        EXPECT_EQ(1, player->GetSceneCounter());
        EXPECT_EQ("one", player.Global("scene"));
        // The scene's fresh state has the player's own functions, bound through its binder.
        for (char const* name : {"Comics_Finish", "Comics_StartScenes", "Comics_PushScene"})
            EXPECT_TRUE(player->GetLuaGlobals().Owns(player->GetScript()->GetState(), name)) << name;
        // A scene that never finishes stays until skipped; each skip plays the next one.
        player.Step(500);
        EXPECT_EQ(1, player->GetSceneCounter());
        for (char const* name : {"two", "three"}) {
            player->BeginFinish();
            player.Step(13);
            EXPECT_EQ(name, player.Global("scene"));
        }
        EXPECT_FALSE(player->IsFinishing());
        // Skipping the last scene ends scene mode and fades out.
        player->BeginFinish();
        player.Step(13);
        EXPECT_FALSE(player->AreScenesStarted());
        EXPECT_TRUE(player->IsFinishing());
        player.Step(13 * 70);
        ASSERT_FALSE(player.Ended());
        EXPECT_GT(player->GetFadeAlpha(), 0.85f);
        int steps = 0;
        while (!player.Ended() && steps < 100) {
            player.Step(13);
            ++steps;
        }
        EXPECT_LE(steps, 10);  // 77 steps of 13 ms: one second
        EXPECT_TRUE(player.Ended());
    });
}

TEST(AnimationEngineTest, EmptyQueueThenFinishFadesOut) {
    AddComicsFile("comicstest/empty.lua", "Comics_StartScenes(); Comics_Finish()");
    WithEngine([](TGameDriver& g) {
        PlayerOnModal player(g, "comicstest/empty.lua");
        EXPECT_FALSE(player->IsFinishing());
        player.Step(13);
        EXPECT_TRUE(player->IsFinishing());
        EXPECT_EQ(0, player->GetSceneCounter());
    });
}

TEST(AnimationEngineTest, AtItsEndThePlayerTellsTheGameHostWhatEndedUnlessTheGameQuits) {
    struct Case {
        char const* what;
        bool hosted;
        bool inGame;
        bool quitting;
        std::vector<std::string> notices;
    } const cases[] = {
        {"an element of the game map", true, false, false, {"finished"}},
        {"a cut-scene in a chapter", true, true, false, {"cut-scene finished: comicstest/hosted.lua"}},
        {"an element while the game quits", true, false, true, {}},
        {"a cut-scene while the game quits", true, true, true, {}},
        {"an element with no game host", false, false, false, {}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        WithEngine([&](TGameDriver& g) {
            // Each run of the engine starts with no files in memory.
            AddComicsFile("comicstest/hosted.lua", "Comics_StartScenes(); Comics_Finish()");
            std::unique_ptr<TRecordingGameHost> host;
            if (c.hosted) host = std::make_unique<TRecordingGameHost>();
            if (host) host->quitting = c.quitting;
            ASSERT_EQ(host.get(), TGameHostInterface::Find());
            {
                PlayerOnModal player(g, "comicstest/hosted.lua", c.inGame);
                for (int steps = 0; steps < 200 && !player.Ended(); ++steps) player.Step(13);
                EXPECT_TRUE(player.Ended());
            }
            if (host) {
                EXPECT_EQ(c.notices, host->notices);
            }
        });
    }
}

TEST(AnimationEngineTest, ReplacedScenesTasksResumeNothingAndTwoEndsResumeTwice) {
    AddComicsFile("comicstest/stale_main.lua",
                  "Comics_PushScene('comicstest/stale1.lua'); Comics_PushScene('comicstest/stale2.lua');"
                  "Comics_StartScenes(); Comics_Finish()");
    // Scene 1 waits on a long task; it is flushed when scene 2 starts and still posts its end.
    AddComicsFile("comicstest/stale1.lua",
                  "return function() Comics_Wait(60000, true); coroutine.yield(); one = 'resumed' end");
    AddComicsFile("comicstest/stale2.lua",
                  "return function() Comics_Wait(100, true); Comics_Wait(200, true); step = 'started';"
                  "coroutine.yield(); step = 'first'; coroutine.yield(); step = 'second' end");
    WithEngine([](TGameDriver& g) {
        PlayerOnModal player(g, "comicstest/stale_main.lua");
        player.Step(13);
        ASSERT_EQ(1, player->GetSceneCounter());
        player->BeginFinish();
        g.RunTopModalTasks(13);  // scene 2 starts; scene 1's task posts "yes" with id 1
        EXPECT_EQ(2, player->GetSceneCounter());
        TWindowManager::GetInstance()->DispatchMessages();
        EXPECT_EQ("started", player.Global("step"));
        player.Step(130);
        EXPECT_EQ("first", player.Global("step"));
        player.Step(130);
        EXPECT_EQ("second", player.Global("step"));
    });
}

TEST(AnimationEngineTest, TaskIdsGrowAcrossScenesAndCarryTheSceneCounter) {
    AddComicsFile("comicstest/ids_main.lua",
                  "Comics_Wait(60000, false); Comics_PushScene('comicstest/ids1.lua');"
                  "Comics_PushScene('comicstest/ids2.lua'); Comics_StartScenes(); Comics_Finish()");
    AddComicsFile("comicstest/ids1.lua", "Comics_Wait(60000, false); KeyPressed()");
    AddComicsFile("comicstest/ids2.lua", "Comics_Wait(60000, false)");
    WithEngine([](TGameDriver& g) {
        PlayerOnModal player(g, "comicstest/ids_main.lua");
        auto tasks = player->GetTaskManager()->GetTasks();
        ASSERT_EQ(1u, tasks.size());
        EXPECT_EQ(1u, tasks.begin()->first);
        EXPECT_EQ(0u, tasks.begin()->second->mScriptId);
        EXPECT_EQ("TATaskManager", std::string(tasks.begin()->second->mOwnerName.c_str()));

        player.Step(13);
        tasks = player->GetTaskManager()->GetTasks();
        ASSERT_EQ(2u, tasks.size());  // the main script's task was flushed
        EXPECT_EQ(2u, tasks.begin()->first);
        EXPECT_EQ(1u, tasks.begin()->second->mScriptId);
        TIDTask* key = tasks.rbegin()->second;
        EXPECT_EQ("KeyPressed", std::string(key->mTypeName.c_str()));
        EXPECT_TRUE(key->mResumable);  // always, it takes no wait flag

        player->BeginFinish();
        player.Step(13);
        tasks = player->GetTaskManager()->GetTasks();
        ASSERT_EQ(1u, tasks.size());
        EXPECT_EQ(4u, tasks.begin()->first);
        EXPECT_EQ(2u, tasks.begin()->second->mScriptId);
    });
}

TEST(AnimationEngineTest, StopByTypeEndsOnlyTremorsAndMissingNamesNeverStrandAScript) {
    AddComicsFile("comicstest/names.lua",
                  "return function()"
                  "  Comics_LayerCreate({name = 'page', x = 10, y = 20});"
                  "  Comics_SpriteCreate({layer = 'page', name = 'rock', texture = 'comics.page1'});"
                  "  Comics_SpriteTremor('rock', 0.1, 3, 3, false);"
                  "  Comics_SpriteTremor('page', 0.1, 3, 3, false);"
                  "  Comics_SpriteAlphaOscillation('rock', 0.5, 0.2, 0.8, false);"
                  "  Comics_SpriteSetScaleXY('rock', 2, 2); Comics_SpriteSetScaleXY('rock', 2, 2);"
                  "  Comics_SpriteSetXY('nothing', 5, 5); Comics_LayerSetParams('nothing', 0.5, false);"
                  // A layer is no sprite for a sprite move: the script still goes on.
                  "  Comics_SpriteMove('page', 300, 300, 0.1, true); coroutine.yield(); moved = 'yes';"
                  "  Comics_Lightning_simple('nothing', 1, true); coroutine.yield(); lit = 'yes';"
                  "  Comics_DialogCreate('d', 'no_such_label', 'no_such_portrait', false);"
                  "end");
    WithEngine([](TGameDriver& g) {
        PlayerOnModal player(g, "comicstest/names.lua");
        TFX_Layered_Scene* scene = player->GetScene();
        auto rock = scene->GetSprite("rock");
        ASSERT_TRUE(rock);
        EXPECT_FLOAT_EQ(4.0f, rock->mDrawSpec.mMatrix[0].x);
        EXPECT_FLOAT_EQ(4.0f, rock->mDrawSpec.mMatrix[1].y);

        player.Step(52);
        EXPECT_EQ("yes", player.Global("moved"));
        EXPECT_EQ("yes", player.Global("lit"));
        auto page = scene->GetLayer("page");
        EXPECT_NEAR(10.0f, page->mDrawSpec.mMatrix[2].x, 3.5f);  // trembling, not moved to 300

        auto count = [&](char const* type) {
            int n = 0;
            for (auto const& entry : player->GetTaskManager()->GetTasks())
                n += entry.second->mTypeName == str(type) ? 1 : 0;
            return n;
        };
        EXPECT_EQ(2, count("SpriteTremor"));
        EXPECT_EQ(1, count("Comics_dialog"));
        luaL_dostring(player->GetScript()->GetState(), "Task_StopByRunController('SpriteTremor')");
        player.Step(300);
        EXPECT_EQ(0, count("SpriteTremor"));
        EXPECT_EQ(1, count("SpriteAlphaOscillation"));
    });
}

// The numbers of the comics functions' tables are kept sane: NaN, the infinities and huge values
// each give a log line and a value the scene can use, never an unchecked conversion to an int.
TEST(AnimationEngineTest, HostileNumbersInTheComicsTablesAreKeptSane) {
    AddComicsFile("comicstest/hostile.lua",
                  "return function()"
                  "  for _, V in ipairs({0/0, 1/0, -1/0, 1e10, -1e10}) do"
                  "    Comics_LayerCreate({name = 'page', x = V, y = V, alpha = V, slayer = V});"
                  "    Comics_SpriteCreate({layer = 'page', name = 'rock', texture = 'comics.page1',"
                  "                         x = V, y = V, alpha = V, slayer = V});"
                  "    Comics_SpriteCreate({layer = 'page', name = 'anim', anim = true, texture = 'none',"
                  "                         x = V, y = V, alpha = V, slayer = V});"
                  "    Comics_ParticleCreate({layer = 'page', name = 'dust', luafile = 'fx/sparkle.lua',"
                  "                           x = V, y = V, slayer = V});"
                  "    Comics_TextCreate({layer = 'page', name = 'words', text = 'Hi', size = V,"
                  "                       x = V, y = V, alpha = V, slayer = V});"
                  "    Comics_Wait(30, true); coroutine.yield();"
                  "    Comics_ParticleRemove('dust'); Comics_LayerRemove('page');"
                  "    rounds = (rounds or 0) + 1;"
                  "  end "
                  "end");
    WithEngine([](TGameDriver& g) {
        g.ClearLog();
        PlayerOnModal player(g, "comicstest/hostile.lua");
        for (int i = 0; i < 12 && player.Global("rounds") != "5"; ++i) {
            player.Step(39);
            g.DrawFrame();
        }
        EXPECT_EQ("5", player.Global("rounds"));
        for (char const* function : {"Comics_LayerCreate: \"x\"", "Comics_SpriteCreate: \"slayer\"",
                                     "Comics_ParticleCreate: \"y\"", "Comics_TextCreate: \"size\""}) {
            EXPECT_NE(std::string::npos, g.Log().find(function)) << function;
        }
    });
}

TEST(AnimationEngineTest, ContinueLabelPulsesWithinItsRangeAndFollowsTheCues) {
    AddComicsFile("comicstest/idle.lua", "idle = true");
    WithEngine([](TGameDriver& g) {
        PlayerOnModal player(g, "comicstest/idle.lua");
        float low = 1.0f;
        float high = 0.0f;
        for (int i = 0; i < 300; ++i) {
            player.Step(i % 7 == 0 ? 26 : 13);
            low = std::fmin(low, player->GetContinueLabelAlpha());
            high = std::fmax(high, player->GetContinueLabelAlpha());
        }
        EXPECT_EQ(0.5f, low);
        EXPECT_EQ(1.0f, high);
        EXPECT_FALSE(player->IsContinueLabelVisible());
        GameWindowMessage::Send("Notify", "TATaskManager", "ClickSeen");
        TWindowManager::GetInstance()->DispatchMessages();
        EXPECT_TRUE(player->IsContinueLabelVisible());
        GameWindowMessage::Send("Notify", "TATaskManager", "ClickNotSeen");
        TWindowManager::GetInstance()->DispatchMessages();
        EXPECT_FALSE(player->IsContinueLabelVisible());
    });
}

TEST(AnimationEngineTest, MissingScriptLeavesAnEmptySceneThatTheSkipEnds) {
    WithEngine([](TGameDriver& g) {
        PlayerOnModal player(g, "comicstest/not_there.lua");
        player.Step(500);
        EXPECT_FALSE(player->IsFinishing());
        player->BeginFinish();
        player.Step(1100);
        EXPECT_TRUE(player.Ended());
    });
}

// The player goes while its tasks run, before or after its modal level: nothing dangles.
TEST(AnimationEngineTest, PlayerDestroyedBeforeOrAfterItsModalIsClean) {
    AddComicsFile("comicstest/busy.lua",
                  "Comics_LayerCreate({name = 'page'}); Comics_LayerAlpha('page', 0, 0.1, true);"
                  "Comics_Wait(60000, true); BlackBarsAlpha(0, 0.1, true)");
    WithEngine([](TGameDriver& g) {
        for (bool playerFirst : {true, false}) {
            PlayerOnModal player(g, "comicstest/busy.lua");
            player.Step(26);
            ASSERT_EQ(3u, player->GetTaskManager()->GetTasks().size());
            if (playerFirst) {
                player->Suicide();
                g.Turns(2);
            } else {
                TWindowManager::GetInstance()->PopModal(player.Modal()->GetIdText());
                g.Turns(2);
                break;  // the player went with its modal
            }
        }
    });
}

}  // namespace
