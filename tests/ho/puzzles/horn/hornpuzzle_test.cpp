// The horns played in the sample chapter through the puzzle driver: the missing first horn with
// its place, its remarks and the locked skip; links turning other horns; the solve, its report
// and the stored positions; the close button and the skip; stored states and link lists that
// the editable preferences may hold; the puzzle room's shelf and plaque.
#include "puzzles/horn/hornpuzzle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/sprite/sprite.h"
#include "cursor/overlaycursor.h"
#include "gamewindow/gamewindow.h"
#include "ho/support/chaptersteps.h"
#include "ho/support/gamedriver.h"
#include "ho/support/puzzledriver.h"
#include "ho/support/puzzleroomsteps.h"
#include "hud/gui.h"
#include "puzzles/frame/puzzle_gui.h"
#include "puzzles/frame/puzzle_skip_button.h"
#include "scene/chapter.h"

namespace {

char const* const kSolvedText = "SetGlobalState('puzzle.horn','solved');";
char const* const kPlacedText =
    "ClearHand();RemoveObjectFromInventory('Horn'); SetGlobalState('horn.placed','yes');";
char const* const kFirstRemark =
    "Overlay_Message(\"chapter2_level2_scene5_dialog_horn_puzzle_missing_horn\",6000,false);";
char const* const kSecondRemark =
    "Overlay_Message(\"chapter2_level2_scene5_dialog_horn_puzzle_missing_horn2\",6000,false);";
char const* const kBlankPuzzle = "Action/Chapter/SetGlobalState(Blank_puzzle,yes,)";
char const* const kActivateGameScreen = "Action/GameWindow/ActivateGameScreen(,,)";
// The play field's origin on the screen, and the frame's buttons.
int const kOriginX = 288;
int const kOriginY = 144;
TPoint const kCloseOnScreen(kOriginX - 34 + 636 + 14, kOriginY - 29 + 16 + 14);
TPoint const kSkipOnScreen(kOriginX - 34 + 636 + 60, kOriginY - 29 + 469 + 24);

std::string SavedState(char const* value) {
    return std::string("SetGlobalState('horn.state','") + value + "');";
}

int CountOf(std::vector<std::string> const& list, std::string const& item) {
    return static_cast<int>(std::count(list.begin(), list.end(), item));
}

// A press on the middle of horn i's place, then a tick: a turned horn shows its new position
// (and takes presses there) from the next tick on.
void PressHorn(TPuzzleDriver& puzzles, THornPuzzle const& horns, int i) {
    THornPuzzle::sHorn const& horn = horns.GetHorn(i);
    puzzles.Click(kOriginX + horn.x + 40, kOriginY + horn.y + 40);
    puzzles.Step();
}

class HornPlayTest : public ::testing::Test {
protected:
    void Run(std::function<void(TPuzzleDriver&)> const& body) {
        game.RunGame([&](TGameDriver& g) {
            TPuzzleDriver puzzles(g);
            ASSERT_TRUE(puzzles.EnterChapter());
            body(puzzles);
        });
    }
    // The horns opened on the stored states, faded in and playing; null when they do not come.
    static THornPuzzle* OpenHorns(TPuzzleDriver& puzzles, char const* placed, char const* state,
                                  char const* links) {
        chapter* room = puzzles.Chapter();
        room->SetGlobalState("horn.placed", placed);
        room->SetGlobalState("horn.state", state);
        room->SetGlobalState("puzzle.horn.horns", links);
        auto* horns = puzzles.Open<THornPuzzle>("horn_puzzle");
        if (!horns || puzzles.StepUntil([&] { return horns->GetState() == THornPuzzle::kPlaying; }, 60) <= 0)
            return nullptr;
        puzzles.Forget();
        return horns;
    }
    static void WaitUntilClosed(TPuzzleDriver& puzzles) {
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 200));
        puzzles.Steps(2);
    }
    TGameDriver game;
};

}  // namespace

TEST_F(HornPlayTest, TheMissingHornIsRemarkedOnUntilItIsBroughtToItsPlace) {
    Run([&](TPuzzleDriver& puzzles) {
        // Every horn stands in position 1, but without the first one nothing solves.
        THornPuzzle* horns = OpenHorns(puzzles, "", "0111111", "");
        ASSERT_NE(nullptr, horns);
        EXPECT_FALSE(horns->GetHorn(1).present);
        EXPECT_FALSE(horns->GetHornSprite(1, 1)->mVisible);
        EXPECT_FALSE(horns->GetHornSprite(1, 2)->mVisible);
        TRect const zone = horns->GetPlaceZone();
        EXPECT_EQ(4, zone.left);
        EXPECT_EQ(199, zone.top);
        EXPECT_EQ(84, zone.right);
        EXPECT_EQ(279, zone.bottom);
        EXPECT_FALSE(horns->GetFrame()->GetSkipButton()->mSkipAllowed);

        // Horns 2 and 3 turned there and back: the first press gives the first remark, the
        // second press the second, and the later ones none.
        PressHorn(puzzles, *horns, 2);
        EXPECT_EQ(2, horns->GetHorn(2).position);
        EXPECT_EQ(1, puzzles.CountScripts(kFirstRemark));
        EXPECT_EQ("spoken", puzzles.State("horns.firstdialog"));
        PressHorn(puzzles, *horns, 2);
        EXPECT_EQ(1, horns->GetHorn(2).position);
        EXPECT_EQ(1, puzzles.CountScripts(kSecondRemark));
        PressHorn(puzzles, *horns, 3);
        puzzles.Steps(50);
        EXPECT_EQ(1, puzzles.CountScripts(kFirstRemark));
        EXPECT_EQ(1, puzzles.CountScripts(kSecondRemark));
        EXPECT_FALSE(horns->IsSolved());
        PressHorn(puzzles, *horns, 3);
        puzzles.Steps(50);
        EXPECT_FALSE(horns->IsSolved());
        EXPECT_EQ(0, CountOf(puzzles.Sounds(), "horns_puzzle_right_combination"));

        // A press on the empty place with nothing in hand, then with another item, does nothing.
        puzzles.Click(kOriginX + 44, kOriginY + 239);
        OverlayCursor::GetInstance()->PickUpItem("powder_box", boost::shared_ptr<TSprite>());
        puzzles.Click(kOriginX + 44, kOriginY + 239);
        EXPECT_FALSE(horns->IsPlaced());
        EXPECT_EQ(0, puzzles.CountScripts(kPlacedText));
        OverlayCursor::GetInstance()->ClearHand();

        // The horn brought to its place: placed, the skip allowed, horn 1 shown on the next tick
        // in its stored position 1, which completes the row.
        puzzles.PutInHand("Horn");
        puzzles.Press(kOriginX + 44, kOriginY + 239);
        EXPECT_TRUE(horns->IsPlaced());
        EXPECT_TRUE(horns->GetFrame()->GetSkipButton()->mSkipAllowed);
        EXPECT_FALSE(horns->GetHornSprite(1, 1)->mVisible);
        puzzles.Release(kOriginX + 44, kOriginY + 239);
        EXPECT_EQ(1, puzzles.CountScripts(kPlacedText));
        puzzles.Step();
        EXPECT_TRUE(horns->GetHornSprite(1, 1)->mVisible);
        EXPECT_FALSE(horns->GetHornSprite(1, 2)->mVisible);
        EXPECT_EQ("yes", puzzles.State("horn.placed"));
        EXPECT_TRUE(horns->IsSolved());
        EXPECT_EQ(1, CountOf(puzzles.Sounds(), "horns_puzzle_right_combination"));
        WaitUntilClosed(puzzles);
        EXPECT_EQ("solved", puzzles.State("puzzle.horn"));

        // A later opening without the horn: the first press gives the second remark at once.
        puzzles.Chapter()->SetGlobalState("puzzle.horn", "");
        THornPuzzle* again = OpenHorns(puzzles, "", "", "");
        ASSERT_NE(nullptr, again);
        PressHorn(puzzles, *again, 4);
        PressHorn(puzzles, *again, 4);
        EXPECT_EQ(0, puzzles.CountScripts(kFirstRemark));
        EXPECT_EQ(1, puzzles.CountScripts(kSecondRemark));
    });
}

TEST_F(HornPlayTest, LinkedHornsTurnTogetherAndAllInPositionOneSolves) {
    Run([&](TPuzzleDriver& puzzles) {
        THornPuzzle* horns = OpenHorns(puzzles, "yes", "0222222", "2");
        ASSERT_NE(nullptr, horns);
        EXPECT_TRUE(horns->IsLinked(1, 2));
        EXPECT_FALSE(horns->IsLinked(2, 1));

        // Horn 1 turns horn 2 with it; horn 2 turns alone.
        PressHorn(puzzles, *horns, 1);
        EXPECT_EQ(1, horns->GetHorn(1).position);
        EXPECT_EQ(1, horns->GetHorn(2).position);
        EXPECT_EQ(2, horns->GetHorn(3).position);
        EXPECT_EQ(2, CountOf(puzzles.Sounds(), "horns_puzzle_rotate"));
        puzzles.Step();
        EXPECT_TRUE(horns->GetHornSprite(2, 1)->mVisible);
        EXPECT_FALSE(horns->GetHornSprite(2, 2)->mVisible);
        PressHorn(puzzles, *horns, 2);
        EXPECT_EQ(1, horns->GetHorn(1).position);
        EXPECT_EQ(2, horns->GetHorn(2).position);
        EXPECT_EQ(3, CountOf(puzzles.Sounds(), "horns_puzzle_rotate"));

        // Every horn in position 1: the chord on the next tick, the report about half a second
        // later, once, then the positions stored and the room back with "Blank_puzzle".
        for (int i = 2; i <= 6; ++i) PressHorn(puzzles, *horns, i);
        puzzles.Step();
        EXPECT_EQ(THornPuzzle::kReporting, horns->GetState());
        EXPECT_EQ(1, CountOf(puzzles.Sounds(), "horns_puzzle_right_combination"));
        // Once solved the horns no longer turn and the close button waits for the report.
        PressHorn(puzzles, *horns, 3);
        EXPECT_EQ(1, horns->GetHorn(3).position);
        puzzles.Click(kCloseOnScreen.x, kCloseOnScreen.y);
        int const steps = puzzles.StepUntil([&] { return puzzles.CountScripts(kSolvedText) > 0; }, 100);
        EXPECT_NEAR(0.5, steps * TPuzzleDriver::kStepMs / 1000.0, 0.05);
        WaitUntilClosed(puzzles);
        EXPECT_EQ(1, puzzles.CountScripts(kSolvedText));
        EXPECT_EQ(1, CountOf(puzzles.Sounds(), "horns_puzzle_right_combination"));
        EXPECT_EQ(1, puzzles.CountScripts(SavedState("0111111")));
        EXPECT_EQ(1, puzzles.CountMessages(kBlankPuzzle));
        EXPECT_EQ(1, puzzles.CountMessages(kActivateGameScreen));
        EXPECT_EQ("solved", puzzles.State("puzzle.horn"));
        EXPECT_EQ("0111111", puzzles.State("horn.state"));
        EXPECT_EQ(1, puzzles.CountScripts("HintSystemActive(true);"));
    });
}

TEST_F(HornPlayTest, TheCloseButtonKeepsThePositionsAndTheSkipSolvesWithoutTurning) {
    Run([&](TPuzzleDriver& puzzles) {
        THornPuzzle* horns = OpenHorns(puzzles, "yes", "0222222", "");
        ASSERT_NE(nullptr, horns);
        PressHorn(puzzles, *horns, 1);
        puzzles.Click(kCloseOnScreen.x, kCloseOnScreen.y);
        // The field takes no turns while it closes.
        PressHorn(puzzles, *horns, 2);
        WaitUntilClosed(puzzles);
        EXPECT_EQ(1, puzzles.CountScripts(SavedState("0122222")));
        EXPECT_EQ("0122222", puzzles.State("horn.state"));
        EXPECT_EQ(0, puzzles.CountMessages(kBlankPuzzle));
        EXPECT_EQ(0, puzzles.CountScripts(kSolvedText));
        EXPECT_EQ(1, puzzles.CountMessages(kActivateGameScreen));

        // Opened again on what was stored: the skip, once charged, solves as the horns stand.
        THornPuzzle* again = OpenHorns(puzzles, "yes", puzzles.State("horn.state").c_str(), "");
        ASSERT_NE(nullptr, again);
        EXPECT_EQ(1, again->GetHorn(1).position);
        EXPECT_EQ(2, again->GetHorn(2).position);
        TPuzzle_Skip_Button* skip = again->GetFrame()->GetSkipButton();
        ASSERT_LT(0, puzzles.StepUntil([&] { return skip->mCharged; }, 2400));
        puzzles.Click(kSkipOnScreen.x, kSkipOnScreen.y);
        EXPECT_EQ(THornPuzzle::kWon, again->GetState());
        WaitUntilClosed(puzzles);
        EXPECT_EQ(1, puzzles.CountScripts(kSolvedText));
        EXPECT_EQ(1, puzzles.CountScripts(SavedState("0122222")));
        EXPECT_EQ(1, puzzles.CountMessages(kBlankPuzzle));
        EXPECT_EQ(0, CountOf(puzzles.Sounds(), "horns_puzzle_rotate"));
    });
}

TEST_F(HornPlayTest, StoredStatesAndLinkListsFromThePreferencesAreKeptInBounds) {
    struct Case {
        char const* state;
        char const* links;
        int positions[7];
        std::vector<std::pair<int, int>> linked;
    };
    std::vector<Case> const cases = {
        {"", "", {0, 2, 2, 2, 2, 2, 2}, {}},
        {"0121212", "2-13", {0, 1, 2, 1, 2, 1, 2}, {{1, 2}, {2, 1}, {2, 3}}},
        {"0x3", "9", {0, 2, 2, 2, 2, 2, 2}, {}},
        {"07", "-------", {0, 2, 2, 2, 2, 2, 2}, {}},
        {"011111222", "07", {0, 1, 1, 1, 1, 1, 2}, {}},
        {"0", "-----6-5", {0, 2, 2, 2, 2, 2, 2}, {{6, 6}}},
    };
    Run([&](TPuzzleDriver& puzzles) {
        for (Case const& c : cases) {
            SCOPED_TRACE(std::string(c.state) + " / " + c.links);
            THornPuzzle* horns = OpenHorns(puzzles, "yes", c.state, c.links);
            ASSERT_NE(nullptr, horns);
            for (int i = 1; i <= 6; ++i) {
                EXPECT_EQ(c.positions[i], horns->GetHorn(i).position) << i;
                for (int j = 1; j <= 6; ++j) {
                    bool const expected =
                        std::find(c.linked.begin(), c.linked.end(), std::make_pair(i, j)) != c.linked.end();
                    EXPECT_EQ(expected, horns->IsLinked(i, j)) << i << "->" << j;
                }
            }
            // The horns still turn (none of these presses solves) and the stored state is whole.
            for (int i = 1; i <= 5; ++i) PressHorn(puzzles, *horns, i);
            puzzles.Click(kCloseOnScreen.x, kCloseOnScreen.y);
            WaitUntilClosed(puzzles);
            std::string const stored = puzzles.State("horn.state");
            ASSERT_EQ(7u, stored.size());
            EXPECT_EQ('0', stored[0]);
            for (int i = 1; i <= 6; ++i) EXPECT_TRUE(stored[i] == '1' || stored[i] == '2') << stored;
        }
    });
}

TEST(HornRoomPlayTest, TheShelfLinksTheHornsInAChainAndGivesTheHornThePlaqueOpensThem) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        TPuzzleDriver puzzles(g);
        ASSERT_TRUE(puzzles.EnterChapter());
        TPuzzleRoomSteps room(puzzles);
        ASSERT_TRUE(room.EnterAndPressShelf());
        EXPECT_EQ("2-13-24-35-46-5", puzzles.State("puzzle.horn.horns"));
        ASSERT_TRUE(puzzles.Window()->GetGui()->IsItemInInventory("Horn"));

        auto* horns = room.OpenFromPlaque<THornPuzzle>(270, 430);
        ASSERT_NE(nullptr, horns) << g.Log();
        ASSERT_LT(0, puzzles.StepUntil([&] { return horns->GetState() == THornPuzzle::kPlaying; }, 60));
        EXPECT_TRUE(horns->IsLinked(3, 4));
        puzzles.PutInHand("Horn");
        puzzles.Click(kOriginX + 44, kOriginY + 239);
        puzzles.Steps(2);
        EXPECT_FALSE(puzzles.Window()->GetGui()->IsItemInInventory("Horn"));

        // The chain solves from all horns in position 2: find the presses among the 64 sets.
        int presses = -1;
        for (int set = 0; set < 64 && presses < 0; ++set) {
            int turned[7] = {0, 0, 0, 0, 0, 0, 0};
            for (int i = 1; i <= 6; ++i) {
                if (!(set & (1 << (i - 1)))) continue;
                ++turned[i];
                for (int j = 1; j <= 6; ++j)
                    if (j != i && horns->IsLinked(i, j)) ++turned[j];
            }
            if (std::all_of(turned + 1, turned + 7, [](int n) { return n % 2 == 1; })) presses = set;
        }
        ASSERT_LE(0, presses);
        for (int i = 1; i <= 6; ++i)
            if (presses & (1 << (i - 1))) PressHorn(puzzles, *horns, i);
        puzzles.Step();
        EXPECT_TRUE(horns->IsSolved());
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 200));
        g.Turns(5);
        EXPECT_EQ("solved", puzzles.State("puzzle.horn"));
        EXPECT_EQ("yes", puzzles.State("horn.placed"));
        EXPECT_EQ("puzzles", TChapterSteps::Room());
    });
}
