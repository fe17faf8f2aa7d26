// The game window's puzzles: opening a puzzle window by name over the room.
#include "core/base/debug.h"
#include "gamewindow/gamewindow.h"

void gamewindow::CreatePuzzleWindow(str name) {
    WriteDbg("Puzzle: no puzzle window named \"%s\"", name.c_str());
}
