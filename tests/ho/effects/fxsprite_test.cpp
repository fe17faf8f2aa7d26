// Particle-effect sprites and their tasks on the headless engine, with effects given as Lua
// text: fixed steps, effects that finish, batches, the shared task's life, and variables set
// in a running effect.
#include "effects/fxsprite.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/platform/platform.h"
#include "core/script/luaapi.h"
#include "core/script/script.h"
#include "core/window/modalwindow.h"
#include "effects/fx_scene.h"
#include "effects/fx_screen.h"
#include "effects/fxspriteanimtask.h"
#include "ho/support/gamedriver.h"

namespace {

// Exercises particle sprites from creation to removal: the tests write small Lua effects, attach
// them to a sprite tree, draw it, move the clock on and call Animate, then read back script
// globals, parents, layers, positions and log text. The order matters, since a sprite takes steps
// after it has been drawn, and a finished one leaves its parent on a later draw. Effects run
// either on a task the test or a layer supplies, or on one shared task that batches use too. Local
// helpers reduce vectors to comparable pairs and read numbers out of an effect's Lua state.
std::pair<float, float> XY(TVec2 const& v) {
    return {v.x, v.y};
}
// Drops the third component, so a position row such as mDrawSpec.mMatrix[2] compares as a plain x,
// y pair.
std::pair<float, float> XY(TVec3 const& v) {
    return {v.x, v.y};
}

// A number global of the sprite's own effect script; -1 when it is not a number.
double EffectGlobal(boost::shared_ptr<TFxSprite> const& sprite, char const* name) {
    // The tests expect counts and values of zero or more, so the -1 for an absent script fails the
    // comparison instead of passing as a real reading.
    TScript* script = sprite->GetSystem().GetScript();
    if (!script) return -1;
    lua_State* L = script->GetState();
    lua_getglobal(L, name);
    // lua_isnumber also accepts a string that converts to a number, so a variable holding "2"
    // reads as 2 here.
    double const value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : -1;
    // Takes the global off again, leaving the effect's Lua stack at the height it had before the
    // call.
    lua_pop(L, 1);
    return value;
}

TEST(FxSpriteTest, TheTaskAdvancesDrawnSpritesInTwelveMillisecondSteps) {
    TGameDriver game;
    game.RunEngine([](TGameDriver& g) {
        // A fatal assertion inside OpenDisplay returns only from that function; the wrapper makes
        // this lambda stop as well, before it uses a display that did not open.
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        // Declared before the sprites because they are handed its raw address: locals go in
        // reverse order, so parent and sprite are released while the task still exists.
        TFxSpriteAnimTask task(true);
        auto parent = TSprite::Create(0);
        auto sprite = TFxSprite::Create(0,
                                        "SetNumParticles(4)\nfxSteps = 0\n"
                                        "function Update(seconds) fxSteps = fxSteps + 1 end\n",
                                        &task);
        parent->AddChild(sprite);
        ASSERT_EQ(1u, task.GetSpriteCount());
        // Never drawn: not advanced.
        TGameDriver::Advance(30);
        EXPECT_TRUE(task.Animate());
        EXPECT_EQ(0, EffectGlobal(sprite, "fxSteps"));
        // One draw is enough. The loop below does not draw again, and the sprite keeps taking
        // steps.
        parent->Draw(TDrawSpec(), -1);
        EXPECT_TRUE(sprite->WasDrawn());
        // The locus is the sprite's place in its parent; "up" the parent's y axis upwards.
        EXPECT_EQ(std::make_pair(0.0f, 0.0f), XY(sprite->GetLocus()));
        EXPECT_EQ(std::make_pair(0.0f, -1.0f), XY(sprite->GetUp()));
        struct Case {
            uint32_t ms;
            // The expected count is ms / 12 rounded down, with a ceiling of 4: 30 gives 2, 70
            // would give 5 but gives 4, and 1000 would give 83 but gives 4. Time left over is not
            // carried on: 11 gives 0, and the following 13 gives 1, where a carried total of 24
            // would give 2.
            int steps;
        } const cases[] = {{30, 2}, {70, 4}, {11, 0}, {13, 1}, {1000, 4}};
        // The script's counter is not reset between cases, so each check compares with the running
        // sum.
        int total = 0;
        for (Case const& c : cases) {
            SCOPED_TRACE(c.ms);
            TGameDriver::Advance(c.ms);
            task.Animate();
            total += c.steps;
            EXPECT_EQ(total, EffectGlobal(sprite, "fxSteps"));
        }
    });
}

TEST(FxSpriteTest, AFinishedEffectLeavesItsParentAndItsTaskButNotItsLayer) {
    TGameDriver game;
    game.RunEngine([](TGameDriver& g) {
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        auto room = TSprite::Create(0);
        TFX_Scene layer(nullptr, room);
        layer.CreateParticle("flash", "SetNumParticles(2)\nfunction Update(seconds) Done() end\n", 100, 100);
        auto flash = layer.GetParticle("flash");
        ASSERT_TRUE(flash);
        EXPECT_EQ(room.get(), flash->mParent);
        room->Draw(TDrawSpec(), -1);
        EXPECT_EQ(std::make_pair(100.0f, 100.0f), XY(flash->GetLocus()));
        // 13 ms covers one 12 ms step, and the effect calls Done() in its first Update.
        TGameDriver::Advance(13);
        layer.GetParticleTask()->Animate();
        EXPECT_TRUE(flash->IsDone());
        EXPECT_EQ(room.get(), flash->mParent);  // until the next draw
        room->Draw(TDrawSpec(), -1);
        EXPECT_EQ(nullptr, flash->mParent);
        TGameDriver::Advance(13);
        // The task's count is checked only after this further Animate, which follows the draw that
        // detached the sprite.
        layer.GetParticleTask()->Animate();
        EXPECT_EQ(0u, layer.GetParticleTask()->GetSpriteCount());
        // The layer still finds the finished sprite by name, although neither the parent nor the
        // task has it now.
        EXPECT_EQ(flash, layer.GetParticle("flash"));

        // A file that does not load: a sprite all the same, never advanced, and a log line.
        g.ClearLog();
        layer.CreateParticle("broken", "fx/no_such_effect.lua", 0, 0);
        EXPECT_TRUE(layer.GetParticle("broken"));
        EXPECT_EQ(0u, layer.GetParticleTask()->GetSpriteCount());
        EXPECT_NE(std::string::npos, g.Log().find("no_such_effect"));
    });
}

TEST(FxSpriteTest, ABatchHangsItsEffectsUnderTheParentOnTheirLayers) {
    TGameDriver game;
    game.RunEngine([](TGameDriver& g) {
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        // The process id in the name keeps test runs going on at the same time out of each other's
        // files.
        std::filesystem::path const dir =
            std::filesystem::temp_directory_path() / ("velmora-fxbatch-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before CreateBatch reads it.
        std::ofstream(dir / "pair.lua")
            << "CreateFx{x = 10, y = 20, layer = -1, spec = 'SetNumParticles(2)'}\n"
               "CreateFx{x = 30, layer = 0.7}\n";
        // A "gParent" that is not a live particle sprite makes nothing.
        std::ofstream(dir / "forged.lua") << "gParent = nil\nCreateFx{x = 1}\n";
        std::string const folder = "::" + dir.string() + "/";

        auto parent = TFxSprite::Create(0);
        ASSERT_TRUE(TFxSprite::CreateBatch(parent, str((folder + "pair.lua").c_str())));
        ASSERT_EQ(2u, parent->mChildren.size());
        auto below = boost::dynamic_pointer_cast<TFxSprite>(parent->mChildren[0]);
        auto above = boost::dynamic_pointer_cast<TFxSprite>(parent->mChildren[1]);
        ASSERT_TRUE(below && above);
        EXPECT_EQ(-1, below->mLayer);
        // The fractional layer 0.7 becomes 0, while -1 stays and sorts first among the children.
        EXPECT_EQ(0, above->mLayer);
        EXPECT_EQ(std::make_pair(10.0f, 20.0f), XY(below->mDrawSpec.mMatrix[2]));
        // The second entry gives no y, which counts as 0.
        EXPECT_EQ(std::make_pair(30.0f, 0.0f), XY(above->mDrawSpec.mMatrix[2]));
        // The child with an effect runs on the shared task; the empty one on none.
        ASSERT_NE(nullptr, TFxSprite::PeekAnimTask());
        EXPECT_EQ(1u, TFxSprite::PeekAnimTask()->GetSpriteCount());
        parent->Draw(TDrawSpec(), -1);
        EXPECT_TRUE(below->WasDrawn());
        EXPECT_TRUE(above->WasDrawn());

        g.ClearLog();
        auto lone = TFxSprite::Create(0);
        TFxSprite::CreateBatch(lone, str((folder + "forged.lua").c_str()));
        EXPECT_TRUE(lone->mChildren.empty());
        EXPECT_NE(std::string::npos, g.Log().find("gParent"));
        std::filesystem::remove_all(dir);
    });
}

TEST(FxSpriteTest, ABatchsHostileNumbersAreKeptSane) {
    TGameDriver game;
    game.RunEngine([](TGameDriver& g) {
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        std::filesystem::path const dir =
            std::filesystem::temp_directory_path() / ("velmora-fxhostile-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "hostile.lua") << "CreateFx{x = 0/0, y = 1/0, layer = 1e10}\n"
                                              "CreateFx{x = -1/0, y = 1e300, layer = -1/0}\n";
        g.ClearLog();
        auto parent = TFxSprite::Create(0);
        ASSERT_TRUE(TFxSprite::CreateBatch(parent, str(("::" + (dir / "hostile.lua").string()).c_str())));
        ASSERT_EQ(2u, parent->mChildren.size());
        // Sorted by layer: the one whose layer had no meaning sits at 0, below the clamped one.
        EXPECT_EQ(0, parent->mChildren[0]->mLayer);
        // 1e10 is beyond a 32-bit int and is held at its largest value, so the entry written first
        // in the file ends up second among the children.
        EXPECT_EQ(2147483647, parent->mChildren[1]->mLayer);
        // Neither 0/0 (not a number) nor 1/0 (infinite) is a usable coordinate, so both become 0.
        EXPECT_EQ(std::make_pair(0.0f, 0.0f), XY(parent->mChildren[1]->mDrawSpec.mMatrix[2]));
        // An infinite x becomes 0, but 1e300 is finite and merely too large for a float, so y is
        // held at the largest finite float.
        EXPECT_EQ(std::make_pair(0.0f, 3.4028234663852886e38f),
                  XY(parent->mChildren[0]->mDrawSpec.mMatrix[2]));
        for (char const* field : {"\"x\" = ", "\"layer\" = 1e+10", "\"layer\" = -inf"})
            EXPECT_NE(std::string::npos, g.Log().find(std::string("CreateFx: ") + field)) << field;
        // Drawing with these extreme positions and layers has to come through as well.
        parent->Draw(TDrawSpec(), -1);
        std::filesystem::remove_all(dir);
    });
}

TEST(FxSpriteTest, TheSharedTaskOutlivesOtherTasksAndLeavesADeadRoomsClock) {
    TGameDriver game;
    game.RunEngine([](TGameDriver& g) {
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        TFxSpriteAnimTask* shared = TFxSprite::GetAnimTask();
        ASSERT_NE(nullptr, shared);
        EXPECT_EQ(shared, TFxSprite::GetAnimTask());
        delete new TFxSpriteAnimTask(true);  // a layer's task ending
        EXPECT_EQ(shared, TFxSprite::PeekAnimTask());

        auto* modal = new TModalWindow;
        {
            // The inner scope ends the layer and its room before the modal window is deleted, so
            // the shared task must have dropped the modal's clock by the closing brace.
            auto room = TSprite::Create(0);
            TFX_Scene layer(modal, room);
            EXPECT_TRUE(modal->GetTaskList()->Contains(layer.GetParticleTask()));
            layer.CreateParticle("dust", "SetNumParticles(2)", 0, 0);
            // Creating the particle layer on this modal has put the shared task on the modal's
            // clock too, not just the layer's own task.
            EXPECT_EQ(modal->GetClock(), shared->GetClock());
            EXPECT_EQ(13u, shared->GetPeriod());
        }
        EXPECT_EQ(nullptr, shared->GetClock());
        delete modal;
        // 26 ms is two of the shared task's 13 ms periods, so it falls due with its clock already
        // gone.
        TGameDriver::Advance(26);
        g.Turns(2);  // the shared task runs on the platform timer, reading no freed clock
        EXPECT_EQ(shared, TFxSprite::PeekAnimTask());
    });
}

TEST(FxSpriteTest, SetParticleVarRunsInTheEffectsOwnScript) {
    TGameDriver game;
    game.RunEngine([](TGameDriver& g) {
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        TFX_Screen screen;
        screen.CreateParticle("rain", "SetNumParticles(2)\nspeed = 1\nx = 5\n", 0, 0);
        auto rain = screen.GetParticle("rain");
        ASSERT_TRUE(rain);
        screen.SetParticleVar("rain", "speed", "2");
        EXPECT_EQ(2, EffectGlobal(rain, "speed"));
        g.ClearLog();
        struct Case {
            char const* variable;
            // A dotted path passes when every part is a name: "cfg.x_2" does, while "a..b" and
            // "t." have an empty part and "1x" starts with a digit.
            bool runs;
        } const cases[] = {{"x=1 y", false}, {"1x", false}, {"a..b", false},
                           {"t.", false},    {"", false},   {"cfg.x_2", true}};
        for (Case const& c : cases) {
            SCOPED_TRACE(c.variable);
            EXPECT_EQ(c.runs, TFX_Screen::IsLuaName(c.variable));
        }
        // With "=7" after it, this text would be valid Lua that assigns both x and y. That x is
        // still 5 shows nothing of it ran, and the refused name appears in the log.
        screen.SetParticleVar("rain", "x=1 y", "7");
        EXPECT_EQ(5, EffectGlobal(rain, "x"));
        EXPECT_NE(std::string::npos, g.Log().find("x=1 y"));
        // A name that matches no particle leaves the existing effect's variable alone.
        screen.SetParticleVar("nobody", "speed", "3");
        EXPECT_EQ(2, EffectGlobal(rain, "speed"));
    });
}

}  // namespace
