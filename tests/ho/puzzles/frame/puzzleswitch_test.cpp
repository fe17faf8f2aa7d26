// One puzzle closing and another opened by a script in the same turn, in the sample chapter: the
// closed puzzle's frame is destroyed a turn later, after the new frame has registered with the
// HUD's hint system; it must leave the new frame's registration alone, or the game window,
// closed afterwards, reaches the freed hint system from the new frame (the sanitizer suite runs
// this test for that).
#include <gtest/gtest.h>

#include "core/window/windowmanager.h"
#include "gamewindow/gamewindow.h"
#include "hints/hintsystem.h"
#include "ho/support/gamedriver.h"
#include "ho/support/puzzledriver.h"
#include "hud/gui.h"
#include "puzzles/chest/chestpuzzle.h"
#include "puzzles/codelock/warehouse_code.h"

TEST(PuzzleSwitchTest, APuzzleOpenedInTheTurnAnotherClosesKeepsTheHintLinkAndTheGameClosesCleanly) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        TPuzzleDriver puzzles(g);
        ASSERT_TRUE(puzzles.EnterChapter());
        THintSystem* hints = puzzles.Window()->GetGui()->GetHintSystem();
        ASSERT_NE(nullptr, hints);

        auto* chest = puzzles.Open<TChestPuzzle>("Chest");
        ASSERT_NE(nullptr, chest);
        ASSERT_LT(0, puzzles.StepUntil([&] { return !chest->IsOpening(); }, 60));
        puzzles.Click(254 + 636 + 14, 115 + 16 + 14);  // the frame's close button
        // The step in which the chest leaves the game screen; its window and frame are queued
        // for destruction at the start of the next.
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 200));

        g.RunCommander("Puzzle('warehouse_code')");
        auto* lock = TWindow::GetCast<TWarehouse_code>(puzzles.Puzzle());
        ASSERT_NE(nullptr, lock);
        puzzles.Steps(3);  // the chest's frame goes
        EXPECT_NE(nullptr, hints->GetPuzzleListener());
        ASSERT_LT(0, puzzles.StepUntil([&] { return lock->IsOpen(); }, 200));

        // The player closes the game window with the code lock open.
        g.RequestClose();
        EXPECT_FALSE(g.Turn());
    });
}
