// The sample chapter's puzzle room as a player reaches it on the puzzle driver: through the
// hall's door, the supply shelf pressed (its scripts store the puzzles' links and orders and put
// their items in the bag), then a puzzle opened from its plaque on the wall.
//
//     TPuzzleDriver puzzles(g);
//     ASSERT_TRUE(puzzles.EnterChapter());
//     TPuzzleRoomSteps room(puzzles);
//     ASSERT_TRUE(room.EnterAndPressShelf());
//     auto* horns = room.OpenFromPlaque<THornPuzzle>(270, 430);
#pragma once

#include "core/window/window.h"

class TPuzzleDriver;

class TPuzzleRoomSteps {
public:
    explicit TPuzzleRoomSteps(TPuzzleDriver& puzzles) : mPuzzles(puzzles) {}

    // The hall's door clicked, turns until the puzzle room is current and 100 more for it to
    // settle, then the shelf clicked and three turns. False when the room does not come.
    bool EnterAndPressShelf();
    // The plaque at the screen point clicked, then three turns: the puzzle window open then, or
    // null when none opened.
    TWindow* OpenFromPlaque(int x, int y);
    template <class T>
    T* OpenFromPlaque(int x, int y) {
        return TWindow::GetCast<T>(OpenFromPlaque(x, y));
    }

private:
    TPuzzleDriver& mPuzzles;
};
