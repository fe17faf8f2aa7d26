// What an open puzzle offers the HUD's hint system: while a puzzle is open the hint button shows
// the puzzle's help instead of giving a hint. The framed puzzles and the cube both answer it
// through their TPuzzleHelp.
#pragma once

class TPuzzleHelpListener {
public:
    // The HUD's hint button was pressed while this puzzle is open: shows its help.
    virtual void HelpActive() = 0;
    // The hint system is going first: the puzzle forgets it.
    virtual void RemoveHintListener() = 0;

protected:
    ~TPuzzleHelpListener() = default;
};
