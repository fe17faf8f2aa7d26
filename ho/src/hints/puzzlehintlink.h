// The hint system's side of its link with the open puzzle: while a puzzle is open the hint
// button shows the puzzle's help picture instead of a hint. A puzzle's help registers with the
// link it finds when it is made and unregisters in its destructor; a hint system that goes first
// calls TPuzzleHelpListener::RemoveHintListener, so that neither side calls the other after it
// has gone.
#pragma once

class TPuzzleHelpListener;

class TPuzzleHintLink {
public:
    virtual ~TPuzzleHintLink() = default;

    // Remembers the open puzzle's help (null for none); returns the link to keep.
    virtual TPuzzleHintLink* SetPuzzleListener(TPuzzleHelpListener* help) = 0;
    // A help that goes forgets itself: the link lets go of it only when it is the help
    // remembered, not a newer one (a puzzle opened in the turn another closed registers before
    // the old puzzle is destroyed).
    void ForgetPuzzleListener(TPuzzleHelpListener* help) {
        if (GetPuzzleListener() == help) SetPuzzleListener(nullptr);
    }
    virtual TPuzzleHelpListener* GetPuzzleListener() const = 0;

    // The link a new help registers with: the one set here (tests put a stand-in hint system
    // in), else none, as without a HUD.
    static TPuzzleHintLink* Find() { return mCurrent; }
    static void SetCurrent(TPuzzleHintLink* link) { mCurrent = link; }

private:
    static inline TPuzzleHintLink* mCurrent = nullptr;
};
