/*
 * Reaches the puzzle room and its plaques by clicks at fixed screen points, with turns after each
 * so that its effects can run before anything is read.
 */
#include "ho/support/puzzleroomsteps.h"

#include "ho/support/chaptersteps.h"
#include "ho/support/gamedriver.h"
#include "ho/support/puzzledriver.h"

namespace {

TPoint const kPuzzleRoomHallDoor(945, 115);
TPoint const kPuzzleRoomShelf(950, 300);
int const kPuzzleRoomSettleTurns = 100;

}  // namespace

bool TPuzzleRoomSteps::EnterAndPressShelf() {
    TGameDriver& game = mPuzzles.Game();
    TChapterSteps steps(game);
    // Without the room the shelf's point is never clicked.
    if (!steps.GoTo("puzzles", kPuzzleRoomHallDoor.x, kPuzzleRoomHallDoor.y)) return false;
    game.Turns(kPuzzleRoomSettleTurns);
    game.Click(kPuzzleRoomShelf.x, kPuzzleRoomShelf.y);
    game.Turns(3);
    return true;
}

TWindow* TPuzzleRoomSteps::OpenFromPlaque(int x, int y) {
    mPuzzles.Game().Click(x, y);
    mPuzzles.Game().Turns(3);
    return mPuzzles.Puzzle();
}
