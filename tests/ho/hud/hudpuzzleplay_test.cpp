// A puzzle open over the room gets the presses that land on it, whatever else the chapter puts
// up: a tutorial board (it lies over everything on the chapter's level) is not shown over an open
// puzzle, and one left up from the room fades as the puzzle opens. One puzzle opens at a time: a
// second asked for while the first is open or closing is refused, and opens once the first has
// gone.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "gamewindow/gamescreen.h"
#include "gamewindow/gamewindow.h"
#include "gamewindow/taskmanager.h"
#include "ho/support/gamedriver.h"
#include "ho/support/halltutorial.h"
#include "ho/support/puzzledriver.h"
#include "puzzles/chest/chestpuzzle.h"
#include "puzzles/codelock/warehouse_code.h"
#include "scene/chapter.h"

namespace {

// The code lock's window stands at (288, 144); a key's place is its top-left corner.
TPoint KeyOnScreen(TWarehouse_code const& lock, int digit) {
    TPoint const place = lock.GetKeyPlace(digit);
    return TPoint(288 + place.x + 36, 144 + place.y + 23);
}

int Boards(TPuzzleDriver const& puzzles) {
    TTaskManager* tasks = puzzles.Window()->GetTaskManager();
    return static_cast<int>(tasks->FindTasks("PopUpTutorial").size() +
                            tasks->FindTasks("PopUpTutorial_NoArrow").size());
}

// The chapter entered and the hall's own tutorial pressed away, so that only the test's boards
// show; the code lock's code is 1234.
class HudPuzzlePlayTest : public ::testing::Test {
protected:
    void Run(std::function<void(TGameDriver&, TPuzzleDriver&)> const& body) {
        game.RunGame([&](TGameDriver& g) {
            TPuzzleDriver puzzles(g);
            ASSERT_TRUE(puzzles.EnterChapter());
            ASSERT_TRUE(DismissHallTutorial(g, puzzles.Window()));
            puzzles.Chapter()->SetGlobalState("puzzle.warehouse_code.code_digit", "1234");
            body(g, puzzles);
        });
    }
    TGameDriver game;
};

}  // namespace

TEST_F(HudPuzzlePlayTest, TutorialBoardsStayOffAnOpenPuzzleSoItsKeysTakeThePresses) {
    Run([](TGameDriver& g, TPuzzleDriver& puzzles) {
        // A board up over the room when a script opens the lock fades away.
        g.RunCommander("PopUpTutorialType2('tut_hall_candle', 420, 160, false)");
        ASSERT_TRUE(g.TurnUntil([&] { return Boards(puzzles) == 1; }, 50));
        g.Turns(40);
        auto* lock = puzzles.Open<TWarehouse_code>("warehouse_code");
        ASSERT_NE(nullptr, lock);
        ASSERT_LT(0, puzzles.StepUntil([&] { return lock->IsOpen() && Boards(puzzles) == 0; }, 200));

        // One asked for while the lock is open (the hall's tutorial falling due, say) is left out,
        // and a script waiting on it goes on. Where it would have stood, over key 1, the key takes
        // the press.
        TPoint const key = KeyOnScreen(*lock, 1);
        g.ClearLog();
        g.RunCommander("PopUpTutorialType2('tut_hall_candle', " + std::to_string(key.x - 100) + ", " +
                           std::to_string(key.y - 100) + ", true); SetGlobalState('test.after_board', 'yes')",
                       "SuperCommander");
        g.Turns(40);
        EXPECT_EQ(0, Boards(puzzles));
        EXPECT_NE(std::string::npos, g.Log().find("a puzzle is open; the board is not shown")) << g.Log();
        EXPECT_EQ("yes", puzzles.State("test.after_board"));
        puzzles.Forget();
        puzzles.Click(key.x, key.y);
        puzzles.Steps(3);
        EXPECT_EQ(1, puzzles.CountScripts("PlaySound('code_enter');"));
        EXPECT_EQ(1, lock->GetEntered(4));  // the display fills from the right
    });
}

TEST_F(HudPuzzlePlayTest, ASecondPuzzleWaitsUntilTheFirstHasGone) {
    Run([](TGameDriver& g, TPuzzleDriver& puzzles) {
        // Two plaques' scripts run in one tick: the first puzzle opens, the second does not.
        g.ClearLog();
        g.RunCommander("Puzzle('warehouse_code'); Puzzle('Chest')");
        ASSERT_TRUE(g.TurnUntil([&] { return puzzles.Puzzle() != nullptr; }, 30));
        g.Turns(5);
        auto* lock = TWindow::GetCast<TWarehouse_code>(puzzles.Puzzle());
        ASSERT_NE(nullptr, lock);
        int backdrops = 0;
        for (TWindow* child : puzzles.Window()->GetGameScreen()->GetChildren())
            if (!child->GetChildren().empty()) ++backdrops;
        EXPECT_EQ(1, backdrops);
        EXPECT_NE(std::string::npos, g.Log().find("Puzzle \"Chest\": another puzzle is still open"))
            << g.Log();
        ASSERT_LT(0, puzzles.StepUntil([&] { return lock->IsOpen(); }, 200));

        // Solved, it zooms out; a puzzle asked for meanwhile is refused as well.
        for (int digit : {1, 2, 3, 4}) {
            TPoint const key = KeyOnScreen(*lock, digit);
            puzzles.Click(key.x, key.y);
        }
        ASSERT_LT(0, puzzles.StepUntil([&] { return lock->IsZoomingOut(); }, 400));
        EXPECT_EQ(lock, puzzles.Open("Chest"));
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 400));
        puzzles.Steps(2);
        EXPECT_FALSE(puzzles.Window()->IsPuzzleShown());

        // Once it has gone the next one opens.
        EXPECT_NE(nullptr, puzzles.Open<TChestPuzzle>("Chest"));
    });
}
