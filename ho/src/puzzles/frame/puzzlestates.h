// The one way the puzzles set chapter states. A state goes out in one of the two forms the game
// carries out in the order things were posted: a game message to the chapter (the usual form), or
// the Lua text "SetGlobalState('<name>','<value>');" for the script commander, where the state
// belongs to a text with other steps of the same moment (an item taken from the hand and the
// state that records it, two states that change together). Either way nothing is set before the
// message queue is delivered, so a state never overtakes a script the puzzle sent before it.
#pragma once

#include "core/base/str.h"

class TPuzzleStates {
public:
    enum class TForm { kMessage, kScript };

    // The state name set to value, in the given form; with kScript the Lua steps scriptBefore
    // (complete statements) go first in the same text.
    static void Report(str const& name, str const& value, TForm form = TForm::kMessage,
                       str const& scriptBefore = str());
    // The Lua statement that sets one state, for a text that sets more than one.
    static str Script(str const& name, str const& value);
};
