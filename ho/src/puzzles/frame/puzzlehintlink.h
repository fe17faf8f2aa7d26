// The puzzle frame's side of its link with the HUD's hint system: while a puzzle is open the
// hint button shows the puzzle's help picture instead of a hint. The frame registers with the
// link it finds when it is made and unregisters in its destructor; a hint system that goes first
// calls TPuzzle_Gui::RemoveHintListener, so that neither side calls the other after it has gone.
#pragma once

class TPuzzle_Gui;

class TPuzzleHintLink {
public:
    virtual ~TPuzzleHintLink() = default;

    // Remembers the open puzzle frame (null for none); returns the link to keep.
    virtual TPuzzleHintLink* SetPuzzleListener(TPuzzle_Gui* frame) = 0;
    // A frame that goes forgets itself: the link lets go of it only when it is the frame
    // remembered, not a newer one (a puzzle opened in the turn another closed registers before
    // the old frame is destroyed).
    void ForgetPuzzleListener(TPuzzle_Gui* frame) {
        if (GetPuzzleListener() == frame) SetPuzzleListener(nullptr);
    }
    virtual TPuzzle_Gui* GetPuzzleListener() const = 0;

    // The link a new frame registers with: the one set here (tests put a stand-in hint system
    // in), else none, as without a HUD.
    static TPuzzleHintLink* Find() { return mCurrent; }
    static void SetCurrent(TPuzzleHintLink* link) { mCurrent = link; }

private:
    static inline TPuzzleHintLink* mCurrent = nullptr;
};
