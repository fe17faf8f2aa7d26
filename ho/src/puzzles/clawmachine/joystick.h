// The claw machine's control panel (not a body): the handle, dragged left or right, and the
// left, right and grab buttons. It turns presses and drags (in play-field pixels) into the
// machine's commands and shows the handle tilted and the buttons pressed accordingly.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/math/point.h"
#include "core/math/vec2.h"
#include "puzzles/clawmachine/grabbermachine.h"

class TSprite;

class TJoystick {
public:
    enum ESprite {
        kHandleCentred,
        kHandleLeft,
        kHandleRight,
        kLeftPressed,
        kRightPressed,
        kLeftReleased,
        kRightReleased,
        kGrabPressed,
        kGrabReleased,
        kSpriteCount
    };
    // A drag moves the rail once the pointer is this many pixels from where it last acted.
    static constexpr int kDragStep = 21;

    TJoystick(TGrabberMachine* machine, TVec2 const& handlePosition);

    // 1 when the press fell on the handle (a drag begins) or on a button, else 0.
    int OnMouseDown(TPoint const& p);
    // 1 while dragging, else 0.
    int OnMouseMove(TPoint const& p);
    void ApplyControls(TGrabberMachine::TControls control);
    // 0: handle centred, no direction pressed; 1: left; 2: right.
    void ShowSpr(int which);
    // 0: grab released; 1: grab pressed.
    void ShowSpr2(int which);
    // Whether the handle is fitted.
    void SetJoystickVisible(bool visible);
    // Once the machine's cycle is over, the grab button shows released.
    void Update();

    void StopDragging() { mDragging = false; }
    bool IsDragging() const { return mDragging; }
    TGrabberMachine::TControls GetCurrentControl() const { return mCurrentControl; }
    boost::shared_ptr<TSprite> const& GetRootSprite() const { return mRoot; }
    boost::shared_ptr<TSprite> const& GetSprite(ESprite which) const { return mSprites[which]; }

private:
    bool Hit(ESprite which, TPoint const& p) const;

    bool mVisible = false;
    bool mDragging = false;
    TGrabberMachine::TControls mCurrentControl = TGrabberMachine::kControlNothing;
    TGrabberMachine* mMachine;
    TPoint mAnchor;
    boost::shared_ptr<TSprite> mRoot;
    boost::shared_ptr<TSprite> mSprites[kSpriteCount];
    TVec2 mHandlePosition;
};
