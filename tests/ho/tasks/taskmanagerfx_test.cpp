// The task manager's effect-layer functions, called from scripts of the commander against the
// sample chapter's game window (two rooms, the game-screen and HUD layers): what each family
// creates and where, the tasks they push under their type names, the fades' lengths, and the
// missing names that log and push nothing.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/telement.h"
#include "base/wiseguy.h"
#include "commander/supercommander.h"
#include "core/base/debug.h"
#include "core/platform/platform.h"
#include "core/render/renderer.h"
#include "core/script/script.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/window/modalwindow.h"
#include "core/window/screen.h"
#include "core/window/windowmanager.h"
#include "cursor/overlaycursor.h"
#include "effects/fonariktask.h"
#include "effects/fx_scene.h"
#include "effects/fx_screen.h"
#include "effects/fxsprite.h"
#include "effects/fxspriteanimtask.h"
#include "frontend/settings.h"
#include "game/gamemanager.h"
#include "gamewindow/gamewindow.h"
#include "gamewindow/taskmanager.h"
#include "ho/support/gamedriver.h"
#include "ho/support/taskmanagerchapter.h"
#include "scene/chapter.h"
#include "scene/scene.h"
#include "tasks/idtask.h"

using TaskManagerFxTest = TTaskManagerChapterTest;

// Pins the exported table in three ways: its size, the names at both ends, and a live lookup of
// each name in the commander's Lua state. Adding or dropping a function means changing the count
// here, and a new first or last row means changing the names checked at the end.
TEST_F(TaskManagerFxTest, EveryFunctionIsBoundOnceInTheCommandersState) {
    Run([&](TGameDriver& g) {
        std::vector<TTaskManager::TLuaFunction> const& rows = TTaskManager::GetFxLuaFunctions();
        EXPECT_EQ(42u, rows.size());
        std::set<std::string> names;
        for (auto const& row : rows) {
            // The second member of what insert returns is false for a name already in the set. A
            // repeated row would otherwise go unnoticed, since registering a Lua global twice
            // simply replaces the earlier function.
            EXPECT_TRUE(names.insert(row.name).second) << row.name;
            EXPECT_EQ("function", g.EvalCommander(std::string("type(") + row.name + ")")) << row.name;
        }
        EXPECT_EQ("GameScreenFade", std::string(rows.front().name));
        EXPECT_EQ("SceneFX_ParticlesPause", std::string(rows.back().name));
    });
}

// Starts two fades of different speed together on the two screen layers, so one stretch of time
// shows the fast one ending and waking its script while the slow one is still under way.
TEST_F(TaskManagerFxTest, FadesRunAtTheirRatesAndResumeTheScript) {
    Run([&](TGameDriver& g) {
        TFX_Screen* screen = window->GetSceneEffects();
        TFX_Screen* gui = window->GetGuiEffects();
        // The opening fade is done (a fade stops once it reaches or passes its target).
        EXPECT_NEAR(0.0f, gui->GetFader()->mDrawSpec.mAlpha, 0.02f);

        // The second argument ties the fade to the calling script: the script parks itself at the
        // yield and sets covered only once the fade is over. The next fade is run under another
        // owner name so that it need not wait for this parked script.
        g.RunCommander("GameScreenFade(1.0, true); coroutine.yield(); covered = true", "fade");
        g.RunCommander("GuiFade(1.0, false)", "fade2");
        EXPECT_EQ(1u, Count("GameScreenFade"));
        EXPECT_EQ(1u, Count("GuiFade"));
        Step(g, 300);
        // After 300 ms at 3.0 a second the alpha is about 0.9, short of the target 1, so the
        // script is still parked and its global is unset, which Lua reports as nil.
        EXPECT_EQ("nil", g.EvalCommander("covered"));
        Step(g, 60);  // a third of a second at 3.0 a second
        EXPECT_EQ("true", g.EvalCommander("covered"));
        EXPECT_EQ(0u, Count("GameScreenFade"));
        // The tolerance is wider than for the slower fade because 10 ms at 3.0 a second is already
        // a change of 0.03, and a fade may stop a little past its target.
        EXPECT_NEAR(1.0f, screen->GetFader()->mDrawSpec.mAlpha, 0.04f);
        EXPECT_EQ(1u, Count("GuiFade"));
        // Both fades began at the same moment, so the slow one has now had 300 + 60 + 660 = 1020
        // ms, just over the second it needs.
        Step(g, 660);  // one second at 1.0 a second
        EXPECT_EQ(0u, Count("GuiFade"));
        EXPECT_NEAR(1.0f, gui->GetFader()->mDrawSpec.mAlpha, 0.02f);
    });
}

// Follows two sprites through creation, blend mode, tasks and removal. The FXGUI functions work on
// the GUI effects and the FXGS ones on the scene effects of the window, and a name is known only
// in the layer it was created in.
TEST_F(TaskManagerFxTest, ScreenLayerSpritesTasksAndBlendModes) {
    Run([&](TGameDriver& g) {
        TFX_Screen* gui = window->GetGuiEffects();
        TFX_Screen* screen = window->GetSceneEffects();
        g.RunCommander(
            "FXGUI_SpriteCreate('star', 'candle', 100, 50, 0.5, true);"
            "FXGS_SpriteCreate('moon', 'key', 300, 200, 0.25, false)");
        boost::shared_ptr<TSprite> star = gui->GetSprite("star");
        boost::shared_ptr<TSprite> moon = screen->GetSprite("moon");
        // A failed ASSERT returns from this lambda only, and it has to come before the pointers
        // are dereferenced below.
        ASSERT_TRUE(star);
        ASSERT_TRUE(moon);
        EXPECT_FALSE(gui->GetSprite("moon"));
        EXPECT_FLOAT_EQ(0.5f, star->mDrawSpec.mAlpha);
        // Row 2 of the matrix holds the translation, so its x is the x passed to the create call.
        EXPECT_FLOAT_EQ(100.0f, star->mDrawSpec.mMatrix[2].x);
        EXPECT_FLOAT_EQ(0.25f, moon->mDrawSpec.mAlpha);

        // Only mode 1 selects additive blending.
        struct {
            char const* mode;
            int blend;
        } const modes[] = {{"1", TRenderer::kBlendAdditiveAlpha},
                           {"2", TRenderer::kBlendNormal},
                           {"1", TRenderer::kBlendAdditiveAlpha},
                           {"0", TRenderer::kBlendNormal}};
        // Mode 1 is set again before mode 0, so both normal rows start from additive blending.
        // Without that, the last row would pass even if mode 0 changed nothing, because mode 2 had
        // already left the sprite at normal.
        for (auto const& row : modes) {
            g.RunCommander(std::string("FXGUI_SpriteBlendMode('star', ") + row.mode + ")");
            EXPECT_EQ(row.blend, star->mDrawSpec.mBlendMode) << row.mode;
        }

        // Each task under its type name; the scale-x one under a name of its own.
        g.RunCommander(
            "FXGUI_SpriteAlpha('star', 1, 2, false); FXGUI_SpriteScale('star', 2, 1, false);"
            "FXGUI_SpriteScaleX('star', 0, 4, 2, false); FXGUI_SpriteMove('star', 10, 10, 1, false);"
            "FXGS_SpriteMove('moon', 0, 0, 1, false); FXGS_SpriteAlpha('moon', 0, 1, false)");
        // No time is stepped between the pushes and these counts, so even the shortest task is
        // still in the list. The last argument of each call is false, so the script has nothing to
        // wait for and runs straight through.
        for (char const* type : {"FXGUI_SpriteAlpha", "FXGUI_SpriteScale", "FXGUI_TSpriteScaleX",
                                 "FXGUI_SpriteMove", "FXGS_SpriteMove", "FXGS_SpriteAlpha"})
            EXPECT_EQ(1u, Count(type)) << type;
        // The Lua function's own name finds no task. Code that looks this task up by type has to
        // use the spelling with the extra T.
        EXPECT_EQ(0u, Count("FXGUI_SpriteScaleX"));

        // The sprites are removed while the tasks pushed above are still listed, and the last call
        // shows that removing an unknown name does not stop the script.
        g.RunCommander("FXGUI_SpriteRemove('star'); FXGS_SpriteRemove('moon'); FXGS_SpriteRemove('nobody')");
        EXPECT_FALSE(gui->GetSprite("star"));
        EXPECT_FALSE(screen->GetSprite("moon"));
    });
}

// Calls each function with a name that does not exist and checks three results: the message, an
// unchanged task list, and a script that stays parked because no task was made whose end could
// resume it.
TEST_F(TaskManagerFxTest, MissingSpritesParticlesAndRoomsLogAndPushNothing) {
    Run([&](TGameDriver& g) {
        // The baseline is the current size, not zero, so tasks the chapter runs by itself do not
        // disturb the comparison.
        size_t const before = tasks->GetTasks().size();
        struct {
            char const* call;
            char const* logged;
        } const calls[] = {
            {"FXGUI_SpriteAlpha('ghost', 1, 1, true)", "FXGUI_SpriteAlpha: no sprite named \"ghost\""},
            {"FXGUI_SpriteScale('ghost', 1, 1, true)", "FXGUI_SpriteScale: no sprite"},
            {"FXGUI_SpriteScaleX('ghost', 1, 1, 1, true)", "FXGUI_SpriteScaleX: no sprite"},
            {"FXGUI_SpriteMove('ghost', 1, 1, 1, true)", "FXGUI_SpriteMove: no sprite"},
            {"FXGUI_SpriteBlendMode('ghost', 1)", "FXGUI_SpriteBlendMode: no sprite"},
            {"FXGUI_SpriteProjectileMove('ghost', 1, 1, 1, true, true)",
             "FXGUI_SpriteProjectileMove: no sprite"},
            {"FXGUI_ParticleMove('ghost', 1, 1, 1, true)", "FXGUI_ParticleMove: no particle"},
            {"FXGS_SpriteMove('ghost', 1, 1, 1, true)", "FXGS_SpriteMove: no sprite"},
            {"FXGS_SpriteAlpha('ghost', 1, 1, true)", "FXGS_SpriteAlpha: no sprite"},
            {"FXGS_ParticleMove('ghost', 1, 1, 1, true)", "FXGS_ParticleMove: no particle"},
            {"SceneFX_SpriteSetAlpha('ghost', 0.5)", "SceneFX_SpriteSetAlpha: no room sprite"},
            {"SceneFX_SpriteAlpha('ghost', 1, 1, true)", "SceneFX_SpriteAlpha: no room sprite"},
            {"SceneFX_ParticleCreate_Adv('cellar', 'p', 'fx/sparkle.lua', 0, 0)",
             "SceneFX_ParticleCreate_Adv: no room named \"cellar\""},
            {"SceneFX_ParticleBatchCreateAdv('cellar', 'p', 'fx/candles.lua', 0, 0)",
             "SceneFX_ParticleBatchCreateAdv: no room"},
            {"SceneFX_SpriteCreate_Adv({scene = 'cellar', name = 'p'})", "SceneFX_SpriteCreate_Adv: no room"},
            {"SceneFX_SpriteSetLayerAdv('cellar', 'p', 3)", "SceneFX_SpriteSetLayerAdv: no room"},
            {"SceneFX_ParticlesPause('cellar', true)", "SceneFX_ParticlesPause: no room"},
        };
        int owner = 0;
        for (auto const& row : calls) {
            // Cleared for each row, so a message left by an earlier call cannot satisfy this one.
            log.clear();
            // One owner per script: an owner's scripts run one at a time.
            g.RunCommander(std::string(row.call) + "; coroutine.yield(); resumed = true",
                           "missing" + std::to_string(++owner));
            EXPECT_TRUE(Logged(row.logged)) << row.call;
            EXPECT_EQ(before, tasks->GetTasks().size()) << row.call;
        }
        Step(g, 100);
        // All the rows set the same global, so this one check covers them all: had any of the
        // parked scripts been resumed during the 100 ms, the value would be true.
        EXPECT_EQ("nil", g.EvalCommander("resumed"));
        // Removals of unknown names and killing a flashlight that does not run say nothing.
        log.clear();
        g.RunCommander("SceneFX_SpriteRemove('ghost'); SceneFX_ParticleRemove('ghost'); FXGS_KillFonarik()");
        EXPECT_TRUE(log.empty());
    });
}

// Covers the three ways a room is chosen: the current room when none is given or the scene is
// empty, the named room in the Adv variants, and a search through the rooms for functions that get
// only a sprite or particle name.
TEST_F(TaskManagerFxTest, RoomFunctionsFindTheCurrentTheNamedOrTheFirstRoom) {
    Run([&](TGameDriver& g) {
        TFX_Scene* hall = Room("hall")->GetEffects();
        TFX_Scene* study = Room("study")->GetEffects();
        // The expectations for calls without a room, and for those with an empty one, rest on the
        // hall being current, so the test stops here if it is not.
        ASSERT_EQ(Room("hall"), window->GetChapter()->GetCurrentScene());

        g.RunCommander(
            "SceneFX_SpriteCreate({name = 'a', texture = 'candle', x = 5, y = 6, alpha = 0.5, layer = 4});"
            "SceneFX_SpriteCreate_Adv({scene = '', name = 'b'});"
            "SceneFX_SpriteCreate_Adv({scene = 'study', name = 'c', layer = 7, kusecenter = true})");
        boost::shared_ptr<TSprite> a = hall->GetSprite("a");
        ASSERT_TRUE(a);
        EXPECT_FLOAT_EQ(5.0f, a->mDrawSpec.mMatrix[2].x);
        EXPECT_FLOAT_EQ(6.0f, a->mDrawSpec.mMatrix[2].y);
        EXPECT_FLOAT_EQ(0.5f, a->mDrawSpec.mAlpha);
        EXPECT_EQ(4, a->mLayer);
        boost::shared_ptr<TSprite> b = hall->GetSprite("b");
        ASSERT_TRUE(b);  // an empty scene is the current room, with the table's defaults
        EXPECT_FLOAT_EQ(1.0f, b->mDrawSpec.mAlpha);
        EXPECT_EQ(0, b->mLayer);
        ASSERT_TRUE(study->GetSprite("c"));
        EXPECT_FALSE(hall->GetSprite("c"));
        EXPECT_EQ(7, study->GetSprite("c")->mLayer);
        // Masked, so other flags the sprite may carry do not affect the comparison.
        EXPECT_EQ(TDrawSpec::kUseCenter, study->GetSprite("c")->mDrawSpec.mFlags & TDrawSpec::kUseCenter);

        // By name over the rooms in order: the study's sprite is found from the hall.
        g.RunCommander("SceneFX_SpriteSetAlpha('c', 0.25); SceneFX_SpriteAlpha('c', 1, 1, false)");
        // The first call sets the alpha at once. The second only pushes a task toward 1, and since
        // no time has been stepped the value is still 0.25.
        EXPECT_FLOAT_EQ(0.25f, study->GetSprite("c")->mDrawSpec.mAlpha);
        EXPECT_EQ(1u, Count("SceneFX_SpriteAlpha"));
        g.RunCommander("SceneFX_SpriteSetLayer('c', 9); SceneFX_SpriteSetLayerAdv('study', 'c', 2)");
        // The first call's 9 is overwritten by the second call's 2, so this line proves only the
        // variant with a room. The plain setter is checked on its own with sprite a just below.
        EXPECT_EQ(2, study->GetSprite("c")->mLayer);
        g.RunCommander("SceneFX_SpriteSetLayer('a', 9)");
        EXPECT_EQ(9, a->mLayer);
        g.RunCommander("SceneFX_SpriteRemove('c')");
        EXPECT_FALSE(study->GetSprite("c"));

        // Particles and batches: the current room by default, the named one on request.
        g.RunCommander(
            "SceneFX_ParticleCreate('p1', 'fx/sparkle.lua', 1, 2);"
            "SceneFX_ParticleCreate_Adv('study', 'p2', 'fx/sparkle.lua', 3, 4);"
            "SceneFX_ParticleBatchCreateAdv('', 'p3', 'fx/candles.lua', 5, 6)");
        EXPECT_TRUE(hall->GetParticle("p1"));
        EXPECT_TRUE(study->GetParticle("p2"));
        // A batch is kept under its name like a single particle, and the same getter finds it.
        EXPECT_TRUE(hall->GetParticle("p3"));
        g.RunCommander("SceneFX_ParticleRemove('p2')");
        EXPECT_FALSE(study->GetParticle("p2"));
    });
}

// Creates the same words at different sizes so that texture height depends on the size field
// alone. Texts are stored as sprites of their layer, which is why GetSprite finds them.
TEST_F(TaskManagerFxTest, TextsTakeTheTableDefaults) {
    Run([&](TGameDriver& g) {
        TFX_Scene* hall = Room("hall")->GetEffects();
        TFX_Screen* screen = window->GetSceneEffects();
        g.RunCommander(
            "SceneFX_CreateText({name = 'plain', text = 'Hello there'});"
            "SceneFX_CreateText({name = 'eight', text = 'Hello there', size = 8, r = 1, g = 1, b = 1});"
            "SceneFX_CreateText({name = 'big', text = 'Hello there', size = 24});"
            "FXGS_CreateText({name = 'note', text = 'Hello there', x = 40, y = 30, slayer = 3, kusecenter = "
            "true})");
        boost::shared_ptr<TSprite> plain = hall->GetSprite("plain");
        boost::shared_ptr<TSprite> eight = hall->GetSprite("eight");
        boost::shared_ptr<TSprite> big = hall->GetSprite("big");
        ASSERT_TRUE(plain && eight && big);
        ASSERT_TRUE(plain->mTexture && eight->mTexture && big->mTexture);
        // Without a size the line height is 8.
        EXPECT_EQ(eight->mTexture->GetHeight(), plain->mTexture->GetHeight());
        // Gives the equality above its meaning: if size were ignored, all three textures would
        // have equal heights and the default could not be told apart.
        EXPECT_LT(plain->mTexture->GetHeight(), big->mTexture->GetHeight());
        EXPECT_FLOAT_EQ(1.0f, plain->mDrawSpec.mAlpha);

        boost::shared_ptr<TSprite> note = screen->GetSprite("note");
        ASSERT_TRUE(note);
        // The text table's slayer field ends up as the sprite's layer.
        EXPECT_EQ(3, note->mLayer);
        EXPECT_FLOAT_EQ(40.0f, note->mDrawSpec.mMatrix[2].x);
        EXPECT_FLOAT_EQ(30.0f, note->mDrawSpec.mMatrix[2].y);
        g.RunCommander("FXGS_TextRemove('note'); SceneFX_TextRemove('plain')");
        EXPECT_FALSE(screen->GetSprite("note"));
        EXPECT_FALSE(hall->GetSprite("plain"));
    });
}

TEST_F(TaskManagerFxTest, ScreenParticlesMoveLinkAndTakeVariables) {
    Run([&](TGameDriver& g) {
        TFX_Screen* gui = window->GetGuiEffects();
        g.RunCommander(
            "FXGUI_ParticleCreate('glow', 'fx/sparkle.lua', 10, 20);"
            "FXGS_ParticleCreate('dust', 'fx/sparkle.lua', 30, 40);"
            "FXGUI_SpriteCreate('frame', 'candle', 0, 0, 1, false)");
        ASSERT_TRUE(gui->GetParticle("glow"));
        ASSERT_TRUE(window->GetSceneEffects()->GetParticle("dust"));

        // A projectile move takes the particle when no sprite has the name.
        g.RunCommander(
            "FXGUI_SpriteProjectileMove('glow', 500, 300, 1, true, false);"
            "FXGUI_ParticleMove('glow', 50, 50, 1, false); FXGS_ParticleMove('dust', 0, 0, 1, false)");
        // The name belongs to a particle here, yet the task still carries the sprite function's
        // type name. It runs beside the particle move pushed on the same name, and neither
        // replaces the other.
        EXPECT_EQ(1u, Count("FXGUI_SpriteProjectileMove"));
        EXPECT_EQ(1u, Count("FXGUI_ParticleMove"));
        EXPECT_EQ(1u, Count("FXGS_ParticleMove"));

        log.clear();
        g.RunCommander(
            "FXGUI_ParticleSetVar('glow', 'x=1 y', '2'); FXGS_ParticleSetVar('dust', 'speed', '2')");
        EXPECT_TRUE(Logged("x=1 y"));
        // Exactly one entry: the name with an equals sign and a space is reported, while the plain
        // name speed passes without a message.
        EXPECT_EQ(1u, log.size());

        // Held before linking, because afterwards the layer no longer finds the particle by name
        // and its new parent could not be checked.
        boost::shared_ptr<TFxSprite> glow = gui->GetParticle("glow");
        g.RunCommander("FXGUI_LinkParticle('glow', 'frame')");
        EXPECT_FALSE(gui->GetParticle("glow"));
        EXPECT_EQ(gui->GetSprite("frame").get(), glow->mParent);
        g.RunCommander("FXGS_ParticleRemove('dust'); FXGUI_ParticleRemove('nobody')");
        EXPECT_FALSE(window->GetSceneEffects()->GetParticle("dust"));
    });
}

// Ending a flashlight resumes the script that waits on it at once; that script may end the
// other flashlights itself, before the walk that ended the first one reaches them.
TEST_F(TaskManagerFxTest, AFlashlightWhoseScriptKillsTheOthersLeavesTheKillSafe) {
    // The first script calls the kill function again as soon as it is resumed, so one kill runs
    // inside another. Whichever call ends the second flashlight, the outer walk must not rely on a
    // list of tasks gathered before it began.
    Run([&](TGameDriver& g) {
        g.RunCommander("FXGS_Fonarik(true); coroutine.yield(); FXGS_KillFonarik(); first = 'resumed'",
                       "lamp1");
        g.RunCommander("FXGS_Fonarik(true); coroutine.yield(); second = 'resumed'", "lamp2");
        ASSERT_EQ(2u, Count("FXGS_Fonarik"));
        g.RunCommander("FXGS_KillFonarik()");
        EXPECT_EQ(0u, Count("FXGS_Fonarik"));
        EXPECT_EQ("resumed", g.EvalCommander("first"));
        EXPECT_EQ("resumed", g.EvalCommander("second"));
        // Ending a flashlight also takes its holder out of the layer, so nothing is left under the
        // root after both are gone.
        EXPECT_TRUE(window->GetSceneEffects()->GetRoot()->mChildren.empty());
    });
}

TEST_F(TaskManagerFxTest, FlashlightsAndParticlePauses) {
    Run([&](TGameDriver& g) {
        TFX_Screen* screen = window->GetSceneEffects();
        g.RunCommander("FXGS_Fonarik(true); coroutine.yield(); dark = false", "lamp");
        g.RunCommander("FXGS_Fonarik(false)", "lamp2");
        // These are plain pointers, used only up to the kill below, which takes the tasks out of
        // the manager. They must not be read after it.
        std::vector<TIDTask*> lamps = tasks->FindTasks("FXGS_Fonarik");
        ASSERT_EQ(2u, lamps.size());
        auto* lamp = dynamic_cast<TFonarikTask*>(lamps[0]);
        ASSERT_NE(nullptr, lamp);
        EXPECT_EQ(screen->GetRoot().get(), lamp->GetHolder()->mParent);
        Step(g, 50);
        // The flashlight is still running after 50 ms, so the waiting script has not gone on. Here
        // it takes the kill to end it.
        EXPECT_EQ("nil", g.EvalCommander("dark"));
        g.RunCommander("FXGS_KillFonarik()");
        EXPECT_EQ(0u, Count("FXGS_Fonarik"));
        // The script stores false, which differs from the nil of an unset global, so this shows
        // the assignment really ran.
        EXPECT_EQ("false", g.EvalCommander("dark"));
        EXPECT_TRUE(screen->GetRoot()->mChildren.empty());

        // The study is not the current room, so the calls below also show that a pause reaches a
        // room by its name.
        TFxSpriteAnimTask* particles = Room("study")->GetEffects()->GetParticleTask();
        ASSERT_NE(nullptr, particles);
        g.RunCommander("SceneFX_ParticlesPause('study', true)");
        EXPECT_TRUE(particles->IsPaused());
        g.RunCommander("SceneFX_ParticlesPause('study', false)");
        EXPECT_FALSE(particles->IsPaused());
        // Pausing and resuming leaves the layer's 13 ms period as it was.
        EXPECT_EQ(13u, particles->GetPeriod());
        // A layer that was never paused only starts its 13 ms schedule again from now.
        TFxSpriteAnimTask* hallParticles = Room("hall")->GetEffects()->GetParticleTask();
        g.RunCommander("SceneFX_ParticlesPause('hall', false)");
        EXPECT_FALSE(hallParticles->IsPaused());
        EXPECT_EQ(13u, hallParticles->GetPeriod());
    });
}
