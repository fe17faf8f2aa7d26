// The common frame of the puzzle windows: a border picture, a close button, a help button with
// the puzzle's help picture fading in and out over the play field, and a skip button that
// charges before it may be used. Not a window: the puzzle owns it, hangs its sprites in a holder
// sprite of its own and forwards drawing, ticks and mouse points to it, in the puzzle's sprite
// coordinates (the same as the frame's position).
//
// A press answers -1 (for the puzzle's play field), 1 (skip: the puzzle counts as solved),
// 2 (close) or 3 (used up by the frame). While Update answers false the help picture is shown or
// fading, and the puzzle's own play stands still.
#pragma once

#include <boost/shared_ptr.hpp>
#include <memory>

#include "core/base/str.h"
#include "core/math/point.h"

class TPuzzleHelp;
class TPuzzle_Button;
class TPuzzle_Skip_Button;
class TSprite;

class TPuzzle_Gui {
public:
    enum EPress { kForPuzzle = -1, kSkip = 1, kClose = 2, kUsedByFrame = 3 };

    // Frame kind 0 is the "window_brdr" frame, 1 the larger "window_brdr2" one; another kind has
    // no border picture and its three buttons at (0, 0).
    TPuzzle_Gui(TPoint position, bool skipAllowed, float skipChargeSeconds, str helpPicture, int frameKind);
    ~TPuzzle_Gui();
    TPuzzle_Gui(TPuzzle_Gui const&) = delete;
    TPuzzle_Gui& operator=(TPuzzle_Gui const&) = delete;

    // The border (with the help picture under it), then the skip, close and help buttons'
    // sprites, as children of the holder. The owner takes them out before it deletes the frame.
    void AddToSpriteHolder(boost::shared_ptr<TSprite>* holder);
    void RemoveFromSpriteHolder(boost::shared_ptr<TSprite>* holder);

    // Chooses the buttons' shown pictures; the owner calls it inside its 2D drawing scope.
    void Draw();
    // Charges the skip button and fades the help picture; true once the picture is hidden.
    bool Update(float seconds);
    int OnMouseDown(TPoint const& point);
    // Always 0.
    int OnMouseUp(TPoint const& point);
    // True over any of the three buttons.
    bool OnMouseMove(TPoint const& point);

    // The help button's toggle.
    void HelpPressed();
    // Asks the help picture to go (only clears the hint button's mark when that is set).
    void HelpOff();
    // The HUD's hint button was pressed while this puzzle is open: shows the help picture.
    void HelpActive();
    // Another help picture; its fade and state stay.
    void NewHelpTexture(str helpPicture);

    // The help picture, registered with the hint system.
    TPuzzleHelp* GetHelp() const { return mHelp.get(); }
    str const& GetHelpState() const;
    float GetHelpAlpha() const;
    bool IsOpenedByHintButton() const;
    TPuzzle_Skip_Button* GetSkipButton() const { return mSkipButton.get(); }
    TPuzzle_Button* GetCloseButton() const { return mCloseButton.get(); }
    TPuzzle_Button* GetHelpButton() const { return mHelpButton.get(); }
    boost::shared_ptr<TSprite> const& GetBorderSprite() const { return mBorderSprite; }
    boost::shared_ptr<TSprite> const& GetHelpSprite() const;

private:
    void mInit_Graphic();

    std::unique_ptr<TPuzzleHelp> mHelp;
    std::unique_ptr<TPuzzle_Skip_Button> mSkipButton;
    std::unique_ptr<TPuzzle_Button> mCloseButton;
    std::unique_ptr<TPuzzle_Button> mHelpButton;
    int mFrameKind;
    TPoint mPosition;
    boost::shared_ptr<TSprite> mBorderSprite;
};
