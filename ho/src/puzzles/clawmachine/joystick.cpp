/*
 * Turns mouse presses and drags into commands for the grabber and mirrors them in its pictures.
 * OnMouseDown and OnMouseMove choose a command, and ApplyControls is the single way through: it
 * remembers the command, passes it to the machine and switches the sprites. The machine may ignore
 * a command while busy, but the pictures change all the same. Update, called once the machine has
 * been updated, lets the grab button spring back.
 */
#include "puzzles/clawmachine/joystick.h"

#include "core/sprite/sprite.h"
#include "puzzles/clawmachine/clawmachineart.h"

TJoystick::TJoystick(TGrabberMachine* machine, TVec2 const& handlePosition)
    : mMachine(machine), mAnchor(0, 0), mRoot(TSprite::Create(0)), mHandlePosition(handlePosition) {
    struct Button {
        ESprite sprite;
        char const* picture;
        TVec2 position;
    };
    // The pressed and released pictures of a button share one position, so showing one and hiding
    // the other swaps them in place.
    Button const buttons[] = {
        {kLeftPressed, "mishki.b_left_1.png", TVec2(277, 381)},
        {kLeftReleased, "mishki.b_left_0.png", TVec2(277, 381)},
        {kRightPressed, "mishki.b_right_1.png", TVec2(362, 381)},
        {kRightReleased, "mishki.b_right_0.png", TVec2(362, 381)},
        {kGrabPressed, "mishki.b_grab_1.png", TVec2(419, 382)},
        {kGrabReleased, "mishki.b_grab_0.png", TVec2(419, 382)},
    };
    for (Button const& button : buttons) {
        boost::shared_ptr<TSprite> sprite = TSprite::Create(0, TClawMachineArt::Texture(button.picture));
        sprite->mDrawSpec = TDrawSpec(button.position, 1.0f, 1.0f, TDrawSpec::kUseCenter);
        mRoot->AddChild(sprite);
        mSprites[button.sprite] = sprite;
    }
    struct Handle {
        ESprite sprite;
        char const* picture;
    };
    Handle const handles[] = {
        {kHandleCentred, "mishki.game_toogle_c.png"},
        {kHandleLeft, "mishki.game_toogle_l.png"},
        {kHandleRight, "mishki.game_toogle_r.png"},
    };
    for (Handle const& handle : handles) {
        boost::shared_ptr<TTexture> texture = TClawMachineArt::Texture(handle.picture);
        boost::shared_ptr<TSprite> sprite = TSprite::Create(0, texture);
        sprite->mDrawSpec = TDrawSpec(mHandlePosition, 1.0f, 1.0f, TDrawSpec::kUseCenter);
        // The centre is the middle of the lower edge, so the three handle pictures share one foot
        // and seem to tilt about it.
        sprite->mDrawSpec.mCenter = TVec2(static_cast<float>(TClawMachineArt::Width(texture)) / 2.0f,
                                          static_cast<float>(TClawMachineArt::Height(texture)));
        mRoot->AddChild(sprite);
        mSprites[handle.sprite] = sprite;
    }
    // Must come after both loops, because ApplyControls reaches into mSprites through ShowSpr and
    // ShowSpr2.
    ApplyControls(TGrabberMachine::kControlNothing);
}

void TJoystick::ShowSpr(int which) {
    if (which < 0 || which > 2) return;
    // The centred handle appears only once it has been fitted, hence mVisible; a value outside 0
    // to 2 changes nothing.
    mSprites[kHandleCentred]->SetVisible(which == 0 ? mVisible : false);
    mSprites[kHandleLeft]->SetVisible(which == 1);
    mSprites[kHandleRight]->SetVisible(which == 2);
    mSprites[kLeftPressed]->SetVisible(which == 1);
    mSprites[kLeftReleased]->SetVisible(which != 1);
    mSprites[kRightPressed]->SetVisible(which == 2);
    mSprites[kRightReleased]->SetVisible(which != 2);
}

void TJoystick::ShowSpr2(int which) {
    if (which < 0 || which > 1) return;
    mSprites[kGrabPressed]->SetVisible(which == 1);
    mSprites[kGrabReleased]->SetVisible(which == 0);
}

// kControlStop recentres the handle but leaves the grab button as it is, since the mouse release
// would otherwise show it released while the cycle still runs.
void TJoystick::ApplyControls(TGrabberMachine::TControls control) {
    mCurrentControl = control;
    if (mMachine) mMachine->Controls(control);
    switch (control) {
        case TGrabberMachine::kControlNothing:
            ShowSpr(0);
            ShowSpr2(0);
            break;
        case TGrabberMachine::kControlLeft:
            ShowSpr(1);
            break;
        case TGrabberMachine::kControlRight:
            ShowSpr(2);
            break;
        case TGrabberMachine::kControlStop:
            ShowSpr(0);
            break;
        case TGrabberMachine::kControlGrab:
            ShowSpr2(1);
            break;
        default:
            break;
    }
}

bool TJoystick::Hit(ESprite which, TPoint const& p) const {
    return mSprites[which]->HitTest(p, mRoot->mDrawSpec, 10, -1);
}

int TJoystick::OnMouseDown(TPoint const& p) {
    mDragging = false;
    // The handle is tested before the buttons, and pressing it only starts a drag: no command goes
    // out until the pointer has moved far enough.
    if (Hit(kHandleCentred, p) || Hit(kHandleLeft, p) || Hit(kHandleRight, p)) {
        mDragging = true;
        mAnchor = p;
        return 1;
    }
    if (Hit(kGrabReleased, p) || Hit(kGrabPressed, p)) {
        ApplyControls(TGrabberMachine::kControlGrab);
        return 1;
    }
    if (Hit(kLeftReleased, p)) {
        ApplyControls(TGrabberMachine::kControlLeft);
        return 1;
    }
    if (Hit(kRightReleased, p)) {
        ApplyControls(TGrabberMachine::kControlRight);
        return 1;
    }
    return 0;
}

int TJoystick::OnMouseMove(TPoint const& p) {
    if (!mDragging) return 0;
    // The distance is taken from the point of the last action, not from the press. Pressed at x
    // 300, the handle goes right at 321; back at 300 it stops, and at 279 it goes left. Reversing
    // thus passes through a stop.
    int const dx = p.x - mAnchor.x;
    bool acted = false;
    TGrabberMachine::TControls next = mCurrentControl;
    bool const still = mCurrentControl == TGrabberMachine::kControlNothing ||
                       mCurrentControl == TGrabberMachine::kControlStop;
    if (dx >= kDragStep) {
        if (mCurrentControl == TGrabberMachine::kControlLeft) {
            next = TGrabberMachine::kControlStop;
            acted = true;
        } else if (still) {
            next = TGrabberMachine::kControlRight;
            acted = true;
        }
    } else if (dx <= -kDragStep) {
        if (mCurrentControl == TGrabberMachine::kControlRight) {
            next = TGrabberMachine::kControlStop;
            acted = true;
        } else if (still) {
            next = TGrabberMachine::kControlLeft;
            acted = true;
        }
    }
    // The anchor moves only when a command was sent. Dragging further right while already going
    // right leaves it behind, so the way back to a stop grows by the same distance.
    if (acted) {
        ApplyControls(next);
        mAnchor = p;
    }
    return 1;
}

void TJoystick::Update() {
    // While the cycle runs the button stays pressed, even after the mouse is released.
    if (mMachine && !mMachine->IsBusy()) ShowSpr2(0);
}

void TJoystick::SetJoystickVisible(bool visible) {
    // Remembered for ShowSpr, which hides or shows the centred handle by it each time the handle
    // returns to the middle.
    mVisible = visible;
    mSprites[kHandleCentred]->SetVisible(visible);
}
