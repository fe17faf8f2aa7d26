// The lock pick played in the sample chapter through the puzzle driver: the pick is taken by its
// grip, turned and slid by the pointer (each move turns it toward where the pointer was at the
// move before, and slides it by the height from the grab point), and every stop it is driven
// against is a click. The stored order opens the lock; a wrong stop shakes the pick, starts the
// sequence over and plays the failure sound; the skip solves, the close button does not; a lock
// without its pick animation still opens and closes. The keeper's order played by the plate over
// the lock opens it, each right stop heard and a wrong one seen to shake the pick. In the puzzle room the
// shelf sets the lock's order and switches the telegraph's lightning, and the plaques open both puzzles;
// in a fresh chapter the lock pick's plaque alone stores the note's order, which opens the lock.
#include "puzzles/picklock/picklock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/resourcemanager.h"
#include "core/anim/animatedsprite.h"
#include "core/widgets/image.h"
#include "cursor/overlaycursor.h"
#include "gamewindow/gamewindow.h"
#include "ho/support/chaptersteps.h"
#include "ho/support/gamedriver.h"
#include "ho/support/puzzledriver.h"
#include "hud/gui.h"
#include "puzzles/frame/puzzle_gui.h"
#include "puzzles/frame/puzzle_skip_button.h"
#include "puzzles/redbutton/puzzle_morze.h"
#include "scene/chapter.h"
#include "scene/scene.h"
#include "soundsystem/soundsystem.h"

namespace {

char const* const kSolvedText = "SetGlobalState('puzzle.picklock.condition','solved')";
char const* const kBlankPuzzle = "Action/Chapter/SetGlobalState(Blank_puzzle,yes,)";
char const* const kActivateGameScreen = "Action/GameWindow/ActivateGameScreen(,,)";
// The play field's origin on the screen, and the frame's buttons.
int const kOriginX = 280;
int const kOriginY = 150;
TPoint const kCloseOnScreen(kOriginX - 34 + 636 + 14, kOriginY - 29 + 16 + 14);
TPoint const kSkipOnScreen(kOriginX - 34 + 636 + 60, kOriginY - 29 + 469 + 24);
// How far sideways the pointer goes to turn the pick to a stop.
int const kSideways = 150;

// Whether the creaking loop plays (and is not paused).
bool Creaking() {
    TSoundSystem* sounds = TSoundSystem::PeekInstance();
    if (!sounds) return false;
    for (auto const& entry : sounds->GetPlayingSounds())
        if (entry.second.mName == str("puzzle_piclock_screetch_sound")) return !entry.second.mPaused;
    return false;
}

bool CursorShown() {
    return OverlayCursor::GetInstance()->mVisible;
}

class PicklockPlayTest : public ::testing::Test {
protected:
    void Run(char const* clicks, std::function<void(TPuzzleDriver&, TPicklock&)> const& body,
             std::function<void()> const& beforeOpening = nullptr) {
        game.RunGame([&](TGameDriver& g) {
            TPuzzleDriver puzzles(g);
            ASSERT_TRUE(puzzles.EnterChapter());
            if (beforeOpening) beforeOpening();
            TPicklock* lock = OpenLock(puzzles, clicks);
            ASSERT_NE(nullptr, lock);
            body(puzzles, *lock);
        });
    }
    // The lock opened with the sequence, faded in and playing.
    static TPicklock* OpenLock(TPuzzleDriver& puzzles, char const* clicks) {
        puzzles.Chapter()->SetGlobalState("puzzle.picklock.click", clicks);
        auto* lock = puzzles.Open<TPicklock>("picklock");
        if (!lock || puzzles.StepUntil(
                         [&] { return lock->IsOpen() && lock->GetState() == TPicklock::kPlaying; }, 60) <= 0)
            return nullptr;
        puzzles.Forget();
        return lock;
    }
    // The grip's upper band, over the pick wherever it stands now.
    static TPoint Grip(TPicklock const& lock) {
        return TPoint(kOriginX + 316, static_cast<int>(lock.GetPickY()) + 27);
    }
    static void Grab(TPuzzleDriver& puzzles, TPicklock& lock) {
        TPoint const grip = Grip(lock);
        puzzles.Move(grip.x, grip.y);
        puzzles.Press(grip.x, grip.y);
        ASSERT_TRUE(lock.IsHeld());
    }
    // Two moves to the point: the second turns the pick toward it.
    static void DragTo(TPuzzleDriver& puzzles, int x, int y) {
        puzzles.Move(x, y);
        puzzles.Move(x, y);
    }
    static void WaitForTheAnimation(TPuzzleDriver& puzzles, TPicklock& lock) {
        ASSERT_LT(0, puzzles.StepUntil([&] { return !lock.IsAnimating(); }, 300));
    }
    // The grip taken and dragged as the plate over the lock shows the stop's number (1 turn
    // left, 2 turn right, 3 push in, 4 pull out), then a tick.
    static void DriveToPlateStop(TPuzzleDriver& puzzles, TPicklock& lock, int stop) {
        TPoint const kPlate[5] = {{0, 0}, {-1, 0}, {1, 0}, {0, 1}, {0, -1}};
        int const kReach = 160;
        Grab(puzzles, lock);
        TPoint const grip = Grip(lock);
        DragTo(puzzles, grip.x + kPlate[stop].x * kReach, grip.y + kPlate[stop].y * kReach);
        EXPECT_TRUE(lock.IsStopFlagSet(stop)) << stop;
        puzzles.Step();
    }
    TGameDriver game;
};

}  // namespace

TEST_F(PicklockPlayTest, TheStoredOrderOfStopsOpensTheLock) {
    Run("12", [&](TPuzzleDriver& puzzles, TPicklock& lock) {
        EXPECT_EQ(2, lock.GetClickCount());
        EXPECT_FALSE(Creaking());
        Grab(puzzles, lock);
        EXPECT_TRUE(Creaking());
        EXPECT_FALSE(CursorShown());

        // Left of the pick, to the limit of 0.35 radians: the kind 1 stop.
        TPoint const grip = Grip(lock);
        DragTo(puzzles, grip.x - kSideways, grip.y);
        EXPECT_FLOAT_EQ(-0.35f, lock.GetAngle());
        EXPECT_TRUE(lock.IsStopFlagSet(1));
        puzzles.Step();
        EXPECT_EQ(1, lock.GetClickIndex());
        EXPECT_TRUE(lock.IsAnimating());
        EXPECT_FALSE(lock.IsHeld());
        EXPECT_TRUE(CursorShown());
        // The animation let go of the pick but the creaking goes on until it ends.
        EXPECT_TRUE(Creaking());
        puzzles.Steps(2);
        EXPECT_EQ(std::vector<std::string>{"picklock_success"}, puzzles.Sounds());

        // A release while the pick straightens changes nothing.
        float const turning = lock.GetAngle();
        EXPECT_LT(turning, 0.0f);
        puzzles.Release(grip.x - kSideways, grip.y);
        EXPECT_FLOAT_EQ(turning, lock.GetAngle());
        EXPECT_TRUE(Creaking());

        // Straightened, then 10 pixels deeper; at the end the loop pauses.
        WaitForTheAnimation(puzzles, lock);
        EXPECT_FALSE(Creaking());
        EXPECT_FLOAT_EQ(0.0f, lock.GetAngle());
        EXPECT_FLOAT_EQ(0.5f, lock.GetExtension());
        EXPECT_NEAR(TPicklock::kPickRestY + 10.0f, lock.GetPickY(), 0.2f);

        // The limit is narrower now: 0.35 - 0.2 / 3. Right of the pick: the kind 2 stop opens.
        Grab(puzzles, lock);
        TPoint const grip2 = Grip(lock);
        DragTo(puzzles, grip2.x + kSideways, grip2.y);
        EXPECT_NEAR(0.35f - 0.2f / 3.0f, lock.GetTurnLimit(), 1e-6f);
        EXPECT_NEAR(6.28f + lock.GetTurnLimit(), lock.GetAngle(), 1e-5f);
        EXPECT_TRUE(lock.IsStopFlagSet(2));
        puzzles.Step();
        EXPECT_TRUE(lock.IsOpened());
        EXPECT_EQ(TPicklock::kWon, lock.GetState());
        EXPECT_FALSE(lock.IsHeld());
        EXPECT_FALSE(Creaking());
        puzzles.Step();
        EXPECT_TRUE(lock.IsSolved());
        EXPECT_EQ(0, puzzles.CountScripts(kSolvedText));
        puzzles.Step();
        EXPECT_EQ(1, puzzles.CountScripts(kSolvedText));

        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 80));
        puzzles.Steps(2);
        EXPECT_EQ(1, puzzles.CountScripts(kSolvedText));
        EXPECT_EQ(1, puzzles.CountMessages(kBlankPuzzle));
        EXPECT_EQ(1, puzzles.CountMessages(kActivateGameScreen));
        EXPECT_EQ("solved", puzzles.State("puzzle.picklock.condition"));
        EXPECT_EQ("yes", puzzles.State("Blank_puzzle"));
        EXPECT_EQ(1, puzzles.CountScripts("HintSystemActive(true);"));
        EXPECT_TRUE(CursorShown());
    });
}

TEST_F(PicklockPlayTest, TheKeepersOrderPlayedByThePlateOverTheLockOpensItHeardAndSeen) {
    // The order on the keeper's note ("1 - 2 - 4 - 3", the order the puzzle room's shelf
    // stores), and the way the plate over the lock has the grip dragged for each number:
    // 1 turn left, 2 turn right, 3 push in, 4 pull out.
    char const* const kNoteOrder = "1243";
    TPoint const kPlate[5] = {{0, 0}, {-1, 0}, {1, 0}, {0, 1}, {0, -1}};
    int const kReach = 160;
    auto const effects = [](TPuzzleDriver& puzzles, char const* id) {
        std::vector<std::string> const& started = puzzles.Effects();
        return std::count(started.begin(), started.end(), std::string(id));
    };
    Run(kNoteOrder, [&](TPuzzleDriver& puzzles, TPicklock& lock) {
        auto const drag = [&](int stop) {
            Grab(puzzles, lock);
            TPoint const grip = Grip(lock);
            DragTo(puzzles, grip.x + kPlate[stop].x * kReach, grip.y + kPlate[stop].y * kReach);
            EXPECT_TRUE(lock.IsStopFlagSet(stop)) << stop;
            puzzles.Step();
        };

        // A wrong stop first (push in while turn left is awaited): the pick is seen to shake, by
        // several degrees either way, and the slip is heard.
        drag(3);
        ASSERT_EQ(TPicklock::kShake, lock.GetAnimationKind());
        float const still = lock.GetAngle();
        float widest = 0.0f;
        while (lock.GetAnimationKind() == TPicklock::kShake) {
            widest = std::max(widest, std::fabs(lock.GetAngle() - still));
            puzzles.Step();
        }
        EXPECT_GT(widest, 8.0f * 0.0174533f);
        EXPECT_EQ(1, effects(puzzles, "picklock_fail"));
        WaitForTheAnimation(puzzles, lock);

        // Then the note's order, each stop where the plate says: each right stop is heard.
        for (int i = 0; kNoteOrder[i]; ++i) {
            int const stop = kNoteOrder[i] - '0';
            SCOPED_TRACE(stop);
            drag(stop);
            puzzles.Steps(2);
            EXPECT_EQ(i + 1, effects(puzzles, "picklock_success"));
            if (kNoteOrder[i + 1]) {
                EXPECT_EQ(i + 1, lock.GetClickIndex());
                WaitForTheAnimation(puzzles, lock);
            }
        }
        EXPECT_TRUE(lock.IsOpened());
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 120));
        puzzles.Steps(2);
        EXPECT_EQ("solved", puzzles.State("puzzle.picklock.condition"));
        EXPECT_EQ(1, effects(puzzles, "picklock_fail"));
    });
}

TEST_F(PicklockPlayTest, AWrongStopShakesThePickAndStartsTheSequenceOver) {
    Run("12", [&](TPuzzleDriver& puzzles, TPicklock& lock) {
        // Left first: right.
        Grab(puzzles, lock);
        TPoint const grip = Grip(lock);
        DragTo(puzzles, grip.x - kSideways, grip.y);
        puzzles.Step();
        ASSERT_EQ(1, lock.GetClickIndex());
        WaitForTheAnimation(puzzles, lock);

        // Pushed all the way in (more than 150 pixels down): the kind 3 stop, not the awaited 2.
        Grab(puzzles, lock);
        TPoint const grip2 = Grip(lock);
        DragTo(puzzles, grip2.x, grip2.y + 151);
        EXPECT_FLOAT_EQ(1.0f, lock.GetExtension());
        EXPECT_TRUE(lock.IsStopFlagSet(3));
        puzzles.Step();
        EXPECT_EQ(0, lock.GetClickIndex());
        EXPECT_EQ(TPicklock::kShake, lock.GetAnimationKind());
        puzzles.Steps(2);
        EXPECT_EQ((std::vector<std::string>{"picklock_success", "picklock_fail"}), puzzles.Sounds());

        // A press during the animation does not take the pick.
        TPoint const grip3 = Grip(lock);
        puzzles.Press(grip3.x, grip3.y);
        EXPECT_FALSE(lock.IsHeld());
        puzzles.Release(grip3.x, grip3.y);

        // Shaken, straightened and slid back to its rest place.
        WaitForTheAnimation(puzzles, lock);
        EXPECT_NEAR(TPicklock::kPickRestY, lock.GetPickY(), 0.2f);
        EXPECT_FLOAT_EQ(0.0f, lock.GetAngle());
        EXPECT_NEAR(0.35f, lock.GetTurnLimit(), 1e-6f);
        EXPECT_FALSE(lock.IsOpened());

        // Turning right first is wrong too.
        Grab(puzzles, lock);
        DragTo(puzzles, Grip(lock).x + kSideways, Grip(lock).y);
        puzzles.Step();
        EXPECT_EQ(TPicklock::kShake, lock.GetAnimationKind());
        puzzles.Steps(2);
        EXPECT_EQ("picklock_fail", puzzles.Sounds().back());
    });
}

TEST_F(PicklockPlayTest, AStopFlagOutlivesTheMoveThatLeftTheStopUntilTheNextTick) {
    // Left onto the stop, then off it again, before the tick: the kind 1 click still counts
    // when it is awaited, and is no wrong click when another is.
    struct Case {
        char const* clicks;
        int indexAfter;
        bool flagStays;
    };
    game.RunGame([&](TGameDriver& g) {
        TPuzzleDriver puzzles(g);
        ASSERT_TRUE(puzzles.EnterChapter());
        for (Case const& c : {Case{"12", 1, false}, Case{"21", 0, true}}) {
            SCOPED_TRACE(c.clicks);
            TPicklock* lock = OpenLock(puzzles, c.clicks);
            ASSERT_NE(nullptr, lock);
            Grab(puzzles, *lock);
            TPoint const grip = Grip(*lock);
            puzzles.Move(grip.x - kSideways, grip.y);
            puzzles.Move(grip.x, grip.y);  // turns toward the stop
            EXPECT_TRUE(lock->IsStopHit());
            puzzles.Move(grip.x, grip.y);  // and back off it
            EXPECT_FALSE(lock->IsStopHit());
            EXPECT_TRUE(lock->IsStopFlagSet(1));
            puzzles.Step();
            EXPECT_EQ(c.indexAfter, lock->GetClickIndex());
            EXPECT_EQ(c.flagStays, lock->IsStopFlagSet(1));
            EXPECT_EQ(c.flagStays, lock->IsHeld());
            EXPECT_NE(TPicklock::kShake, lock->GetAnimationKind());
            puzzles.Steps(2);
            std::vector<std::string> const sounds = puzzles.Sounds();
            EXPECT_EQ(0, std::count(sounds.begin(), sounds.end(), std::string("picklock_fail")));
            puzzles.Release(grip.x, grip.y);
            puzzles.Click(kCloseOnScreen.x, kCloseOnScreen.y);
            ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 300));
            puzzles.Step();
        }
    });
}

TEST_F(PicklockPlayTest, OnlyAPressOnTheGripAboveThePicksLineTakesIt) {
    Run("12", [&](TPuzzleDriver& puzzles, TPicklock& lock) {
        TPoint const grip = Grip(lock);
        struct Case {
            char const* what;
            TPoint point;
            bool takes;
        };
        // The grip's middle lies 18 pixels below its upper band; the line is 93 pixels above the
        // pick's middle, 30 below the band. The picture's corner beside the band is clear.
        Case const cases[] = {{"the middle of the grip", TPoint(grip.x, grip.y + 18), true},
                              {"the picture's clear corner", TPoint(grip.x - 17, grip.y), false},
                              {"beside the grip", TPoint(grip.x + 40, grip.y), false},
                              {"the grip below the line", TPoint(grip.x, grip.y + 40), false},
                              {"the grip's upper band", grip, true}};
        for (Case const& c : cases) {
            puzzles.Move(c.point.x, c.point.y);
            puzzles.Press(c.point.x, c.point.y);
            EXPECT_EQ(c.takes, lock.IsHeld()) << c.what;
            EXPECT_EQ(!c.takes, CursorShown()) << c.what;
            puzzles.Release(c.point.x, c.point.y);
            EXPECT_FALSE(lock.IsHeld()) << c.what;
            EXPECT_TRUE(CursorShown()) << c.what;
        }
    });
}

TEST_F(PicklockPlayTest, ClicksAreReadAsNumbersKeptWithinOneToFour) {
    struct Case {
        char const* clicks;
        std::vector<int> kinds;
    };
    std::vector<Case> const cases = {{"", {}}, {"1243", {1, 2, 4, 3}}, {"0x59", {1, 1, 4, 4}}};
    game.RunGame([&](TGameDriver& g) {
        TPuzzleDriver puzzles(g);
        ASSERT_TRUE(puzzles.EnterChapter());
        for (Case const& c : cases) {
            TPicklock lock(c.clicks);
            std::vector<int> kinds;
            for (int i = 0; i < lock.GetClickCount(); ++i) kinds.push_back(lock.GetClickKind(i));
            EXPECT_EQ(c.kinds, kinds) << c.clicks;
            // No stop is awaited past the sequence.
            EXPECT_EQ(0, lock.GetClickKind(lock.GetClickCount())) << c.clicks;
        }
    });
}

TEST_F(PicklockPlayTest, TheSkipSolvesAndTheCloseButtonDoesNot) {
    Run("12", [&](TPuzzleDriver& puzzles, TPicklock& lock) {
        TPuzzle_Skip_Button* skip = lock.GetFrame()->GetSkipButton();
        ASSERT_LT(0, puzzles.StepUntil([&] { return skip->mCharged; }, 2400));
        puzzles.Click(kSkipOnScreen.x, kSkipOnScreen.y);
        EXPECT_EQ(TPicklock::kWon, lock.GetState());
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 80));
        puzzles.Steps(2);
        EXPECT_EQ(1, puzzles.CountScripts(kSolvedText));
        EXPECT_EQ(1, puzzles.CountMessages(kBlankPuzzle));

        puzzles.Chapter()->SetGlobalState("Blank_puzzle", "");
        auto* again = puzzles.Open<TPicklock>("picklock");
        ASSERT_NE(nullptr, again);
        ASSERT_LT(0, puzzles.StepUntil([&] { return again->IsOpen(); }, 60));
        puzzles.Forget();
        puzzles.Click(kCloseOnScreen.x, kCloseOnScreen.y);
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 80));
        puzzles.Steps(2);
        EXPECT_EQ(0, puzzles.CountScripts(kSolvedText));
        EXPECT_EQ(0, puzzles.CountMessages(kBlankPuzzle));
        EXPECT_EQ(1, puzzles.CountMessages(kActivateGameScreen));
        EXPECT_EQ("", puzzles.State("Blank_puzzle"));
    });
}

TEST_F(PicklockPlayTest, ALockWithoutItsPickAnimationOpensAndCloses) {
    Run(
        "12",
        [&](TPuzzleDriver& puzzles, TPicklock& lock) {
            std::string const& log = puzzles.Game().Log();
            EXPECT_NE(std::string::npos, log.find("no animation \"picklock\"")) << log;
            puzzles.Steps(10);
            EXPECT_NE(-1, lock.GetPick()->GetCurrentFrame());
            TPoint const grip = Grip(lock);
            puzzles.Move(grip.x, grip.y);
            puzzles.Press(grip.x, grip.y);
            EXPECT_FALSE(lock.IsHeld());
            puzzles.Release(grip.x, grip.y);
            puzzles.Click(kCloseOnScreen.x, kCloseOnScreen.y);
            ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 80));
            EXPECT_EQ(1, puzzles.CountMessages(kActivateGameScreen));
        },
        [] {
            ResGroup* group = TResourceManager::GetInstance()->GetResGroup("picklock");
            ASSERT_NE(nullptr, group);
            group->mResources.erase("picklock");
        });
}

TEST(PuzzleRoomPlaquesPlayTest, TheShelfSetsTheLockPicksOrderAndTheLightningAndThePlaquesOpenBoth) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        TPuzzleDriver puzzles(g);
        ASSERT_TRUE(puzzles.EnterChapter());
        auto roomNow = [&] {
            TScene* scene = puzzles.Chapter()->GetCurrentScene();
            return std::string(scene ? scene->GetName().c_str() : "");
        };
        // The hall's door, then the shelf.
        g.Click(945, 115);
        for (int i = 0; i < 200 && roomNow() != "puzzles"; ++i) g.Turn();
        ASSERT_EQ("puzzles", roomNow());
        g.Turns(100);
        g.Click(950, 300);
        g.Turns(3);
        EXPECT_EQ("1243", puzzles.State("puzzle.picklock.click"));
        EXPECT_EQ("on", puzzles.State("puzzle.morze.lightning_inside"));

        // The lock pick's plaque.
        g.Click(795, 320);
        g.Turns(3);
        auto* lock = TWindow::GetCast<TPicklock>(puzzles.Puzzle());
        ASSERT_NE(nullptr, lock) << g.Log();
        EXPECT_EQ(4, lock->GetClickCount());
        EXPECT_EQ(4, lock->GetClickKind(2));
        ASSERT_LT(0, puzzles.StepUntil([&] { return lock->IsOpen(); }, 60));
        puzzles.Click(kCloseOnScreen.x, kCloseOnScreen.y);
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 80));
        g.Turns(5);

        // The telegraph's plaque: the lightning is on.
        g.Click(445, 430);
        g.Turns(3);
        auto* morze = TWindow::GetCast<TPuzzle_morze>(puzzles.Puzzle());
        ASSERT_NE(nullptr, morze) << g.Log();
        ASSERT_LT(0, puzzles.StepUntil([&] { return morze->IsOpen(); }, 60));
        puzzles.Step();
        EXPECT_TRUE(morze->GetLightning()->mVisible);
        puzzles.Click(252 + 636 + 14, 115 + 16 + 14);
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 80));
        g.Turns(5);
        EXPECT_EQ("puzzles", roomNow());
    });
}

TEST_F(PicklockPlayTest, InAFreshChapterThePlaqueAloneStoresTheNotesOrderWhichOpensTheLock) {
    char const* const kNoteOrder = "1243";
    game.RunGame([&](TGameDriver& g) {
        TPuzzleDriver puzzles(g);
        ASSERT_TRUE(puzzles.EnterChapter());
        TChapterSteps steps(g);
        ASSERT_TRUE(steps.GoTo("puzzles", 945, 115));
        g.Turns(100);
        // The shelf is never pressed: no order is stored, nothing of it is in the bag.
        EXPECT_EQ("", puzzles.State("puzzle.picklock.click"));
        EXPECT_FALSE(TChapterSteps::Gui()->IsItemInInventory("powder_box"));

        ASSERT_TRUE(steps.ClickObject("plaque_picklock"));
        auto* lock = TWindow::GetCast<TPicklock>(puzzles.Puzzle());
        ASSERT_NE(nullptr, lock) << g.Log();
        EXPECT_EQ(kNoteOrder, puzzles.State("puzzle.picklock.click"));
        EXPECT_EQ(4, lock->GetClickCount());
        ASSERT_LT(0, puzzles.StepUntil(
                         [&] { return lock->IsOpen() && lock->GetState() == TPicklock::kPlaying; }, 60));

        // The note's order, each stop where the plate says: each is right, the last opens it.
        for (int i = 0; kNoteOrder[i]; ++i) {
            int const stop = kNoteOrder[i] - '0';
            SCOPED_TRACE(stop);
            DriveToPlateStop(puzzles, *lock, stop);
            EXPECT_EQ(i + 1, lock->GetClickIndex());
            if (kNoteOrder[i + 1]) WaitForTheAnimation(puzzles, *lock);
        }
        EXPECT_TRUE(lock->IsOpened());
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 120));
        g.Turns(5);
        EXPECT_EQ("solved", puzzles.State("puzzle.picklock.condition"));
        EXPECT_EQ(0, static_cast<int>(std::count(puzzles.Effects().begin(), puzzles.Effects().end(),
                                                 std::string("picklock_fail"))));
        EXPECT_EQ("puzzles", TChapterSteps::Room());
    });
}
