// The puzzle windows the game window opens by name (Lua "Puzzle"): one creator per name. The
// game window reads a puzzle's inputs from the chapter's global states (see
// gamewindowpuzzles.cpp for which states each name reads), then the creator makes the window
// from the inputs its constructor takes and, once the window sits over the room, writes the
// inputs set on it directly and calls its CInit.
//
// A name without a puzzle class of its own opens the stand-in puzzle (TPuzzleStandIn). A puzzle
// class takes its name over by adding its row to the table in puzzlewindowtable.cpp:
//
//     {"Chest", {[](TPuzzleInputs const& in) -> TWindow* {
//                    return new TChestPuzzle(in.numbers[0], in.numbers[1], in.numbers[2]); },
//                [](TWindow* w, TPuzzleInputs const&) { static_cast<TChestPuzzle*>(w)->CInit(); }}},
#pragma once

#include <functional>
#include <vector>

#include "core/base/str.h"

class chapter;
class TWindow;

// What the game window read for one puzzle, in the order the puzzle's class takes it.
struct TPuzzleInputs {
    str name;
    chapter* room = nullptr;
    // Constructor inputs.
    std::vector<str> texts;
    std::vector<bool> flags;
    std::vector<int> numbers;
    std::vector<float> reals;
    // Set on the puzzle before its CInit: piece or disk states (piece 1 first), the second
    // stage, the light and dark durations.
    std::vector<int> pieces;
    bool secondStage = false;
    int lightDuration = 0;
    int darkDuration = 0;
};

struct TPuzzleCreator {
    // Makes the window (owned by the caller); null when it cannot.
    std::function<TWindow*(TPuzzleInputs const&)> create;
    // The window sits over the room: direct inputs, then its CInit.
    std::function<void(TWindow*, TPuzzleInputs const&)> start;
};

class TPuzzleWindowTable {
public:
    // The creator of that name's puzzle: its own class's, else the stand-in's.
    static TPuzzleCreator Get(str const& name);
    // Replaces the creator of a name (tests record with it) and returns the one it replaced.
    static TPuzzleCreator Set(str const& name, TPuzzleCreator creator);
    // The stand-in: a window showing the puzzle's name and a "Close" button.
    static TPuzzleCreator StandIn();
};
