// The torch played in the sample chapter through the puzzle driver: the flame lit and put out by
// the torch in hand, the draught's blowing near an open hole, holes plugged with bricks lighting
// the signs in order, wrong presses, the stored holes, the solve with the torch taken from the
// bag, the remarks, the skip unlocked while open, a wall missing a brick picture and a loop's
// sound, and the shared particle task back on its own clock once the puzzle has gone.
#include "puzzles/torch/torch_puzzle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/resourcemanager.h"
#include "core/math/mat3.h"
#include "core/platform/platform.h"
#include "core/sprite/sprite.h"
#include "core/widgets/image.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "cursor/overlaycursor.h"
#include "effects/fxsprite.h"
#include "effects/fxspriteanimtask.h"
#include "gamewindow/gamewindow.h"
#include "ho/support/chaptersteps.h"
#include "ho/support/gamedriver.h"
#include "ho/support/puzzledriver.h"
#include "ho/support/puzzleroomsteps.h"
#include "hud/gui.h"
#include "puzzles/frame/puzzle_gui.h"
#include "puzzles/frame/puzzle_skip_button.h"
#include "puzzles/gallery/tirpuzzle.h"
#include "puzzles/holder/duck_holder.h"
#include "scene/chapter.h"
#include "soundsystem/soundsystem.h"
#include "ui/puzzle_button.h"

namespace {

char const* const kSolvedText = "SetGlobalState('hide_out_puzzle_solved','true');";
char const* const kTorchGone = "ClearHand();RemoveObjectFromInventory('Torch');";
char const* const kFirstRemark =
    "Overlay_Message(\"chapter2_level3_scene4_dialog_torch_puzzle_first_enter\",6000,false);";
char const* const kClueRemark =
    "Overlay_Message(\"chapter2_level3_scene4_dialog_torch_puzzle_clue_dialog\",6000,false);";
char const* const kBlankPuzzle = "Action/Chapter/SetGlobalState(Blank_puzzle,yes,)";
char const* const kActivateGameScreen = "Action/GameWindow/ActivateGameScreen(,,)";
// The play field's origin on the screen, and the large frame's buttons.
int const kOriginX = 184 - 19 + 34;
int const kOriginY = 41;
TPoint const kCloseOnScreen(kOriginX - 34 + 796 + 14, kOriginY - 35 + 9 + 14);
TPoint const kSkipOnScreen(kOriginX - 34 + 796 + 20, kOriginY - 35 + 591 + 24);

std::string SavedHoles(char const* value) {
    return std::string("SetGlobalState('hole.states','") + value + "');";
}

int CountOf(std::vector<std::string> const& list, std::string const& item) {
    return static_cast<int>(std::count(list.begin(), list.end(), item));
}

// The effects the puzzle's presses started (the room's ambience left out).
std::vector<std::string> PressSounds(TPuzzleDriver const& puzzles) {
    std::vector<std::string> sounds;
    for (std::string const& id : puzzles.Effects())
        if (id.rfind("puzzle_", 0) == 0) sounds.push_back(id);
    return sounds;
}

// The playing sound kept under the name: whether it plays (not paused) and its factor.
TSoundSystem::sNamedSound const* Loop(char const* name) {
    TSoundSystem* sounds = TSoundSystem::PeekInstance();
    if (!sounds) return nullptr;
    for (auto const& entry : sounds->GetPlayingSounds())
        if (entry.second.mName == str(name)) return &entry.second;
    return nullptr;
}

class TorchPlayTest : public ::testing::Test {
protected:
    void Run(std::function<void(TPuzzleDriver&)> const& body) {
        game.RunGame([&](TGameDriver& g) {
            TPuzzleDriver puzzles(g);
            ASSERT_TRUE(puzzles.EnterChapter());
            body(puzzles);
        });
    }
    // The wall opened on the stored holes, faded in and playing; null when it does not come.
    static TTorch_Puzzle* OpenWall(TPuzzleDriver& puzzles, char const* holes) {
        puzzles.Chapter()->SetGlobalState("hole.states", holes);
        auto* wall = puzzles.Open<TTorch_Puzzle>("torch_puzzle");
        if (!wall || puzzles.StepUntil([&] { return wall->GetState() == TTorch_Puzzle::kPlaying; }, 60) <= 0)
            return nullptr;
        return wall;
    }
    // The middle of hole i on the screen.
    static TPoint HoleOnScreen(TTorch_Puzzle const& wall, int i) {
        TTorch_Puzzle::sHole const& hole = wall.GetHole(i);
        return TPoint(kOriginX + hole.centreX, kOriginY + hole.centreY);
    }
    static void PressHole(TPuzzleDriver& puzzles, TTorch_Puzzle const& wall, int i) {
        TPoint const p = HoleOnScreen(wall, i);
        puzzles.Click(p.x, p.y);
    }
    // The pointer placed so that the torch (15, 20) below and right of it stands at the field
    // point.
    static void HoldTorchAt(TPuzzleDriver& puzzles, int fieldX, int fieldY) {
        puzzles.Move(kOriginX + fieldX - 15, kOriginY + fieldY - 20);
    }
    static void WaitUntilClosed(TPuzzleDriver& puzzles) {
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 200));
        puzzles.Steps(2);
    }
    TGameDriver game;
};

}  // namespace

TEST_F(TorchPlayTest, TheTorchInHandLightsTheFlameAndPlugsHolesLightingTheSignsInOrder) {
    Run([&](TPuzzleDriver& puzzles) {
        puzzles.Chapter()->SetGlobalState("bg2.torch_puzzle.firstdialog", "");
        TFxSpriteAnimTask* const shared = TFxSprite::GetAnimTask();
        TClock* const clockBefore = shared->GetClock();
        TTorch_Puzzle* wall = OpenWall(puzzles, "");
        ASSERT_NE(nullptr, wall);
        EXPECT_EQ(1, puzzles.CountScripts(kFirstRemark));
        EXPECT_EQ("spoken", puzzles.State("bg2.torch_puzzle.firstdialog"));
        puzzles.Forget();
        for (int k = 1; k <= 3; ++k) EXPECT_FALSE(wall->GetSign(k)->mVisible) << k;
        ASSERT_NE(nullptr, Loop("torch_loop"));
        EXPECT_TRUE(Loop("torch_loop")->mPaused);
        EXPECT_TRUE(Loop("torch_blow_off_loop")->mPaused);

        // Without the torch a press on a hole does nothing and the flame stays dark.
        PressHole(puzzles, *wall, 1);
        puzzles.Steps(20);
        EXPECT_FALSE(wall->GetHole(1).plugged);
        EXPECT_TRUE(PressSounds(puzzles).empty());
        EXPECT_EQ(0.0f, wall->GetFlameAlpha());
        EXPECT_EQ(0.0f, wall->GetFlame()->GetSystem().GetAlpha());

        // With it the flame catches and is at full alpha half a second later, the crackle on.
        HoldTorchAt(puzzles, 60, 330);
        puzzles.PutInHand("Torch");
        int const lit = puzzles.StepUntil([&] { return wall->GetFlameAlpha() >= 1.0f; }, 100);
        EXPECT_NEAR(0.5, lit * TPuzzleDriver::kStepMs / 1000.0, 0.03);
        EXPECT_EQ(1, CountOf(puzzles.Sounds(), "torch_ignite"));
        EXPECT_EQ(1.0f, wall->GetFlame()->GetSystem().GetAlpha());
        EXPECT_FALSE(Loop("torch_loop")->mPaused);
        EXPECT_EQ(1.0f, Loop("torch_loop")->mVolumeFactor);
        EXPECT_FALSE(wall->IsBlowing());
        // The torch follows the pointer, (15, 20) below and right of it, in the holder.
        EXPECT_EQ(wall->GetHolder()->GetRootSprite().get(), wall->GetTorch()->mParent);
        EXPECT_EQ(60.0f, wall->GetTorch()->mDrawSpec.mMatrix[2].x);
        EXPECT_EQ(330.0f, wall->GetTorch()->mDrawSpec.mMatrix[2].y);

        // Near hole 1 the draught blows, louder the closer the torch is. (The torch takes its
        // place at the end of a tick, so the draught is felt there from the next.)
        TTorch_Puzzle::sHole const& hole1 = wall->GetHole(1);
        float const flameX = wall->GetFlame()->mDrawSpec.mMatrix[2].x;
        float const offsetX = wall->GetFlame()->GetDrawOffset().x;
        HoldTorchAt(puzzles, hole1.centreX - 100, hole1.centreY);
        puzzles.Steps(2);
        EXPECT_TRUE(wall->IsBlowing());
        EXPECT_FALSE(Loop("torch_blow_off_loop")->mPaused);
        EXPECT_NEAR(0.5f, Loop("torch_blow_off_loop")->mVolumeFactor, 1e-4f);
        float const far = wall->GetLastBlowingVolume();
        HoldTorchAt(puzzles, hole1.centreX - 40, hole1.centreY);
        puzzles.Steps(2);
        EXPECT_NEAR(0.8f, Loop("torch_blow_off_loop")->mVolumeFactor, 1e-4f);
        EXPECT_GT(wall->GetLastBlowingVolume(), far);
        // The pull draws the flame toward the hole (to its right) and its particles' offset the
        // other way.
        EXPECT_GT(wall->GetFlame()->mDrawSpec.mMatrix[2].x, flameX);
        EXPECT_LT(wall->GetFlame()->GetDrawOffset().x, offsetX);
        // Away from every open hole it stops.
        HoldTorchAt(puzzles, 60, 330);
        puzzles.Steps(2);
        EXPECT_FALSE(wall->IsBlowing());
        EXPECT_TRUE(Loop("torch_blow_off_loop")->mPaused);

        // A press beside every hole sounds the wrong press once per hole.
        puzzles.Forget();
        puzzles.Click(kOriginX + 60, kOriginY + 330);
        EXPECT_EQ(std::vector<std::string>(3, "puzzle_button_wrong_press"), PressSounds(puzzles));

        // Hole 2, then hole 1: bricks 2 and 1, signs 1 and then 2.
        puzzles.Forget();
        PressHole(puzzles, *wall, 2);
        EXPECT_EQ((std::vector<std::string>{"puzzle_button_wrong_press", "puzzle_button_press",
                                            "puzzle_brick_fall", "puzzle_button_wrong_press"}),
                  PressSounds(puzzles));
        puzzles.Step();
        EXPECT_TRUE(wall->GetBrick(2)->mVisible);
        EXPECT_FALSE(wall->GetBrick(1)->mVisible);
        EXPECT_TRUE(wall->GetSign(1)->mVisible);
        EXPECT_FALSE(wall->GetSign(2)->mVisible);
        PressHole(puzzles, *wall, 1);
        puzzles.Step();
        EXPECT_TRUE(wall->GetBrick(1)->mVisible);
        EXPECT_TRUE(wall->GetSign(1)->mVisible);
        EXPECT_TRUE(wall->GetSign(2)->mVisible);
        EXPECT_FALSE(wall->GetSign(3)->mVisible);
        // A plugged hole draws no more draught.
        HoldTorchAt(puzzles, hole1.centreX - 40, hole1.centreY);
        puzzles.Steps(2);
        EXPECT_FALSE(wall->IsBlowing());

        // The torch back in the bag: the flame dies within an eighth of a second.
        OverlayCursor::GetInstance()->ClearHand();
        int const out = puzzles.StepUntil([&] { return wall->GetFlameAlpha() <= 0.0f; }, 100);
        EXPECT_NEAR(0.125, out * TPuzzleDriver::kStepMs / 1000.0, 0.015);

        puzzles.Click(kCloseOnScreen.x, kCloseOnScreen.y);
        WaitUntilClosed(puzzles);
        EXPECT_EQ(1, puzzles.CountScripts(SavedHoles("0110")));
        EXPECT_EQ("0110", puzzles.State("hole.states"));
        EXPECT_EQ(0, puzzles.CountMessages(kBlankPuzzle));
        EXPECT_EQ(1, puzzles.CountMessages(kActivateGameScreen));
        EXPECT_EQ(nullptr, Loop("torch_loop"));
        EXPECT_EQ(nullptr, Loop("torch_blow_off_loop"));
        EXPECT_EQ(clockBefore, shared->GetClock());

        // Opened again on "0100": brick 1 and sign 1 at once, no first remark; holes 1 and 3
        // plugged store "0101".
        puzzles.Forget();
        puzzles.Chapter()->SetGlobalState("hole.states", "0100");
        auto* again = puzzles.Open<TTorch_Puzzle>("torch_puzzle");
        ASSERT_NE(nullptr, again);
        EXPECT_TRUE(again->GetBrick(1)->mVisible);
        EXPECT_TRUE(again->GetSign(1)->mVisible);
        EXPECT_FALSE(again->GetBrick(2)->mVisible);
        EXPECT_FALSE(again->GetSign(2)->mVisible);
        ASSERT_LT(0, puzzles.StepUntil([&] { return again->GetState() == TTorch_Puzzle::kPlaying; }, 60));
        EXPECT_EQ(0, puzzles.CountScripts(kFirstRemark));
        puzzles.PutInHand("Torch");
        puzzles.Step();
        PressHole(puzzles, *again, 3);
        puzzles.Click(kCloseOnScreen.x, kCloseOnScreen.y);
        WaitUntilClosed(puzzles);
        EXPECT_EQ("0101", puzzles.State("hole.states"));
        OverlayCursor::GetInstance()->ClearHand();

        // The gallery's sparks after the torch: the shared task runs on its own clock.
        puzzles.Chapter()->SetGlobalState("tir_armed", "yes");
        auto* gallery = puzzles.Open<TTirPuzzle>("Tir");
        ASSERT_NE(nullptr, gallery);
        puzzles.Steps(60);
        EXPECT_EQ(shared, TFxSprite::PeekAnimTask());
        EXPECT_EQ(clockBefore, shared->GetClock());
    });
}

// The frame is drawn over the torch's holder, apart from the wall, yet grows and shrinks with it.
TEST_F(TorchPlayTest, TheFrameZoomsInAndOutWithTheWall) {
    Run([&](TPuzzleDriver& puzzles) {
        auto* wall = puzzles.Open<TTorch_Puzzle>("torch_puzzle");
        ASSERT_NE(nullptr, wall);
        // The zoom places the roots as a frame is drawn.
        auto const scale = [&] {
            game.DrawWithoutTurn();
            return wall->GetWallRoot()->mDrawSpec.mMatrix[0].x;
        };
        auto const expectFrameOnWall = [&](char const* when) {
            TMat3 const& w = wall->GetWallRoot()->mDrawSpec.mMatrix;
            TMat3 const& f = wall->GetFrameRoot()->mDrawSpec.mMatrix;
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(w[i].x, f[i].x) << when << " column " << i;
                EXPECT_EQ(w[i].y, f[i].y) << when << " column " << i;
            }
        };
        ASSERT_LT(0, puzzles.StepUntil(
                         [&] {
                             float const s = scale();
                             return s > 0.0f && s < 1.0f;
                         },
                         60));
        expectFrameOnWall("opening");
        ASSERT_LT(0, puzzles.StepUntil([&] { return wall->IsOpen(); }, 60));
        EXPECT_EQ(1.0f, scale());
        EXPECT_EQ(34.0f, wall->GetWallRoot()->mDrawSpec.mMatrix[2].x);
        EXPECT_EQ(35.0f, wall->GetWallRoot()->mDrawSpec.mMatrix[2].y);
        expectFrameOnWall("open");

        puzzles.Click(kCloseOnScreen.x, kCloseOnScreen.y);
        ASSERT_LT(0, puzzles.StepUntil(
                         [&] {
                             float const s = scale();
                             return s > 0.0f && s < 1.0f;
                         },
                         60));
        expectFrameOnWall("closing");
        WaitUntilClosed(puzzles);
    });
}

// The wall as the player sees it: the room shows right of the HUD's column (from x 184), and
// the frame's left border, its help button and the whole wall lie right of it; the skip button
// runs past the screen's right edge by its plain end only, its label and charge on the screen.
// Read back from a drawn frame.
TEST_F(TorchPlayTest, TheFramesLeftBorderAndHelpButtonShowRightOfTheHudColumn) {
    Run([&](TPuzzleDriver& puzzles) {
        TTorch_Puzzle* wall = OpenWall(puzzles, "");
        ASSERT_NE(nullptr, wall);
        TGameDriver& g = puzzles.Game();
        auto const warm = [](uint32_t p) {
            int const r = static_cast<int>((p >> 16) & 0xFF), b = static_cast<int>(p & 0xFF);
            return r > b + 30;
        };
        g.DrawFrame();
        // The frame's brown fill two pixels right of the column, all down the wall's left side;
        // the HUD's panel is a cold dark violet.
        for (int y : {120, 250, 400, 550, 640}) {
            uint32_t const p = g.Pixel(186, y);
            EXPECT_TRUE(warm(p)) << "y " << y << ": " << std::hex << p;
        }
        // The wall from its first column on, between the frame's left border and its right one.
        EXPECT_FALSE(warm(g.Pixel(kOriginX + 2, 300))) << std::hex << g.Pixel(kOriginX + 2, 300);
        EXPECT_LE(kOriginX + 800, 1024);
        // The help button's whole disc (46 wide in its 48, its brass warm) from the column's edge
        // on, and the pointer there reaches it.
        TPuzzle_Gui* frame = wall->GetFrame();
        ASSERT_NE(nullptr, frame);
        int const helpY = kOriginY - 35 + 595 + 24;
        for (int x = 184; x < 184 + 47; ++x)
            EXPECT_TRUE(warm(g.Pixel(x, helpY))) << x << ": " << std::hex << g.Pixel(x, helpY);
        puzzles.Move(186, helpY);
        EXPECT_TRUE(frame->GetHelpButton()->mHover || frame->GetHelpButton()->mState != 'n');
        // The skip button's label end and its right end on the screen reach it too.
        for (int x : {kOriginX - 34 + 796 + 4, 1021}) {
            puzzles.Move(600, 300);
            puzzles.Move(x, kSkipOnScreen.y);
            EXPECT_TRUE(frame->GetSkipButton()->mHover || frame->GetSkipButton()->mState != 'n') << x;
        }
        EXPECT_LE(kOriginX - 34 + 796 + 48, 1024) << "the skip's label and charge are on the screen";
    });
}

TEST_F(TorchPlayTest, AllThreeHolesPluggedTakeTheTorchReportOnceAndClose) {
    Run([&](TPuzzleDriver& puzzles) {
        puzzles.Window()->GetGui()->AddItemToInventory("Torch");
        ASSERT_TRUE(puzzles.Window()->GetGui()->IsItemInInventory("Torch"));
        TTorch_Puzzle* wall = OpenWall(puzzles, "0010");
        ASSERT_NE(nullptr, wall);
        puzzles.Forget();
        puzzles.PutInHand("Torch");
        puzzles.Step();
        PressHole(puzzles, *wall, 1);
        PressHole(puzzles, *wall, 3);
        EXPECT_EQ(0, puzzles.CountScripts(kTorchGone));
        // The tick after the last hole the torch leaves the bag; the tick after it is solved.
        puzzles.Step();
        EXPECT_EQ(1, puzzles.CountScripts(kTorchGone));
        EXPECT_EQ(TTorch_Puzzle::kWon, wall->GetState());
        puzzles.Step();
        EXPECT_TRUE(wall->IsSolved());
        EXPECT_FALSE(puzzles.Window()->GetGui()->IsItemInInventory("Torch"));
        EXPECT_FALSE(OverlayCursor::GetInstance()->IsItemInHand());
        // The close button waits for the report.
        puzzles.Click(kCloseOnScreen.x, kCloseOnScreen.y);
        int const steps = puzzles.StepUntil([&] { return puzzles.CountScripts(kSolvedText) > 0; }, 100);
        EXPECT_NEAR(0.5, steps * TPuzzleDriver::kStepMs / 1000.0, 0.05);
        WaitUntilClosed(puzzles);
        EXPECT_EQ(1, puzzles.CountScripts(kTorchGone));
        EXPECT_EQ(1, puzzles.CountScripts(kSolvedText));
        EXPECT_EQ(1, puzzles.CountScripts(SavedHoles("0111")));
        EXPECT_EQ(1, puzzles.CountMessages(kBlankPuzzle));
        EXPECT_EQ("true", puzzles.State("hide_out_puzzle_solved"));
        EXPECT_EQ("0111", puzzles.State("hole.states"));
        EXPECT_EQ(1, puzzles.CountScripts("HintSystemActive(true);"));
    });
}

TEST_F(TorchPlayTest, TheClueComesAtTenSecondsUnlessTheTorchIsTakenAndTheSkipUnlocksWhileOpen) {
    Run([&](TPuzzleDriver& puzzles) {
        puzzles.Chapter()->SetGlobalState("Torch", "");
        // The torch taken at 2 s: no clue in this opening.
        TTorch_Puzzle* wall = OpenWall(puzzles, "");
        ASSERT_NE(nullptr, wall);
        puzzles.Forget();
        puzzles.Steps(150);
        puzzles.PutInHand("Torch");
        puzzles.Steps(700);
        EXPECT_EQ(0, puzzles.CountScripts(kClueRemark));
        OverlayCursor::GetInstance()->ClearHand();
        puzzles.Click(kCloseOnScreen.x, kCloseOnScreen.y);
        WaitUntilClosed(puzzles);

        // Left alone, the clue comes once, 10 s after the fade-in.
        wall = OpenWall(puzzles, "");
        ASSERT_NE(nullptr, wall);
        puzzles.Forget();
        int const clue = puzzles.StepUntil([&] { return puzzles.CountScripts(kClueRemark) > 0; }, 900);
        EXPECT_NEAR(10.0, clue * TPuzzleDriver::kStepMs / 1000.0, 0.1);
        puzzles.Steps(20);
        EXPECT_EQ(1, puzzles.CountScripts(kClueRemark));

        // The skip is locked until "Torch" is "picked", and unlocks on the next tick.
        TPuzzle_Skip_Button* skip = wall->GetFrame()->GetSkipButton();
        EXPECT_FALSE(skip->mSkipAllowed);
        puzzles.Click(kSkipOnScreen.x, kSkipOnScreen.y);
        EXPECT_NE(TTorch_Puzzle::kWon, wall->GetState());
        puzzles.Chapter()->SetGlobalState("Torch", "picked");
        puzzles.Step();
        EXPECT_TRUE(skip->mSkipAllowed);
        EXPECT_TRUE(wall->IsTorchPicked());
        ASSERT_LT(0, puzzles.StepUntil([&] { return skip->mCharged; }, 2400));
        puzzles.Click(kSkipOnScreen.x, kSkipOnScreen.y);
        EXPECT_EQ(TTorch_Puzzle::kWon, wall->GetState());
        WaitUntilClosed(puzzles);
        EXPECT_EQ(1, puzzles.CountScripts(kSolvedText));
        EXPECT_EQ(1, puzzles.CountScripts(SavedHoles("0000")));
        EXPECT_EQ(0, puzzles.CountScripts(kTorchGone));
        EXPECT_EQ(1, puzzles.CountMessages(kBlankPuzzle));
    });
}

TEST_F(TorchPlayTest, AWallWithoutABrickPictureAndTheCracklesSoundIsStillSolved) {
    Run([&](TPuzzleDriver& puzzles) {
        ResGroup* group = TResourceManager::GetInstance()->GetResGroup("torch_puzzle");
        ASSERT_NE(nullptr, group);
        group->mResources.erase("brick_2_on");
        group->mResources.erase("torch_loop");
        TSoundSystem::GetInstance()->mSounds.erase("torch_loop");

        TTorch_Puzzle* wall = OpenWall(puzzles, "");
        ASSERT_NE(nullptr, wall);
        std::string const& log = puzzles.Game().Log();
        EXPECT_NE(std::string::npos, log.find("no picture \"brick_2_on\"")) << log;
        EXPECT_NE(std::string::npos, log.find("torch_loop")) << log;
        EXPECT_FLOAT_EQ(TSoundSystem::GroupVolume(TSoundSystem::kSoundGroup), wall->GetTorchLoopBaseVolume());
        TTorch_Puzzle::sHole const& hole2 = wall->GetHole(2);
        EXPECT_EQ(TTorch_Puzzle::kMissingBrickSize, hole2.hitRect.Width());
        EXPECT_EQ(TTorch_Puzzle::kMissingBrickSize, hole2.hitRect.Height());
        EXPECT_EQ(hole2.x + 32, hole2.centreX);

        puzzles.PutInHand("Torch");
        puzzles.Steps(40);
        for (int i = 1; i <= 3; ++i) PressHole(puzzles, *wall, i);
        puzzles.Steps(2);
        EXPECT_TRUE(wall->IsSolved());
        WaitUntilClosed(puzzles);
        EXPECT_EQ(1, puzzles.CountScripts(kSolvedText));
        EXPECT_EQ(1, puzzles.CountMessages(kBlankPuzzle));
        EXPECT_EQ(1, puzzles.CountMessages(kActivateGameScreen));
    });
}

TEST(TorchRoomPlayTest, TheShelfGivesTheTorchAndThePlaqueOpensTheWall) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        TPuzzleDriver puzzles(g);
        ASSERT_TRUE(puzzles.EnterChapter());
        TPuzzleRoomSteps room(puzzles);
        ASSERT_TRUE(room.EnterAndPressShelf());
        EXPECT_EQ("picked", puzzles.State("Torch"));
        ASSERT_TRUE(puzzles.Window()->GetGui()->IsItemInInventory("Torch"));

        auto* wall = room.OpenFromPlaque<TTorch_Puzzle>(620, 430);
        ASSERT_NE(nullptr, wall) << g.Log();
        EXPECT_TRUE(wall->IsTorchPicked());
        EXPECT_TRUE(wall->GetFrame()->GetSkipButton()->mSkipAllowed);
        ASSERT_LT(0, puzzles.StepUntil([&] { return wall->IsOpen(); }, 60));
        puzzles.Click(kCloseOnScreen.x, kCloseOnScreen.y);
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 80));
        g.Turns(5);
        EXPECT_EQ("puzzles", TChapterSteps::Room());
    });
}

// On the engine alone (no game), so the sanitizers see it: while the wall lives the shared
// particle task runs on the clock of the wall's level; once the level and the wall have gone
// it is back on the clock it had, and the effects it still drives keep running.
TEST(TorchParticleClockTest, TheSharedParticleTaskGetsItsClockBackWhenTheWallGoes) {
    TGameDriver game;
    game.RunEngine([](TGameDriver& g) {
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        boost::shared_ptr<TFxSprite> sparks = TFxSprite::Create(0, "images/particles/iskra2.lua");
        TFxSpriteAnimTask* const shared = TFxSprite::PeekAnimTask();
        ASSERT_NE(nullptr, shared);
        ASSERT_EQ(1u, shared->GetSpriteCount());
        TClock* const before = shared->GetClock();

        auto* level = new TModalWindow;
        level->SetName("Torch Modal");
        level->SetWindowSize(1024, 768);
        auto* backdrop = new TImage(true);
        backdrop->SetWindowSize(1024, 768);
        level->AdoptChild(backdrop, false);
        TWindowManager::GetInstance()->PushModal(level);
        auto* wall = new TTorch_Puzzle("", nullptr);
        backdrop->AdoptChild(wall, false);
        wall->CInit();
        EXPECT_EQ(level->GetClock(), shared->GetClock());
        g.Turns(5);

        TWindowManager::GetInstance()->PopModal(level->GetIdText());
        g.Turns(3);
        EXPECT_EQ(shared, TFxSprite::PeekAnimTask());
        EXPECT_EQ(before, shared->GetClock());
        EXPECT_EQ(1u, shared->GetSpriteCount());
        g.Turns(5);
        sparks.reset();
        TResourceManager::Shutdown();
        TSoundSystem::Shutdown();
    });
}
