// The closing steps every puzzle window takes once it has faded out: its result, if any, goes
// out first; then the game window is asked to take the room back ("ActivateGameScreen") and the
// HUD to switch its room buttons on; then the black backdrop the puzzle sits on and the puzzle
// itself are taken out of the window tree and queued for destruction, backdrop first.
#pragma once

#include "core/base/str.h"

class TWindow;

class TPuzzleClosing {
public:
    // A result: the chapter state as a game message (TPuzzleStates::Report).
    static void ReportState(str const& name, str const& value);
    // The room back, the room buttons on, the backdrop and the puzzle gone. The backdrop is the
    // puzzle's parent; a puzzle without one is queued alone.
    static void Finish(TWindow* puzzle);
};
