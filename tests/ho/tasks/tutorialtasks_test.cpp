// The tutorial pop-up, the object-use arrow and their manager functions, in the headless
// engine: a game modal level with a window that records the presses reaching it, the task
// manager on the level's clock, and the level's task list stepped on the driver's clock.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "commander/supercommander.h"
#include "core/math/mat3.h"
#include "core/platform/event.h"
#include "core/platform/platform.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "game/gamemanager.h"
#include "gamewindow/gamewindow.h"
#include "gamewindow/taskmanager.h"
#include "hints/hintobjectuse.h"
#include "ho/support/gamedriver.h"
#include "ho/tasks/taskstage.h"
#include "hud/gui.h"
#include "tasks/idtask.h"
#include "tasks/keypressedtask.h"
#include "tasks/messagetask.h"
#include "tasks/okbutton2.h"
#include "tasks/popuptutorial.h"

namespace {

// Makes a picture whose every pixel has alpha 0xFF, so a press anywhere on it meets a solid pixel.
// If the texture can't be created the result is empty, and if it can't be locked it is returned
// unfilled.
boost::shared_ptr<TTexture> OpaquePicture(unsigned int width, unsigned int height) {
    boost::shared_ptr<TTexture> texture = TTexture::Create(width, height, true);
    TColor32* pixels = nullptr;
    unsigned int pitch = 0;
    if (texture && texture->Lock(&pixels, &pitch)) {
        // Rows are pitch pixels apart, which may be more than the width, so the index uses pitch.
        // The cast makes the product a size_t before it can overflow an unsigned int.
        for (unsigned int y = 0; y < height; ++y)
            for (unsigned int x = 0; x < width; ++x)
                pixels[static_cast<size_t>(y) * pitch + x] = TColor32(0xFF336699u);
        texture->Unlock();
    }
    return texture;
}

// The stage with 10 ms steps.
void RunOnTutorialStage(void (*body)(TGameDriver&, TTaskStage&)) {
    // The tests count time in these steps: Steps(10) is 0.1 s. The body is a plain function
    // pointer, so the lambdas passed in can't capture anything.
    RunOnTaskStage(10, body);
}

}  // namespace

// DirectionFor is static and works from the point alone, so this test needs neither an engine nor
// a stage.
TEST(TutorialTasksTest, TargetChoosesWhereTheBoardGoes) {
    struct Case {
        float x, y;
        int direction;
    } const cases[] = {
        {100, 300, 3},       {300, 300, 1}, {800, 300, 2},    {1100, 300, 1}, {9, 109, 3},
        {176.9f, 472.5f, 3}, {177, 300, 1}, {511.5f, 767, 1}, {512, 0, 2},    {600, -1, 1},
    };
    // The rows pin the edges: at x 176.9 the answer is 3 but at 177 it is 1, and 511.5 gives 1
    // where 512 gives 2. Points off the 1024 x 768 screen, such as x 1100 or y -1, give 1.
    for (Case const& c : cases)
        EXPECT_EQ(c.direction, TPopUpTutorial::DirectionFor(TVec2(c.x, c.y))) << c.x << ", " << c.y;
}

TEST(TutorialTasksTest, BoardWithoutArrowSitsAtTheTargetWithOkBelowIt) {
    RunOnTutorialStage([](TGameDriver&, TTaskStage& s) {
        auto* tip = new TPopUpTutorial("Read me", TVec2(200.0f, 150.0f), TPopUpTutorial::kNoArrow);
        s.tasks->PushTask("PopUpTutorial_NoArrow", tip, false);
        // Pushing the task is enough to make it a child of the level; no step has run yet.
        EXPECT_EQ(s.level, tip->GetParent());
        EXPECT_FALSE(tip->GetArrow());
        EXPECT_FLOAT_EQ(200.0f, tip->GetBoardPosition().x);
        EXPECT_FLOAT_EQ(150.0f, tip->GetBoardPosition().y);
        // The button keeps a fixed offset from the board's corner: 200 + 137 = 337 across and 150
        // + 179 = 329 down.
        EXPECT_EQ(337, tip->GetOkButton()->mX);
        EXPECT_EQ(329, tip->GetOkButton()->mY);
    });
}

TEST(TutorialTasksTest, PressesCloseOrPassOnlyWhileTheBoardShows) {
    RunOnTutorialStage([](TGameDriver&, TTaskStage& s) {
        auto* tip = new TPopUpTutorial("Read me", TVec2(200.0f, 150.0f), TPopUpTutorial::kNoArrow);
        s.tasks->PushTask("PopUpTutorial_NoArrow", tip, false);
        // The first run only starts the task's timing; the fade advances from the second one on.
        // That is why the tests make a single step before counting.
        s.Step();
        // The fade gains 0.03 a step, so the alpha is about 0.15 here. The 30 steps further down
        // bring it past 1, at which the board is showing.
        s.Steps(5);
        ASSERT_EQ(TPopUpTutorial::kFadingIn, tip->GetState());
        s.Press(340, 335);  // on OK while fading in: not looked at, the game gets it
        EXPECT_EQ(1, s.below->presses);
        EXPECT_EQ(TPopUpTutorial::kFadingIn, tip->GetState());
        s.Steps(30);
        ASSERT_EQ(TPopUpTutorial::kShowing, tip->GetState());
        // The board gets a known solid picture of 400 x 250, covering 200 to 600 across and 150 to
        // 400 down. The next press is 10, 10 from its corner, the one after it well outside.
        tip->GetBoard()->SetTexture(OpaquePicture(400, 250));
        s.Press(210, 160);  // on the board, off OK: taken, nothing changes
        EXPECT_EQ(1, s.below->presses);
        EXPECT_EQ(TPopUpTutorial::kShowing, tip->GetState());
        s.Press(900, 700);  // outside: the board closes and the game gets the press
        EXPECT_EQ(2, s.below->presses);
        EXPECT_EQ(TPopUpTutorial::kFadingOut, tip->GetState());
        s.Steps(40);
        // Registered compares pointers without reading the task, so it may be asked about a tip
        // that has ended. The 40 steps are more than the 34 a fade from full alpha takes.
        EXPECT_FALSE(s.Registered(tip));
        // The one child left is the stage's press counter, so the tip has also left the level's
        // windows.
        EXPECT_EQ(1u, s.level->GetChildren().size());
    });
}

TEST(TutorialTasksTest, OkClosesTheBoardAndTakesThePress) {
    RunOnTutorialStage([](TGameDriver&, TTaskStage& s) {
        auto* tip = new TPopUpTutorial("Read me", TVec2(200.0f, 150.0f), TPopUpTutorial::kNoArrow);
        s.tasks->PushTask("PopUpTutorial_NoArrow", tip, false);
        s.Step();
        s.Steps(40);
        s.Press(340, 335);
        // OK keeps the press from the game, whereas a press outside the board closes it and is
        // passed on.
        EXPECT_EQ(0, s.below->presses);
        EXPECT_EQ(TPopUpTutorial::kFadingOut, tip->GetState());
    });
}

TEST(TutorialTasksTest, FastKillWhileFadingInFadesOutFromThePresentAlpha) {
    RunOnTutorialStage([](TGameDriver&, TTaskStage& s) {
        auto* tip = new TPopUpTutorial("Read me", TVec2(300.0f, 300.0f), TPopUpTutorial::kWithArrow);
        s.tasks->PushTask("PopUpTutorial", tip, false);
        s.Step();
        s.Steps(10);  // 0.1 s: alpha 0.3
        EXPECT_NEAR(0.3f, tip->GetAlpha(), 1e-4f);
        // The kill is only noted here; the next run changes the state and leaves the alpha at 0.3,
        // and the run after that takes off the first 0.03.
        tip->FastKill();
        s.Step();
        EXPECT_EQ(TPopUpTutorial::kFadingOut, tip->GetState());
        EXPECT_NEAR(0.3f, tip->GetAlpha(), 1e-4f);
        // The arrow bobs on while the board fades out.
        float const y = tip->GetArrow()->mDrawSpec.mMatrix[2].y;
        s.Step();
        EXPECT_GT(tip->GetArrow()->mDrawSpec.mMatrix[2].y, y);
        EXPECT_NEAR(0.27f, tip->GetAlpha(), 1e-4f);
        // From 0.27 the fade needs nine more steps, so ten are enough. Had it restarted from full
        // alpha, the tip would still be registered.
        s.Steps(10);
        EXPECT_FALSE(s.Registered(tip));
    });
}

TEST(TutorialTasksTest, ArrowTurnsAQuarterAndBobsSidewaysBesideTheLeftEdge) {
    RunOnTutorialStage([](TGameDriver&, TTaskStage& s) {
        auto* tip = new TPopUpTutorial("Read me", TVec2(100.0f, 300.0f), TPopUpTutorial::kWithArrow);
        s.tasks->PushTask("PopUpTutorial", tip, false);
        EXPECT_EQ(3, tip->GetDirection());
        // Beside the left edge the arrow stands 30 to the right of the target and 52 above it, and
        // the board's top is 25 below the target.
        EXPECT_FLOAT_EQ(130.0f, tip->GetArrowPosition().x);
        EXPECT_FLOAT_EQ(248.0f, tip->GetArrowPosition().y);
        EXPECT_FLOAT_EQ(325.0f, tip->GetBoardPosition().y);
        EXPECT_NEAR(1.0f, tip->GetArrow()->mDrawSpec.mMatrix[0].y, 1e-5f);  // turned by a quarter
        s.Step();
        s.Steps(20);  // 0.2 s outward at 1.5 a second: 0.3 of 20 units
        // 0.2 s at 1.5 a second is 0.3, and 0.3 of 20 is 6, so x goes from 130 to 136. The turned
        // arrow moves along x only, and does so while the board is still fading in.
        EXPECT_NEAR(136.0f, tip->GetArrow()->mDrawSpec.mMatrix[2].x, 1e-3f);
        EXPECT_FLOAT_EQ(248.0f, tip->GetArrow()->mDrawSpec.mMatrix[2].y);
    });
}

TEST(TutorialTasksTest, ObjectUseArrowPlacesItsCellAndTurnsItsArrowByDirection) {
    RunOnTutorialStage([](TGameDriver&, TTaskStage& s) {
        float const pi = 3.14159265f;
        struct Case {
            char const* direction;
            int value;
            // The cell lies 160 units from the root on the side opposite to the bobbing: for
            // "right" it is at -160 and the arrow moves towards +x. Rotation 0 belongs to "down",
            // and an unknown word such as "sideways" is treated as "down".
            float cellX, cellY, rotation, bobX, bobY;
        } const cases[] = {
            {"right", 0, -160, 0, -pi / 2, 1, 0}, {"left", 2, 160, 0, pi / 2, -1, 0},
            {"up", 3, 0, 160, pi, 0, -1},         {"down", 1, 0, -160, 0, 0, 1},
            {"sideways", 1, 0, -160, 0, 0, 1},
        };
        for (Case const& c : cases) {
            auto* arrow = new THintObjectUse("key", c.direction, TVec2(500.0f, 400.0f), 1000);
            s.tasks->PushTask("HintObjectUse", arrow, false);
            EXPECT_EQ(c.value, arrow->GetDirection()) << c.direction;
            EXPECT_FLOAT_EQ(500.0f, arrow->GetRoot()->mDrawSpec.mMatrix[2].x);
            // The cell's place is relative to the root: it is -160 for "right" even though the
            // root stands at 500.
            EXPECT_FLOAT_EQ(c.cellX, arrow->GetCell()->mDrawSpec.mMatrix[2].x) << c.direction;
            EXPECT_FLOAT_EQ(c.cellY, arrow->GetCell()->mDrawSpec.mMatrix[2].y) << c.direction;
            // A reference, so the checks after the steps read the moved arrow. It must not be used
            // once the task is ended below.
            TMat3 const& m = arrow->GetArrow()->mDrawSpec.mMatrix;
            EXPECT_NEAR(std::cos(c.rotation), m[0].x, 1e-5f) << c.direction;
            EXPECT_NEAR(std::sin(c.rotation), m[0].y, 1e-5f) << c.direction;
            s.Step();
            // The first step starts the timing and this one adds 10 ms. The offset is 25 times the
            // phase: 0.03 x 25 = 0.75.
            s.Step();  // 10 ms: phase 0.03, offset 0.75 along the bobbing axis
            EXPECT_NEAR(0.75f * c.bobX, m[2].x, 1e-4f) << c.direction;
            EXPECT_NEAR(0.75f * c.bobY, m[2].y, 1e-4f) << c.direction;
            // Ends the arrow so that each direction runs alone on the stage.
            s.tasks->EndTask(arrow);
        }
    });
}

TEST(TutorialTasksTest, ObjectUseArrowShowTimesAndClicks) {
    RunOnTutorialStage([](TGameDriver&, TTaskStage& s) {
        // A show time of 0: one run while showing, then the fade-out.
        auto* quick = new THintObjectUse("key", "down", TVec2(500.0f, 400.0f), 0);
        s.tasks->PushTask("HintObjectUse", quick, false);
        s.Step();
        // 34 steps of 0.03 reach 1.02, the first step count at which the arrow is fully in; 33
        // would stop at 0.99.
        s.Steps(34);
        ASSERT_TRUE(quick->IsShowing());
        s.Step();
        EXPECT_TRUE(quick->IsFadingOut());
        // Ended by hand in mid-fade, so the presses below meet only the second arrow.
        s.tasks->EndTask(quick);

        // A click while fading in changes nothing; one while showing starts the fade-out. Both
        // reach the game.
        auto* arrow = new THintObjectUse("key", "down", TVec2(500.0f, 400.0f), 60000);
        s.tasks->PushTask("HintObjectUse", arrow, false);
        s.Step();
        s.Steps(5);
        s.Press(500, 400);
        EXPECT_TRUE(arrow->IsFadingIn());
        s.Steps(40);
        ASSERT_TRUE(arrow->IsShowing());
        s.Press(500, 400);
        // The show time is a minute and less than half a second has passed, so only the click can
        // have started the fade-out.
        EXPECT_TRUE(arrow->IsFadingOut());
        EXPECT_EQ(2, s.below->presses);
        s.Steps(40);
        EXPECT_FALSE(s.Registered(arrow));
    });
}

TEST(TutorialTasksTest, ATutorialEndsTutorialsOfEitherKindButNotMessageBoards) {
    RunOnTutorialStage([](TGameDriver& g, TTaskStage& s) {
        // The second function registers its tip as PopUpTutorial_NoArrow, so the later call has to
        // look beyond its own type name to find it.
        g.RunCommander("Overlay_Message('m', 5000, false); PopUpTutorialType2('t', 200, 150, false)");
        s.Step();
        s.Steps(40);
        g.RunCommander("PopUpTutorial('t2', 300, 300, false)");
        s.Step();
        // at throws if the list is empty, so a missing task fails the test there instead of
        // reading past the end of the vector.
        auto* older = dynamic_cast<TPopUpTutorial*>(s.tasks->FindTasks("PopUpTutorial_NoArrow").at(0));
        auto* newer = dynamic_cast<TPopUpTutorial*>(s.tasks->FindTasks("PopUpTutorial").at(0));
        auto* board = dynamic_cast<TMessageTask*>(s.tasks->FindTasks("Overlay_Message").at(0));
        // The older tip fades out while the newer one is already fading in; the new one doesn't
        // wait for the old to go.
        EXPECT_EQ(TPopUpTutorial::kFadingOut, older->GetState());
        EXPECT_EQ(TPopUpTutorial::kFadingIn, newer->GetState());
        EXPECT_EQ(TMessageTask::kShowing, board->GetState());
    });
}

TEST(TutorialTasksTest, WaitingScriptGoesOnWhenTheTutorialIsClosed) {
    RunOnTutorialStage([](TGameDriver& g, TTaskStage& s) {
        g.RunCommander("PopUpTutorialType2('t', 200, 150, true); coroutine.yield(); closed = true");
        s.Step();
        s.Steps(40);
        s.Press(340, 335);
        // The press only starts the fade-out. The script is resumed when the task is over, not
        // when the button is hit.
        EXPECT_EQ("nil", g.EvalCommander("closed"));
        s.Steps(40);
        EXPECT_EQ("true", g.EvalCommander("closed"));
    });
}

TEST(TutorialTasksTest, LevelDestroyedWithEveryKindOfBoardRunningIsClean) {
    RunOnTutorialStage([](TGameDriver& g, TTaskStage& s) {
        g.RunCommander(
            "Overlay_Message('m', 5000, true); PopUpTutorial('t', 300, 300, true); "
            "HintObjectUse('key', 'up', 500, 400, 1000, true)");
        // Pushed directly, as a fourth kind of task next to the three from the script, all of them
        // resumable.
        s.tasks->PushTask("Scene_KeyPressed", new TKeypressedTask, true);
        s.Step();
        s.Steps(3);
        EXPECT_EQ(4u, s.tasks->GetTasks().size());
        // The level goes first here and the manager outlives it, the reverse of the stage's own
        // teardown. The turns that follow let the window manager finish with the level, and its
        // tasks must then have left the manager's list.
        TWindowManager::GetInstance()->PopModal(s.level->GetIdText());
        g.Turns(2);
        EXPECT_TRUE(s.tasks->GetTasks().empty());
        // Both pointers refer to the destroyed level. The stage's destructor pops the level if its
        // pointer is set, so it has to be cleared.
        s.tasks->mModal = nullptr;
        s.level = nullptr;
    });
}

TEST(TutorialTasksTest, GoingToTakeItemMarksTheItemOfAGreenObjectOrOfAName) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.PlayFromMainMenu());
        ASSERT_TRUE(g.TurnUntilTop("ch1"));
        auto* window = dynamic_cast<gamewindow*>(TGameManager::GetInstance()->mCurrentElementWindow);
        ASSERT_NE(nullptr, window);
        TGui* gui = window->GetGui();
        // False also when the inventory has no such item, so only the true results show that the
        // item was found.
        auto picked = [gui](char const* name) {
            for (TGui::TInventoryItem const* item : gui->GetInventoryItems())
                if (item->name == str(name)) return item->beingPicked;
            return false;
        };
        g.RunCommander("GoingToTakeItem('candle')");  // a gray object: no item
        EXPECT_FALSE(picked("key"));
        g.RunCommander("GoingToTakeItem('key')");  // the green object's inventory name
        EXPECT_TRUE(picked("key"));
        gui->AddItemToInventory("key");
        // Adding the item clears its mark, so the true result below can come only from the second
        // function.
        EXPECT_FALSE(picked("key"));
        g.RunCommander("GoingToTakeItem2('key')");
        EXPECT_TRUE(picked("key"));
    });
}
