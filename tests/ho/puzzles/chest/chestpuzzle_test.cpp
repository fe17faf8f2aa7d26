// The chest's lock played in the sample chapter through the puzzle driver: clicks turn the drums
// to 3-4-9, the open sound plays and the chest closes a second later with the drums and
// "sundukpuzzle" stored; drums stored at the combination solve while the chest zooms in; an
// unsolved close keeps the drums for the next opening; odd stored values still give valid drums;
// the skip solves with the drums as they stand; a chest without a face opens and closes.
#include "puzzles/chest/chestpuzzle.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/resourcemanager.h"
#include "core/sprite/sprite.h"
#include "ho/support/gamedriver.h"
#include "ho/support/puzzledriver.h"
#include "puzzles/chest/baraban.h"
#include "puzzles/chest/sector.h"
#include "puzzles/frame/puzzle_gui.h"
#include "puzzles/frame/puzzle_skip_button.h"
#include "scene/chapter.h"

namespace {

// The driver's messages are compared as whole strings, so the empty arguments and their commas
// count.
char const* const kSolved = "Action/Chapter/SetGlobalState(sundukpuzzle,solved,)";
char const* const kActivateGameScreen = "Action/GameWindow/ActivateGameScreen(,,)";
// Both points are built on the same corner (254, 115) and come to (904, 145) here and (950, 608)
// for the skip.
TPoint const kCloseOnScreen(254 + 636 + 14, 115 + 16 + 14);
TPoint const kSkipOnScreen(254 + 636 + 60, 115 + 469 + 24);

// The middle of a drum's face on screen: the field sits at (288, 144).
TPoint DrumOnScreen(TChestPuzzle const& chest, int drum) {
    // The place is read from the drum itself and its fractions are cut off: a drum at (100, 50)
    // would be clicked at (420, 236).
    TVec2 const place = chest.GetDrum(drum)->GetPosition();
    return TPoint(288 + static_cast<int>(place.x) + 32, 144 + static_cast<int>(place.y) + 42);
}

// Drums are counted from 1, so index 0 of the result is drum 1, stored as "a"; drums 2 and 3 are
// "b" and "c".
std::vector<int> Drums(TChestPuzzle const& chest) {
    return {chest.GetDrum(1)->GetNum(), chest.GetDrum(2)->GetNum(), chest.GetDrum(3)->GetNum()};
}

// DrumMessage('a', 3) gives "Action/Chapter/SetGlobalState(bg4.chest.a,3,)".
std::string DrumMessage(char drum, int number) {
    return std::string("Action/Chapter/SetGlobalState(bg4.chest.") + drum + "," + std::to_string(number) +
           ",)";
}

// GoogleTest builds a new fixture for each test, so each one gets a driver of its own and no drums
// stored by another test.
class ChestPlayTest : public ::testing::Test {
protected:
    // Returns the chest only once its zoom-in is over, so that the clicks that follow land on a
    // chest at rest. Null means that it did not open, or was still opening after 60 steps;
    // StepUntil reports a condition not met in time as zero or less.
    static TChestPuzzle* OpenChest(TPuzzleDriver& puzzles) {
        auto* chest = puzzles.Open<TChestPuzzle>("Chest");
        if (chest && puzzles.StepUntil([&] { return !chest->IsOpening(); }, 60) <= 0) return nullptr;
        return chest;
    }
    // Call it before the chest is opened, as the drums are expected to show these values from the
    // start. They are passed as text so that a test can also store what is no number.
    static void StoreDrums(TPuzzleDriver& puzzles, char const* a, char const* b, char const* c) {
        puzzles.Chapter()->SetGlobalState("bg4.chest.a", a);
        puzzles.Chapter()->SetGlobalState("bg4.chest.b", b);
        puzzles.Chapter()->SetGlobalState("bg4.chest.c", c);
    }
    // Each click moves the drum on by one and 9 is followed by 0, so 11 clicks on a drum at 0
    // leave it at 1.
    static void Turn(TPuzzleDriver& puzzles, TChestPuzzle& chest, int drum, int times) {
        TPoint const p = DrumOnScreen(chest, drum);
        for (int i = 0; i < times; ++i) puzzles.Click(p.x, p.y);
    }
    // The two steps after the puzzle is gone let the closing finish before a test reads messages
    // and states or opens the chest again.
    static bool Closed(TPuzzleDriver& puzzles, int limit = 120) {
        if (puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, limit) <= 0) return false;
        puzzles.Steps(2);
        return true;
    }
    TGameDriver game;
};

}  // namespace

TEST_F(ChestPlayTest, ClicksTurnTheDrumsToTheCombinationAndTheChestClosesASecondLater) {
    game.RunGame([&](TGameDriver& g) {
        TPuzzleDriver puzzles(g);
        ASSERT_TRUE(puzzles.EnterChapter());
        TChestPuzzle* chest = OpenChest(puzzles);
        ASSERT_NE(nullptr, chest);
        EXPECT_EQ((std::vector<int>{0, 0, 0}), Drums(*chest));
        // Only the shown face is visible.
        EXPECT_TRUE(chest->GetDrum(1)->GetFace(0)->mSprite->mVisible);
        EXPECT_FALSE(chest->GetDrum(1)->GetFace(1)->mSprite->mVisible);

        // These 15 clicks stop at 3-4-8, one short of the combination, to show that two right
        // drums and a near miss do not solve; the single click further down makes the 9.
        Turn(puzzles, *chest, 1, 3);
        Turn(puzzles, *chest, 2, 4);
        Turn(puzzles, *chest, 3, 8);
        EXPECT_FALSE(chest->IsSolved());
        EXPECT_TRUE(chest->GetDrum(3)->GetFace(8)->mSprite->mVisible);
        EXPECT_FALSE(chest->GetDrum(3)->GetFace(0)->mSprite->mVisible);
        Turn(puzzles, *chest, 3, 1);
        EXPECT_TRUE(chest->IsSolved());
        EXPECT_EQ((std::vector<int>{3, 4, 9}), Drums(*chest));
        // 3 + 4 + 8 + 1 = 16 clicks, each with its turn sound, and the open sound once, after the
        // last of them.
        std::vector<std::string> sounds(16, "turn_code_sound");
        sounds.push_back("chest_open_sound");
        EXPECT_EQ(sounds, puzzles.Sounds());

        // After the solve clicks do nothing.
        Turn(puzzles, *chest, 1, 1);
        EXPECT_EQ(3, chest->GetDrum(1)->GetNum());

        // The wait is measured in driver steps, with a few steps of leeway. The lower bound also
        // catches a chest that never starts to close, since that gives zero or less.
        int const toClosing = puzzles.StepUntil([&] { return chest->IsClosing(); }, 200);
        EXPECT_GE(toClosing, 75);
        EXPECT_LE(toClosing, 79);
        ASSERT_TRUE(Closed(puzzles));
        std::vector<std::string> const& messages = puzzles.Messages();
        // Only the last six messages matter, and their order does too: the drums and the solved
        // state are stored before the game screen is made active again.
        std::vector<std::string> const closing(messages.end() - 6, messages.end());
        EXPECT_EQ(
            (std::vector<std::string>{DrumMessage('a', 3), DrumMessage('b', 4), DrumMessage('c', 9), kSolved,
                                      kActivateGameScreen, "Action/Gui/SetRoomButtonsActive(true,,)"}),
            closing);
        EXPECT_EQ("solved", puzzles.State("sundukpuzzle"));
        EXPECT_EQ("9", puzzles.State("bg4.chest.c"));
        EXPECT_EQ(0, puzzles.CountMessages("Action/Chapter/SetGlobalState(Blank_puzzle,yes,)"));
    });
}

TEST_F(ChestPlayTest, DrumsStoredAtTheCombinationSolveWhileTheChestZoomsIn) {
    game.RunGame([&](TGameDriver& g) {
        TPuzzleDriver puzzles(g);
        ASSERT_TRUE(puzzles.EnterChapter());
        StoreDrums(puzzles, "3", "4", "9");
        // Opened directly, because OpenChest would return only after the zoom and the solve has to
        // be seen while it still runs.
        auto* chest = puzzles.Open<TChestPuzzle>("Chest");
        ASSERT_NE(nullptr, chest);
        EXPECT_TRUE(chest->IsSolved());
        EXPECT_TRUE(chest->IsOpening());
        EXPECT_EQ((std::vector<std::string>{"chest_open_sound"}), puzzles.Sounds());
        ASSERT_LT(0, puzzles.StepUntil([&] { return !chest->IsOpening(); }, 60));
        // Counted from the end of the zoom: the same 75 to 79 steps as after a solve by clicks
        // show that the zoom does not eat into the wait.
        int const toClosing = puzzles.StepUntil([&] { return chest->IsClosing(); }, 200);
        EXPECT_GE(toClosing, 75);
        EXPECT_LE(toClosing, 79);
        ASSERT_TRUE(Closed(puzzles));
        EXPECT_EQ(1, puzzles.CountMessages(kSolved));
    });
}

TEST_F(ChestPlayTest, AnUnsolvedCloseStoresTheDrumsAndTheyComeBack) {
    game.RunGame([&](TGameDriver& g) {
        TPuzzleDriver puzzles(g);
        ASSERT_TRUE(puzzles.EnterChapter());
        TChestPuzzle* chest = OpenChest(puzzles);
        ASSERT_NE(nullptr, chest);
        Turn(puzzles, *chest, 1, 2);
        // Eleven clicks take drum 3 past 9, back to 0 and on to 1; drum 2 is left alone and must
        // still be stored, as 0.
        Turn(puzzles, *chest, 3, 11);
        puzzles.Click(kCloseOnScreen.x, kCloseOnScreen.y);
        ASSERT_TRUE(Closed(puzzles));
        EXPECT_EQ(0, puzzles.CountMessages(kSolved));
        EXPECT_EQ("2", puzzles.State("bg4.chest.a"));
        EXPECT_EQ("0", puzzles.State("bg4.chest.b"));
        EXPECT_EQ("1", puzzles.State("bg4.chest.c"));

        chest = OpenChest(puzzles);
        ASSERT_NE(nullptr, chest);
        EXPECT_EQ((std::vector<int>{2, 0, 1}), Drums(*chest));
        EXPECT_TRUE(chest->GetDrum(3)->GetFace(1)->mSprite->mVisible);
    });
}

TEST_F(ChestPlayTest, OddStoredValuesOpenWithValidDrumsThatStillTurnAndOpen) {
    game.RunGame([&](TGameDriver& g) {
        TPuzzleDriver puzzles(g);
        ASSERT_TRUE(puzzles.EnterChapter());
        // A stored number counts by its remainder by ten, brought into 0 to 9: -1 gives 9, 12
        // gives 2, and -23 leaves -3, which gives 7.
        StoreDrums(puzzles, "-1", "12", "-23");
        TChestPuzzle* chest = OpenChest(puzzles);
        ASSERT_NE(nullptr, chest);
        EXPECT_EQ((std::vector<int>{9, 2, 7}), Drums(*chest));
        EXPECT_TRUE(chest->GetDrum(1)->GetFace(9)->mSprite->mVisible);
        EXPECT_NE(std::string::npos, g.Log().find("drum 1 stored as -1")) << g.Log();
        // 9 -> 3, 2 -> 4, 7 -> 9.
        Turn(puzzles, *chest, 1, 4);
        Turn(puzzles, *chest, 2, 2);
        Turn(puzzles, *chest, 3, 2);
        EXPECT_TRUE(chest->IsSolved());
        // The limit is higher than the default because the wait after the solve is still to run
        // before the chest starts to close.
        ASSERT_TRUE(Closed(puzzles, 200));

        // These replace the 3-4-9 that the solved chest has just stored, which would solve it
        // again on opening. Text without a leading number reads as 0, and "4x" as 4.
        StoreDrums(puzzles, "x", "", "4x");
        chest = OpenChest(puzzles);
        ASSERT_NE(nullptr, chest);
        EXPECT_EQ((std::vector<int>{0, 0, 4}), Drums(*chest));
    });
    // -10 and 10 must give 0 and not 10. The last value is the smallest int, written as a
    // difference because 2147483648 does not fit an int; it has no positive counterpart, so simply
    // dropping the sign would overflow.
    for (int stored : {-1, 12, -23, -10, 10, 1000000007, -2147483647 - 1}) {
        int const n = TChestPuzzle::DrumNumber(stored);
        EXPECT_GE(n, 0) << stored;
        EXPECT_LE(n, 9) << stored;
    }
}

TEST_F(ChestPlayTest, TheSkipSolvesWithTheDrumsAsTheyStand) {
    game.RunGame([&](TGameDriver& g) {
        TPuzzleDriver puzzles(g);
        ASSERT_TRUE(puzzles.EnterChapter());
        TChestPuzzle* chest = OpenChest(puzzles);
        ASSERT_NE(nullptr, chest);
        Turn(puzzles, *chest, 2, 5);
        TPuzzle_Skip_Button* skip = chest->GetFrame()->GetSkipButton();
        // The button has to charge first, hence the long limit.
        ASSERT_LT(0, puzzles.StepUntil([&] { return skip->mCharged; }, 2400));
        puzzles.Click(kSkipOnScreen.x, kSkipOnScreen.y);
        // Unlike a solve by clicks, the skip starts the closing at once, so 60 steps are enough
        // for the chest to be gone.
        EXPECT_TRUE(chest->IsSolved());
        EXPECT_TRUE(chest->IsClosing());
        ASSERT_TRUE(Closed(puzzles, 60));
        EXPECT_EQ(1, puzzles.CountMessages(kSolved));
        // 0-5-0 is stored as it stood; the skip does not turn the drums to the combination.
        EXPECT_EQ(1, puzzles.CountMessages(DrumMessage('b', 5)));
        EXPECT_EQ(1, puzzles.CountMessages(DrumMessage('a', 0)));
        // The skip opens it silently.
        EXPECT_EQ(0, puzzles.CountScripts("PlaySound('chest_open_sound');"));
    });
}

TEST_F(ChestPlayTest, AChestWithoutAFaceOpensAndCloses) {
    game.RunGame([&](TGameDriver& g) {
        TPuzzleDriver puzzles(g);
        ASSERT_TRUE(puzzles.EnterChapter());
        ResGroup* group = TResourceManager::GetInstance()->GetResGroup("Chest");
        ASSERT_NE(nullptr, group);
        // Removed before the chest opens, so that it is built with the picture already missing.
        group->mResources.erase("puzzle.2_0.jpg");
        TChestPuzzle* chest = OpenChest(puzzles);
        ASSERT_NE(nullptr, chest);
        EXPECT_NE(std::string::npos, g.Log().find("no picture \"puzzle.2_0.jpg\"")) << g.Log();
        // The empty face takes no click; the others still turn.
        Turn(puzzles, *chest, 2, 1);
        // Drum 1 is clicked after the dead click on drum 2, which shows that the empty face does
        // not block the rest: 1-0-0.
        Turn(puzzles, *chest, 1, 1);
        EXPECT_EQ((std::vector<int>{1, 0, 0}), Drums(*chest));
        puzzles.Click(kCloseOnScreen.x, kCloseOnScreen.y);
        ASSERT_TRUE(Closed(puzzles));
        EXPECT_EQ(1, puzzles.CountMessages(kActivateGameScreen));
    });
}
