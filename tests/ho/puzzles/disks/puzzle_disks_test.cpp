// The disks puzzle: a disk's turn and the angle between two drags as tables, then the puzzle
// played in the sample chapter through the puzzle driver: the rings put in from the hand, turned
// into place by dragging round the centre and solved under the light; what keeps it from solving
// (the mirror, the light at half or below); the skip's condition; the messages; the help picture
// that does not stop it; a mechanism without some of its pictures; the plaque in the puzzle room.
#include "puzzles/disks/puzzle_disks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/resourcemanager.h"
#include "core/sprite/sprite.h"
#include "core/window/windowmanager.h"
#include "ho/support/gamedriver.h"
#include "ho/support/puzzledriver.h"
#include "puzzles/disks/pd_wheel.h"
#include "puzzles/frame/puzzle_gui.h"
#include "puzzles/frame/puzzle_skip_button.h"
#include "scene/chapter.h"
#include "scene/scene.h"
#include "soundsystem/soundsystem.h"

namespace {

float const kPi = 3.14159265f;

TEST(PDWheelTest, StartsOffItsPlaceAndCountsWithinASixteenthOfHalfATurnOnEitherSideOfZero) {
    float const starts[] = {kPi / 2.0f, 5.0f * kPi / 4.0f, 3.0f * kPi / 2.0f};
    for (int n = 1; n <= 3; ++n) {
        TPD_wheel wheel;
        wheel.Init(n);
        EXPECT_NEAR(starts[n - 1], wheel.mAngle, 1e-5f) << n;
        EXPECT_EQ(0.0f, wheel.mTargetAngle);
        EXPECT_FALSE(wheel.Check_solved()) << n;
    }
    struct TCase {
        float angle;
        bool inPlace;
    };
    TCase const cases[] = {{0.0f, true},  {0.19f, true},  {0.2f, false}, {6.2f, true},
                           {6.09f, true}, {6.08f, false}, {kPi, false},  {0.1963f, true}};
    for (TCase const& c : cases) {
        TPD_wheel wheel;
        wheel.Init(1);
        wheel.mAngle = c.angle;
        EXPECT_EQ(c.inPlace, wheel.Check_solved()) << c.angle;
    }
    // Turned past 0 either way, the angle stays in [0, 2 pi).
    TPD_wheel wheel;
    wheel.Init(1);
    wheel.AddAngle(-kPi / 2.0f - 0.1f);
    EXPECT_NEAR(TPD_wheel::kTwoPi - 0.1f, wheel.mAngle, 1e-4f);
    EXPECT_TRUE(wheel.Check_solved());
    wheel.AddAngle(0.3f + 4.0f * TPD_wheel::kTwoPi);
    EXPECT_NEAR(0.2f, wheel.mAngle, 1e-3f);
    EXPECT_FALSE(wheel.Check_solved());
}

TEST(DisksAngleTest, TheAngleBetweenTwoDragsIsUnsignedAndZeroWithoutALength) {
    struct TCase {
        TVec2 a, b;
        float angle;
    };
    TCase const cases[] = {
        {TVec2(10, 0), TVec2(0, 10), kPi / 2.0f},   {TVec2(0, 10), TVec2(10, 0), kPi / 2.0f},
        {TVec2(10, 0), TVec2(-3, 0), kPi},          {TVec2(7, 7), TVec2(70, 70), 0.0f},
        {TVec2(0, 0), TVec2(5, 1), 0.0f},           {TVec2(5, 1), TVec2(0, 0), 0.0f},
        {TVec2(1e4f, 1), TVec2(1e4f, 1.01f), 0.0f},
    };
    for (TCase const& c : cases) {
        float const angle = TPuzzle_disks::AngleBetweenVecs(c.a, c.b);
        EXPECT_FALSE(std::isnan(angle));
        EXPECT_NEAR(c.angle, angle, 2e-3f) << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y;
    }
    EXPECT_FLOAT_EQ(0.0f, TPuzzle_disks::PointToCentralVec(TPoint(600, 330)).x);
    EXPECT_FLOAT_EQ(-30.0f, TPuzzle_disks::PointToCentralVec(TPoint(610, 300)).y);
}

char const* const kFirstEnter =
    "Overlay_Message(\"chapter2_level1_scene1_disk_puzzle_first_enter\",6000,false);";
char const* const kSecondDialog =
    "Overlay_Message(\"chapter2_level1_scene1_disk_puzzle_second_dialog\",6000,false);";
char const* const kLightNeeded = "Overlay_Message(\"chapter2_level1_scene1_disk_puzzle_lnd\",6000,false);";
char const* const kDisksSolved = "Action/Chapter/SetGlobalState(gs_puzzle_disks,solved,)";
char const* const kActivateGameScreen = "Action/GameWindow/ActivateGameScreen(,,)";
// The frame sits on the 640 x 480 plate centred on (600, 330): at (246, 61).
TPoint const kCloseOnScreen(246 + 636 + 14, 61 + 16 + 14);
TPoint const kSkipOnScreen(246 + 636 + 60, 61 + 469 + 24);
TPoint const kHelpOnScreen(246 + 16 + 14, 61 + 478 + 14);
// A point of the window off the rings and the frame's buttons.
TPoint const kAside(180, 640);
// The middle of each ring's band in the sample's pictures.
int const kRingRadius[] = {195, 128, 68};

int Count(std::vector<std::string> const& list, std::string const& item) {
    return static_cast<int>(std::count(list.begin(), list.end(), item));
}

std::string DiskStateText(int n) {
    return "SetGlobalState('bg1.puzzle.disk." + std::to_string(n) + ".state','1');";
}

TPoint OnCircle(float radius, float angle) {
    return TPoint(static_cast<int>(std::lround(600.0f + radius * std::cos(angle))),
                  static_cast<int>(std::lround(330.0f + radius * std::sin(angle))));
}

// Presses ring n on its band at the angle from (the screen's angle, y down), drags it round
// the centre by turn radians (clockwise on screen when positive) in small steps, and lets go.
void TurnRing(TPuzzleDriver& puzzles, int n, float from, float turn) {
    float const r = static_cast<float>(kRingRadius[n - 1]);
    TPoint const start = OnCircle(r, from);
    puzzles.Move(start.x, start.y);
    puzzles.Press(start.x, start.y);
    int const steps = std::max(1, static_cast<int>(std::fabs(turn) / 0.1f));
    for (int i = 1; i <= steps; ++i) {
        TPoint const p = OnCircle(r, from + turn * static_cast<float>(i) / static_cast<float>(steps));
        puzzles.Move(p.x, p.y);
    }
    TPoint const end = OnCircle(r, from + turn);
    puzzles.Release(end.x, end.y);
}

bool MoveSoundPaused() {
    for (auto const& entry : TSoundSystem::GetInstance()->GetPlayingSounds())
        if (entry.second.mName == str(TPuzzle_disks::kMoveSoundName)) return entry.second.mPaused;
    ADD_FAILURE() << "the grinding loop does not play";
    return false;
}

class DisksPlayTest : public ::testing::Test {
protected:
    // The sample chapter with the states given; the disks opened and faded in.
    void Run(std::map<std::string, std::string> const& states,
             std::function<void(TPuzzleDriver&, TPuzzle_disks&)> const& body,
             std::function<void()> const& beforeOpening = nullptr) {
        game.RunGame([&](TGameDriver& g) {
            TPuzzleDriver puzzles(g);
            ASSERT_TRUE(puzzles.EnterChapter());
            for (auto const& state : states)
                puzzles.Chapter()->SetGlobalState(state.first.c_str(), state.second.c_str());
            if (beforeOpening) beforeOpening();
            auto* disks = puzzles.Open<TPuzzle_disks>("disks");
            ASSERT_NE(nullptr, disks);
            ASSERT_LT(0, puzzles.StepUntil([&] { return disks->IsOpen(); }, 60));
            body(puzzles, *disks);
        });
    }
    static std::map<std::string, std::string> Lit(bool mirror, std::string const& light, int disksIn) {
        std::map<std::string, std::string> states = {{"bg1.light_from_lustra.state", light},
                                                     {"bg1.vel", "1"},
                                                     {"bg2.puzzle_mirror.state", mirror ? "solved" : ""}};
        for (int n = 1; n <= 3; ++n)
            states["bg1.puzzle.disk." + std::to_string(n) + ".state"] = disksIn & (1 << (n - 1)) ? "1" : "";
        return states;
    }
    // Closes the fading window (or the one already gone) and delivers its messages.
    static void StepUntilGone(TPuzzleDriver& puzzles) {
        ASSERT_LE(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 80));
        puzzles.Step();
    }
    TGameDriver game;
};

}  // namespace

TEST_F(DisksPlayTest, TheRingsGoInFromTheHandAndTurnIntoPlaceUnderTheLight) {
    Run(Lit(true, "SHOWN", 4), [&](TPuzzleDriver& puzzles, TPuzzle_disks& disks) {
        EXPECT_EQ(1, puzzles.CountScripts(kFirstEnter));
        EXPECT_EQ("spoken", puzzles.State("bg2.puzzle_mirror.firstdialog"));
        EXPECT_EQ(&disks, TWindowManager::GetInstance()->GetFocusWindow());
        EXPECT_FALSE(disks.GetDisk(1)->mVisible);
        EXPECT_TRUE(disks.GetDisk(3)->mVisible);
        EXPECT_TRUE(disks.GetLight()->mVisible);
        EXPECT_FLOAT_EQ(1.0f, disks.GetLight()->mDrawSpec.mAlpha);
        EXPECT_TRUE(MoveSoundPaused());

        // The first grab with rings missing tells so, once.
        TurnRing(puzzles, 3, 0.0f, 0.3f);
        TurnRing(puzzles, 3, 0.3f, -0.3f);
        EXPECT_EQ(1, puzzles.CountScripts(kSecondDialog));
        EXPECT_NEAR(3.0f * kPi / 2.0f, disks.GetWheel(3).mAngle, 0.02f);

        // "disk3" fills place 1 by a press off the mechanism (and its release puts nothing more).
        puzzles.PutInHand("disk3");
        puzzles.Forget();
        puzzles.Click(kAside.x, kAside.y);
        puzzles.Step();
        EXPECT_EQ(1, disks.GetDiskState(1));
        EXPECT_TRUE(disks.GetDisk(1)->mVisible);
        EXPECT_EQ(
            (std::vector<std::string>{"ClearHand();RemoveObjectFromInventory('disk3');", DiskStateText(1)}),
            puzzles.Scripts());
        EXPECT_EQ(1, Count(puzzles.Effects(), "disks_insert"));
        EXPECT_EQ("1", puzzles.State("bg1.puzzle.disk.1.state"));
        // "disk2" fills place 2 by a release alone.
        puzzles.PutInHand("disk2");
        puzzles.Release(kAside.x, kAside.y);
        puzzles.Step();
        EXPECT_EQ(1, disks.GetDiskState(2));
        EXPECT_EQ(1, puzzles.CountScripts(DiskStateText(2)));
        EXPECT_EQ(0, puzzles.CountScripts(kLightNeeded));  // the mirror is solved

        // Turning a ring grinds; 50 ms after the last move the grinding stops.
        float const r = static_cast<float>(kRingRadius[0]);
        TPoint const a = OnCircle(r, 0.0f);
        TPoint const b = OnCircle(r, 0.2f);
        puzzles.Move(a.x, a.y);
        puzzles.Press(a.x, a.y);
        puzzles.Move(b.x, b.y);
        EXPECT_FALSE(MoveSoundPaused());
        puzzles.Steps(3);
        EXPECT_FALSE(MoveSoundPaused());
        puzzles.Steps(2);
        EXPECT_TRUE(MoveSoundPaused());
        puzzles.Release(b.x, b.y);

        // Each ring dragged round by what it lacks: ring 1 turned a little back and forth counts
        // from where it is now.
        float const turns[] = {kPi / 2.0f - 0.2f, 5.0f * kPi / 4.0f, 3.0f * kPi / 2.0f};
        for (int n = 1; n <= 3; ++n) {
            TurnRing(puzzles, n, 0.5f, turns[n - 1]);
            EXPECT_TRUE(disks.GetWheel(n).Check_solved()) << n << " at " << disks.GetWheel(n).mAngle;
            if (n < 3) {
                EXPECT_FALSE(disks.IsSolved());
            }
        }
        // (Written down before the Forget above: later grabs do not tell again.)
        EXPECT_EQ(0, puzzles.CountScripts(kSecondDialog));
        puzzles.Step();
        EXPECT_TRUE(disks.IsSolved());
        EXPECT_TRUE(disks.IsFadingOut());
        EXPECT_EQ(1, Count(puzzles.Effects(), "puzzle_disks_win"));
        StepUntilGone(puzzles);
        EXPECT_EQ(1, puzzles.CountMessages(kDisksSolved));
        EXPECT_EQ(1, puzzles.CountMessages(kActivateGameScreen));
        EXPECT_EQ("solved", puzzles.State("gs_puzzle_disks"));
        EXPECT_EQ(2, Count(puzzles.Effects(), "puzzle_disks_win"));
        EXPECT_EQ(nullptr, TWindowManager::GetInstance()->GetFocusWindow());
        for (auto const& entry : TSoundSystem::GetInstance()->GetPlayingSounds())
            EXPECT_NE(str(TPuzzle_disks::kMoveSoundName), entry.second.mName);
        EXPECT_EQ(1, puzzles.CountScripts("HintSystemActive(true);"));
    });
}

TEST_F(DisksPlayTest, RingsInPlaceSolveOnlyWithTheMirrorSolvedAndTheLightAboveHalf) {
    struct TCase {
        bool mirror;
        char const* light;
        char const* velocity;
        bool solves;
    };
    // "GoUP" starts at half; at a speed of 0 it stays there.
    TCase const cases[] = {
        {false, "SHOWN", "1", false}, {true, "HIDE", "1", false}, {true, "GoUP", "0", false},
        {true, "", "1", false},       {true, "GoUP", "1", true},  {true, "BeginGoDOWN", "0", true},
    };
    // One chapter; the puzzle opened once per case.
    Run(Lit(false, "", 7), [&](TPuzzleDriver& puzzles, TPuzzle_disks& first) {
        puzzles.Click(kCloseOnScreen.x, kCloseOnScreen.y);
        ASSERT_TRUE(first.IsFadingOut());
        StepUntilGone(puzzles);
        for (TCase const& c : cases) {
            SCOPED_TRACE(std::string(c.light) + (c.mirror ? " mirror" : " no mirror"));
            std::map<std::string, std::string> states = Lit(c.mirror, c.light, 7);
            states["bg1.vel"] = c.velocity;
            for (auto const& state : states)
                puzzles.Chapter()->SetGlobalState(state.first.c_str(), state.second.c_str());
            auto* disks = puzzles.Open<TPuzzle_disks>("disks");
            ASSERT_NE(nullptr, disks);
            EXPECT_EQ(c.mirror, disks->GetLight()->mVisible);
            for (int n = 1; n <= 3; ++n) disks->Wheel(n).mAngle = n == 2 ? 6.2f : 0.1f;
            puzzles.Steps(3);
            EXPECT_EQ(c.solves, disks->IsSolved());
            if (!c.solves) {
                // The mirror solved later does not count: only as it was at opening.
                puzzles.Chapter()->SetGlobalState("bg2.puzzle_mirror.state", "solved");
                puzzles.Chapter()->SetGlobalState("bg1.light_from_lustra.state", "SHOWN");
                puzzles.Step();
                EXPECT_EQ(c.mirror, disks->IsSolved());
                if (!disks->IsSolved()) puzzles.Click(kCloseOnScreen.x, kCloseOnScreen.y);
            }
            StepUntilGone(puzzles);
        }
    });
}

TEST_F(DisksPlayTest, TheLastRingInTheDarkAsksForLight) {
    Run(Lit(false, "", 4), [&](TPuzzleDriver& puzzles, TPuzzle_disks& disks) {
        puzzles.PutInHand("disk3");
        puzzles.Click(kAside.x, kAside.y);
        puzzles.Step();
        EXPECT_EQ(0, puzzles.CountScripts(kLightNeeded));
        puzzles.PutInHand("disk2");
        puzzles.Click(kAside.x, kAside.y);
        puzzles.Step();
        EXPECT_EQ(1, puzzles.CountScripts(kLightNeeded));
        // Any other item is no ring, "disk1" neither.
        puzzles.Forget();
        for (char const* item : {"disk1", "key"}) {
            puzzles.PutInHand(item);
            puzzles.Click(kAside.x, kAside.y);
            puzzles.Step();
        }
        EXPECT_TRUE(puzzles.Scripts().empty());
        EXPECT_EQ(0, Count(puzzles.Effects(), "disks_insert"));
        // The skip never charges without the mirror.
        puzzles.Steps(3);
        EXPECT_FALSE(disks.GetFrame()->GetSkipButton()->mSkipAllowed);
    });
}

TEST_F(DisksPlayTest, TheSkipChargesOnceAllRingsAreInAndSolvesOnClosing) {
    Run(Lit(true, "HIDE", 4), [&](TPuzzleDriver& puzzles, TPuzzle_disks& disks) {
        TPuzzle_Skip_Button* skip = disks.GetFrame()->GetSkipButton();
        skip->mElapsed = skip->mChargeTime;
        puzzles.Steps(2);
        EXPECT_FALSE(skip->mSkipAllowed);
        puzzles.Click(kSkipOnScreen.x, kSkipOnScreen.y);
        EXPECT_FALSE(disks.IsFadingOut());
        for (char const* item : {"disk2", "disk3"}) {
            puzzles.PutInHand(item);
            puzzles.Click(kAside.x, kAside.y);
            puzzles.Step();
        }
        puzzles.Steps(2);
        EXPECT_TRUE(skip->mSkipAllowed);
        skip->mElapsed = skip->mChargeTime;
        puzzles.Steps(2);
        puzzles.Forget();
        puzzles.Click(kSkipOnScreen.x, kSkipOnScreen.y);
        EXPECT_TRUE(disks.IsSolved());
        EXPECT_TRUE(disks.IsFadingOut());
        EXPECT_EQ(0, Count(puzzles.Effects(), "puzzle_disks_win"));
        StepUntilGone(puzzles);
        EXPECT_EQ(1, puzzles.CountMessages(kDisksSolved));
        EXPECT_EQ(1, Count(puzzles.Effects(), "puzzle_disks_win"));
    });
}

TEST_F(DisksPlayTest, TheHelpPictureStopsNothingAndTheWheelIsSwallowed) {
    Run(Lit(true, "HIDE", 7), [&](TPuzzleDriver& puzzles, TPuzzle_disks& disks) {
        EXPECT_TRUE(disks.OnExtendedMouseEvent(TPoint(600, 330), TPlatform::kWheelAway));
        EXPECT_TRUE(disks.OnExtendedMouseEvent(TPoint(600, 330), TPlatform::kWheelToward));
        EXPECT_FALSE(disks.OnExtendedMouseEvent(TPoint(600, 330), TPlatform::kWheelRight));
        EXPECT_FALSE(disks.OnKeyDown('G', 0));

        puzzles.Click(kHelpOnScreen.x, kHelpOnScreen.y);
        EXPECT_EQ("Up", std::string(disks.GetFrame()->GetHelpState().c_str()));
        for (int n = 1; n <= 3; ++n) disks.Wheel(n).mAngle = 0.0f;
        puzzles.Chapter()->SetGlobalState("bg1.light_from_lustra.state", "SHOWN");
        puzzles.Step();
        EXPECT_TRUE(disks.IsSolved());
        EXPECT_FLOAT_EQ(1.0f, disks.GetLight()->mDrawSpec.mAlpha);
    });
}

TEST_F(DisksPlayTest, TheCloseButtonClosesWithoutAResult) {
    Run(Lit(true, "SHOWN", 4), [&](TPuzzleDriver& puzzles, TPuzzle_disks& disks) {
        puzzles.Click(kCloseOnScreen.x, kCloseOnScreen.y);
        EXPECT_TRUE(disks.IsFadingOut());
        EXPECT_FALSE(disks.IsSolved());
        StepUntilGone(puzzles);
        EXPECT_EQ(0, puzzles.CountMessages(kDisksSolved));
        EXPECT_EQ(1, puzzles.CountMessages(kActivateGameScreen));
        EXPECT_EQ(0, Count(puzzles.Effects(), "puzzle_disks_win"));
    });
}

TEST_F(DisksPlayTest, AMechanismWithoutSomePicturesOpensAndClosesWithLogLines) {
    Run(
        Lit(true, "HIDE", 7),
        [&](TPuzzleDriver& puzzles, TPuzzle_disks& disks) {
            std::string const& log = puzzles.Game().Log();
            EXPECT_NE(std::string::npos, log.find("no picture \"disk1\"")) << log;
            EXPECT_NE(std::string::npos, log.find("no picture \"disks_bg\"")) << log;
            // Ring 1 has no picture to grab; ring 2 still turns.
            TPoint const one = OnCircle(static_cast<float>(kRingRadius[0]), 0.5f);
            puzzles.Press(one.x, one.y);
            EXPECT_FALSE(disks.IsDragging());
            puzzles.Release(one.x, one.y);
            TurnRing(puzzles, 2, 0.5f, 0.5f);
            EXPECT_NEAR(5.0f * kPi / 4.0f - 0.5f, disks.GetWheel(2).mAngle, 0.02f);
            // Without the plate the frame sits where the plate would be: its skip is on the
            // screen and still solves.
            TPuzzle_Skip_Button* skip = disks.GetFrame()->GetSkipButton();
            puzzles.Steps(2);
            ASSERT_TRUE(skip->mSkipAllowed);
            skip->mElapsed = skip->mChargeTime;
            puzzles.Steps(2);
            TPoint const skipAt(600 - 320 - 34 + 636 + 60, 330 - 240 - 29 + 469 + 24);
            ASSERT_LT(skipAt.x, 1024);
            ASSERT_LT(skipAt.y, 768);
            puzzles.Press(skipAt.x, skipAt.y);
            puzzles.Release(skipAt.x, skipAt.y);
            EXPECT_TRUE(disks.IsSolved());
            StepUntilGone(puzzles);
            EXPECT_EQ(1, puzzles.CountMessages(kDisksSolved));
        },
        [] {
            ResGroup* group = TResourceManager::GetInstance()->GetResGroup("disks");
            ASSERT_NE(nullptr, group);
            group->mResources.erase("disk1");
            group->mResources.erase("disks_bg");
        });
}

TEST_F(DisksPlayTest, ThePuzzleRoomsPlaqueOpensTheDisksWithTheShelfsRings) {
    game.RunGame([](TGameDriver& g) {
        TPuzzleDriver puzzles(g);
        ASSERT_TRUE(puzzles.EnterChapter());
        auto room = [&] {
            TScene* scene = puzzles.Chapter()->GetCurrentScene();
            return std::string(scene ? scene->GetName().c_str() : "");
        };
        g.Click(945, 115);  // the hall's door
        for (int i = 0; i < 200 && room() != "puzzles"; ++i) g.Turn();
        ASSERT_EQ("puzzles", room());
        g.Turns(100);
        g.Click(950, 300);  // the supply shelf
        g.Turns(3);
        EXPECT_EQ("solved", puzzles.State("bg2.puzzle_mirror.state"));
        EXPECT_EQ("SHOWN", puzzles.State("bg1.light_from_lustra.state"));
        g.Click(445, 100);  // the disks' plaque
        g.Turns(3);
        auto* disks = TWindow::GetCast<TPuzzle_disks>(puzzles.Puzzle());
        ASSERT_NE(nullptr, disks) << g.Log();
        EXPECT_TRUE(disks->IsMirrorSolved());
        EXPECT_EQ(0, disks->GetDiskState(1));
        EXPECT_EQ(0, disks->GetDiskState(2));
        EXPECT_EQ(1, disks->GetDiskState(3));
    });
}
