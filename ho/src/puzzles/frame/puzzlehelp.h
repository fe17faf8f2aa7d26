// A puzzle's help: its help picture fading in and out (a second each way) over the play field,
// toggled by the puzzle's help button or shown by the HUD's hint button while the puzzle is
// open. It registers with the hint link when it is made and unregisters in its destructor. The
// owner hangs its sprite where the picture belongs and feeds it the ticks and the presses.
//
// States: "DownWait" hidden, "Up" fading in, "UpWait" shown, "Down" fading out.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "core/math/vec2.h"
#include "hints/puzzlehelplistener.h"

class TPuzzleHintLink;
class TSprite;

class TPuzzleHelp final : public TPuzzleHelpListener {
public:
    // The picture's sprite on the layer, its top-left corner at the place, hidden.
    TPuzzleHelp(str picture, TVec2 place, int layer);
    ~TPuzzleHelp();
    TPuzzleHelp(TPuzzleHelp const&) = delete;
    TPuzzleHelp& operator=(TPuzzleHelp const&) = delete;

    // The help button's toggle.
    void Pressed();
    // Asks the picture to go (only clears the hint button's mark when that is set: the press
    // that reached the hint button may reach the puzzle too).
    void Off();
    void HelpActive() override;
    void RemoveHintListener() override { mHintSystem = nullptr; }
    // Fades the picture; true once it is hidden.
    bool Update(float seconds);
    // Another picture; its fade and state stay.
    void NewPicture(str picture);

    bool IsHidden() const { return mState == "DownWait"; }
    str const& GetState() const { return mState; }
    float GetAlpha() const;
    bool IsOpenedByHintButton() const { return mOpenedByHintButton; }
    boost::shared_ptr<TSprite> const& GetSprite() const { return mSprite; }

private:
    TPuzzleHintLink* mHintSystem = nullptr;
    boost::shared_ptr<TSprite> mSprite;
    str mState;
    bool mOpenedByHintButton = false;
};
