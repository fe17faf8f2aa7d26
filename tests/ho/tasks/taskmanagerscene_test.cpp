// The task manager's room picture functions, called from scripts of the commander against the
// sample chapter (the hall, then the study): the tasks they push under their type names, the
// immediate setters, blend names, turns, flashlights by room, new backgrounds, and the
// missing names that log and push nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/anim/animatedsprite.h"
#include "core/render/renderer.h"
#include "core/sprite/sprite.h"
#include "effects/fonariktask.h"
#include "ho/support/taskmanagerchapter.h"
#include "hud/butterfly.h"
#include "hud/butterflycontroller.h"
#include "tasks/idtask.h"
#include "tasks/keypressedtask.h"

using TaskManagerSceneTest = TTaskManagerChapterTest;

// Each row runs one script line and then looks for exactly one task under the expected type name.
// No step runs between the rows, so a task can't finish before it is counted, and all the row
// tasks are still registered when the second half takes its baseline.
TEST_F(TaskManagerSceneTest, PictureTasksAreFoundOverTheRoomsAndPushedUnderTheirTypeNames) {
    Run([&](TGameDriver& g) {
        // "box_pic" is the study's: found from the hall, the current room.
        struct {
            char const* call;
            // The name the task is registered under, which can differ from the Lua function:
            // Scene_SpriteFlash pushes GUI_SpriteFlash, and Scene_SpriteOscillation_forward drops
            // its Scene_ prefix.
            char const* type;
        } const rows[] = {
            {"Scene_SpriteMove('box_pic', 10, 10, 1, false)", "Scene_SpriteMove"},
            {"Scene_SpriteAlpha('box_pic', 0, 1, false)", "Scene_SpriteAlpha"},
            {"Scene_SpriteFlash('box_pic', 3, 0.2, false)", "GUI_SpriteFlash"},
            {"Scene_SpriteOscillation('box_pic', 1, 0.1, false)", "Scene_SpriteOscillation"},
            {"Scene_SpriteOscillation_wp('box_pic', 1, 0.1, 0.5, false)", "Scene_SpriteOscillation_wp"},
            {"Scene_SpriteOscillation_forward('box_pic', 1, true, false, 5, 0, false)",
             "SpriteOscillation_forward"},
            {"Scene_SpriteScaleX('box_pic', 0, 2, 1, false)", "Scene_SpriteScaleX"},
            {"Scene_SpriteCenterScaleX('box_pic', 0, 2, 1, false)", "Scene_SpriteCenterScaleX"},
            {"Scene_SpriteTint('box_pic', 1, 0, 0, 0.5, false)", "Scene_SpriteTint"},
            {"Scene_SpriteTwoPointOscillation('box_pic', 5, 5, 1, false)", "Scene_SpriteTwoPointOscillation"},
            {"Scene_SpriteMoveBySpeed('box_pic', 5, 5, 100, false)", "Scene_SpriteMoveBySpeed"},
            {"Scene_SpriteScaleXY('box_pic', 2, 2, 1, 1, false)", "Scene_SpriteScaleXY"},
            {"Scene_SpriteHolderOscillation('study', 2, 0.05, false)", "Scene_SpriteHolderOscillation"},
        };
        for (auto const& row : rows) {
            g.RunCommander(row.call);
            EXPECT_EQ(1u, Count(row.type)) << row.call;
        }
        EXPECT_TRUE(Room("study")->GetHolder());

        // Missing pictures and rooms: a log line, no task, no resume.
        size_t const before = tasks->GetTasks().size();
        // Each call that has a resume flag passes true, the case in which a script would wrongly
        // go on if the failure path resumed it. Scene_NewBG has no such flag.
        char const* const missing[] = {
            "Scene_SpriteMove('ghost', 1, 1, 1, true)",
            "Scene_SpriteAlpha('ghost', 1, 1, true)",
            "Scene_SpriteFlash('ghost', 1, 1, true)",
            "Scene_SpriteTint('ghost', 1, 1, 1, 0, true)",
            "Scene_SpriteScaleXY('ghost', 1, 1, 1, 1, true)",
            "Scene_SpriteHolderOscillation('cellar', 1, 1, true)",
            "Scene_Fonarik('cellar', true)",
            "Scene_NewBG('cellar', 'study_bg')",
        };
        // Numbers the scripts missing1 to missing8, so that each suspended script has a name of
        // its own.
        int owner = 0;
        for (char const* call : missing) {
            log.clear();
            // The script suspends itself after the call and sets the global only if something
            // wakes it. All eight share that one global, so a single check after the loop covers
            // them.
            g.RunCommander(std::string(call) + "; coroutine.yield(); resumed = true",
                           "missing" + std::to_string(++owner));
            EXPECT_FALSE(log.empty()) << call;
            EXPECT_EQ(before, tasks->GetTasks().size()) << call;
        }
        // Gives a wrongly pushed or resumed script time to run; without this step the nil below
        // would prove little.
        Step(g, 50);
        EXPECT_EQ("nil", g.EvalCommander("resumed"));
    });
}

// No step runs between a setter and its check, so every value here has to be in the sprite by the
// time the script call returns.
TEST_F(TaskManagerSceneTest, ImmediateSettersBlendNamesAndTurns) {
    Run([&](TGameDriver& g) {
        // The sprite is looked up once and kept. The scripts find it again by name, and the checks
        // rely on both being the same object.
        boost::shared_ptr<TSprite> candle = window->GetChapter()->GetPic("candle_pic");
        ASSERT_TRUE(candle);
        g.RunCommander("Scene_SpriteSetXY('candle_pic', 11, 12); Scene_SpriteSetCenter('candle_pic', 3, 4)");
        // The third matrix column holds the position. The centre lives in a separate field, so
        // setting it to 3, 4 must leave 11, 12 as they are.
        EXPECT_FLOAT_EQ(11.0f, candle->mDrawSpec.mMatrix[2].x);
        EXPECT_FLOAT_EQ(12.0f, candle->mDrawSpec.mMatrix[2].y);
        EXPECT_FLOAT_EQ(3.0f, candle->mDrawSpec.mCenter.x);
        EXPECT_FLOAT_EQ(4.0f, candle->mDrawSpec.mCenter.y);

        struct {
            char const* name;
            int blend;
        } const blends[] = {{"kBlendAdditiveAlpha", TRenderer::kBlendAdditiveAlpha},
                            {"kBlendOpaque", TRenderer::kBlendOpaque},
                            {"kBlendSubtractive", TRenderer::kBlendSubtractive},
                            {"kBlendMultiplicative", TRenderer::kBlendMultiplicative},
                            {"kBlendNormal", TRenderer::kBlendNormal},
                            {"kBlendAdditiveAlpha", TRenderer::kBlendAdditiveAlpha},
                            {"additive", TRenderer::kBlendNormal}};
        // The order of the rows matters: an unknown name must fall back to normal blending, and
        // the row before it sets additive alpha. If "additive" were simply ignored, the sprite
        // would keep that mode and the last row would fail.
        for (auto const& row : blends) {
            g.RunCommander(std::string("Scene_SpriteSetBlendMode('candle_pic', '") + row.name + "')");
            EXPECT_EQ(row.blend, candle->mDrawSpec.mBlendMode) << row.name;
        }

        // Two turns by 0.5 are one by 1.0; setting the rotation drops them and keeps the place.
        g.RunCommander("Scene_SpriteRotate('candle_pic', 0.5); Scene_SpriteRotate('candle_pic', 0.5)");
        // The first matrix column is the cosine and sine of the angle in radians, here about 0.540
        // and 0.841. Had the second turn replaced the first, the cosine would be about 0.878.
        EXPECT_NEAR(std::cos(1.0f), candle->mDrawSpec.mMatrix[0].x, 1e-5);
        EXPECT_NEAR(std::sin(1.0f), candle->mDrawSpec.mMatrix[0].y, 1e-5);
        g.RunCommander("Scene_SpriteSetRotation('candle_pic', 0.25)");
        // The angle is absolute: cos 0.25 is about 0.969, while adding to the earlier turns would
        // give cos 1.25, about 0.315.
        EXPECT_NEAR(std::cos(0.25f), candle->mDrawSpec.mMatrix[0].x, 1e-5);
        EXPECT_NEAR(std::sin(0.25f), candle->mDrawSpec.mMatrix[0].y, 1e-5);
        EXPECT_FLOAT_EQ(11.0f, candle->mDrawSpec.mMatrix[2].x);

        // A tint of time 0 sets the colour at once and a yielding script waits on.
        g.RunCommander(
            "Scene_SpriteTint('candle_pic', 0.5, 0.25, 1, 0, true); coroutine.yield(); tinted = true",
            "tint");
        // With no task pushed there is nothing to resume the script later, although the call
        // passed true for its resume flag.
        EXPECT_EQ(0u, Count("Scene_SpriteTint"));
        EXPECT_FLOAT_EQ(0.5f, candle->mDrawSpec.mColor.r);
        EXPECT_FLOAT_EQ(0.25f, candle->mDrawSpec.mColor.g);
        // The call gives three colour channels and a time but no alpha, which is expected to be
        // full.
        EXPECT_FLOAT_EQ(1.0f, candle->mDrawSpec.mColor.a);
        Step(g, 50);
        EXPECT_EQ("nil", g.EvalCommander("tinted"));

        // A picture that is not animated is neither played nor paused.
        log.clear();
        g.RunCommander("Scene_SpritePlay('candle_pic', 'Run'); Scene_SpritePause('candle_pic', true)");
        // A picture of the wrong kind is passed over silently, unlike a missing picture, which
        // logs a line.
        EXPECT_TRUE(log.empty());
    });
}

TEST_F(TaskManagerSceneTest, FlashlightsByRoomAndNewBackgrounds) {
    Run([&](TGameDriver& g) {
        // Two lamps may burn in one room. The checks index the result of FindTasks by this push
        // order: 0 and 1 are the study's, 2 is the hall's.
        g.RunCommander(
            "Scene_Fonarik('study', true); Scene_Fonarik('study', true); Scene_Fonarik('hall', true)");
        std::vector<TIDTask*> lamps = tasks->FindTasks("Scene_Fonarik");
        ASSERT_EQ(3u, lamps.size());
        // These functions take on or off as their flag, not a resume flag, so the true passed
        // above must not make the task resumable.
        for (TIDTask* task : lamps) EXPECT_FALSE(task->mResumable);
        auto* hallLamp = dynamic_cast<TFonarikTask*>(lamps[2]);
        ASSERT_NE(nullptr, hallLamp);
        // The lamp's holder hangs directly under the root of the room named in the call, even when
        // other rooms have lamps too.
        EXPECT_EQ(Room("hall")->GetRoot().get(), hallLamp->GetHolder()->mParent);

        g.RunCommander("Scene_Fonarik_SetActive('hall', false)");
        // Switching a lamp off shows its cover and leaves the task registered; the study's lamps
        // keep theirs hidden, so the call reaches the named room only.
        EXPECT_TRUE(hallLamp->GetCover()->mVisible);
        EXPECT_FALSE(dynamic_cast<TFonarikTask*>(lamps[0])->GetCover()->mVisible);

        g.RunCommander("Scene_Fonarik('cellar', false)");
        // Switching off in an unknown room must not match the lamps of other rooms.
        EXPECT_EQ(3u, Count("Scene_Fonarik"));
        g.RunCommander("Scene_Fonarik('study', false)");  // both of the study's end
        // No step runs before this count, so the lamps are ended within the call. After it only
        // the hall's pointer still belongs to a registered task.
        ASSERT_EQ(1u, Count("Scene_Fonarik"));
        EXPECT_EQ(hallLamp, tasks->FindTasks("Scene_Fonarik")[0]);

        // Holding the old backdrop keeps it alive, so the new sprite can't be given the same
        // address and the inequality below really shows a replacement.
        boost::shared_ptr<TSprite> old = Room("study")->GetBackdrop();
        g.RunCommander("Scene_NewBG('study', 'hall_bg')");
        boost::shared_ptr<TSprite> backdrop = Room("study")->GetBackdrop();
        ASSERT_TRUE(backdrop);
        EXPECT_NE(old, backdrop);
        EXPECT_EQ(str("hall_bg"), Room("study")->GetBackground());
        // The flags must equal kUseCenter exactly, with no other bit set, and the new backdrop
        // stands at x 0.
        EXPECT_EQ(TDrawSpec::kUseCenter, backdrop->mDrawSpec.mFlags);
        EXPECT_FLOAT_EQ(0.0f, backdrop->mDrawSpec.mMatrix[2].x);
    });
}

TEST_F(TaskManagerSceneTest, ButterflyControllersFromTheirTableAndKilledByName) {
    Run([&](TGameDriver& g) {
        // Layer and largest are left out to test their defaults. The boundary runs from 500 back
        // to 100, the second region from y 90 back to 10, and the third entry is a string, so just
        // the first region is usable.
        g.RunCommander(
            "Scene_ButterflyController_Create({scene = 'study', name = 'flock', howmany = 3, smallest = 0.5,"
            "  boundary = {x1 = 500, x2 = 100},"
            "  roilist = {{x1 = 10, y1 = 20, x2 = 60, y2 = 80, hor = false, fly = true},"
            "             {x1 = 0, y1 = 90, x2 = 10, y2 = 10}, 'not a region'}})");
        std::vector<TIDTask*> found = tasks->FindTasks("Scene_ButterflyController");
        ASSERT_EQ(1u, found.size());
        auto* flock = dynamic_cast<TButterflyController*>(found[0]);
        ASSERT_NE(nullptr, flock);
        EXPECT_FALSE(flock->mResumable);
        // The default layer; the check after the kill uses this number to recognise butterflies
        // among the room's children.
        EXPECT_EQ(999, flock->mLayer);
        EXPECT_EQ(TRect(0, 0, 1024, 768), flock->GetBoundary());  // a turned-over boundary is ignored
        EXPECT_EQ(1u, flock->GetRegionCount());                   // so is a turned-over region
        ASSERT_EQ(3u, flock->GetButterflies().size());
        boost::shared_ptr<TSprite> root = Room("study")->GetRoot();
        for (auto const& b : flock->GetButterflies()) {
            EXPECT_EQ(root.get(), b->GetSprite()->mParent);
            // The lower bound is the table's smallest; the upper one is the default for the
            // omitted largest.
            EXPECT_GE(b->mScale, 0.5f);
            EXPECT_LE(b->mScale, 1.0f);
        }
        TVec2 spot;
        // Each flag starts as the opposite of what is expected, so the checks pass only if GetPOI
        // writes all three.
        bool hor = true, ver = false, fly = false;
        // With a single region the answer can't depend on which one is picked. The table gave hor
        // and fly but no ver, which therefore defaults to true.
        ASSERT_TRUE(flock->GetPOI(spot, hor, ver, fly));
        EXPECT_FALSE(hor);
        EXPECT_TRUE(ver);
        EXPECT_TRUE(fly);
        Step(g, 200);  // they fly on the game modal's clock
        EXPECT_EQ(1u, Count("Scene_ButterflyController"));

        // Defaults, and a kill by another name ends nothing.
        g.RunCommander(
            "Scene_ButterflyController_Create({scene = 'hall'}); Scene_ButterflyController_Kill('other')");
        // The new controller comes second in push order, which the index below relies on. It has
        // neither a name nor a count, so it is called "noname" and has no butterflies.
        ASSERT_EQ(2u, Count("Scene_ButterflyController"));
        auto* plain = dynamic_cast<TButterflyController*>(tasks->FindTasks("Scene_ButterflyController")[1]);
        EXPECT_EQ(str("noname"), plain->mName);
        EXPECT_TRUE(plain->GetButterflies().empty());
        // A kill takes effect at the controller's next run, so the count shows that the other name
        // matched nothing only after a step.
        Step(g, 20);
        EXPECT_EQ(2u, Count("Scene_ButterflyController"));

        g.RunCommander("Scene_ButterflyController_Kill('flock')");
        Step(g, 20);  // gone at its next run, with its butterflies
        ASSERT_EQ(1u, Count("Scene_ButterflyController"));
        // The butterflies were children of the study's root, so none of its children may still be
        // on their layer.
        for (auto const& child : root->mChildren) EXPECT_NE(999, child->mLayer);

        log.clear();
        g.RunCommander("Scene_ButterflyController_Create({scene = 'cellar', howmany = 2})");
        EXPECT_FALSE(log.empty());
        // The one left is the hall's; the unknown room has added none.
        EXPECT_EQ(1u, Count("Scene_ButterflyController"));
    });
}

TEST_F(TaskManagerSceneTest, AKeyPressResumesTheScriptWhateverItPassed) {
    Run([&](TGameDriver& g) {
        g.RunCommander("Scene_KeyPressed(false); coroutine.yield(); pressed = true", "press");
        std::vector<TIDTask*> found = tasks->FindTasks("Scene_KeyPressed");
        ASSERT_EQ(1u, found.size());
        // The script passed false, yet the task is resumable; otherwise the yielding script would
        // wait for ever.
        EXPECT_TRUE(found[0]->mResumable);
        Step(g, 50);
        EXPECT_EQ("nil", g.EvalCommander("pressed"));
        // The press as the window manager hands it to its mouse listeners.
        auto* press = dynamic_cast<TKeypressedTask*>(found[0]);
        ASSERT_NE(nullptr, press);
        // False means the press is not taken, so windows below can still get it.
        EXPECT_FALSE(press->OnMouseDown(TPoint(500, 300)));
        // The script's state is read after a step, in which the task has ended and the script has
        // gone on.
        Step(g, 20);
        EXPECT_EQ("true", g.EvalCommander("pressed"));
        EXPECT_EQ(0u, Count("Scene_KeyPressed"));
    });
}

// Every number these functions read from their tables is kept sane: NaN, the infinities, huge and
// negative values each give a log line and a value the engine can use (a butterfly count of at
// most 200, coordinates within reach, a layer within an int). Under the sanitizers an unchecked
// conversion of one of them to an int would end the run.
TEST_F(TaskManagerSceneTest, HostileNumbersInTheTablesOfSceneAndEffectFunctionsAreKeptSane) {
    Run([&](TGameDriver& g) {
        // Lua expressions: 0/0 is NaN and 1/0 an infinity. 1e10 is finite but beyond a 32-bit int,
        // whose largest value is 2147483647. -5 is an ordinary coordinate but no usable count or
        // size.
        char const* const values[] = {"0/0", "1/0", "-1/0", "1e10", "-1e10", "-5"};
        // V is a Lua local set in front of each call, so one value reaches all the numeric fields.
        // The region uses -V for its first corner, which makes it span both signs when V is
        // positive.
        char const* const calls[] = {
            "Scene_ButterflyController_Create({scene = 'study', name = 'flock', layer = V, howmany = V, "
            "  smallest = V, largest = V, boundary = {x1 = V, y1 = V, x2 = V, y2 = V},"
            "  roilist = {{x1 = -V, y1 = -V, x2 = V, y2 = V}}})",
            "SceneFX_SpriteCreate({name = 'sprite', texture = 'hall_bg', x = V, y = V, alpha = V, layer = "
            "V})",
            "SceneFX_SpriteCreate_Adv({scene = 'study', name = 'sprite2', texture = 'hall_bg', x = V, y = V,"
            "  alpha = V, layer = V})",
            "FXGS_CreateText({name = 'text', text = 'Hi', size = V, x = V, y = V, alpha = V, slayer = V,"
            "  r = V, g = V, b = V})",
            "SceneFX_CreateText({name = 'text2', text = 'Hi', size = V, x = V, y = V, alpha = V, slayer = "
            "V})",
        };
        for (char const* value : values) {
            for (char const* call : calls) {
                std::string text = std::string("local V = ") + value + "; " + call;
                SCOPED_TRACE(text);
                // Cleared for each call, so a warning from an earlier one can't satisfy the check.
                log.clear();
                g.RunCommander(text);
                // -5 is out of range only for a count or a size.
                bool const bounded = std::string(call).find("howmany") != std::string::npos ||
                                     std::string(call).find("size") != std::string::npos;
                // Of the 30 pairs, 28 must log: the five extreme values in all five calls, and -5
                // in the three calls that have a howmany or a size. For -5 in the two sprite calls
                // the log must hold no such line.
                EXPECT_EQ(std::string(value) != "-5" || bounded, Logged("is out of range"));
            }
            std::vector<TIDTask*> flocks = tasks->FindTasks("Scene_ButterflyController");
            // A bad number is replaced, not a reason to refuse the call, so the controller must
            // exist. Exactly one is found because the end of each round kills the last.
            ASSERT_EQ(1u, flocks.size());
            auto* flock = dynamic_cast<TButterflyController*>(flocks[0]);
            ASSERT_NE(nullptr, flock);
            EXPECT_LE(flock->GetButterflies().size(), 200u);
            EXPECT_LE(flock->GetBoundary().right, kCoordinateLimit);
            EXPECT_GE(flock->GetBoundary().left, -kCoordinateLimit);
            // Running and drawing a frame puts the corrected values to use, beyond the moment they
            // are stored.
            Step(g, 100);  // the butterflies fly within their boundary and regions
            g.DrawFrame();
            g.RunCommander(
                "Scene_ButterflyController_Kill('flock'); SceneFX_SpriteRemove('sprite');"
                "FXGS_TextRemove('text'); SceneFX_TextRemove('text2')");
            // The kill needs a run to take effect; without this step the next value would find two
            // controllers named flock.
            Step(g, 20);
        }
    });
}
