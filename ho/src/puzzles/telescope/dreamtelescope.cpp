/*
 * Lets the player aim a telescope at a panorama and turns a hit on the target into a timed passage
 * to another room. A press on the view looks up the knobs' direction in mBinocular and either
 * shows the picture found, with the crosshair, or solves the puzzle. Once solved, presses are
 * swallowed and OnTaskAnimate runs the sequence of frame fade, wait and zoom, with mFrameFading
 * and mZooming marking the stage. The tick advances scales and alphas as plain numbers, and
 * DrawPuzzle writes them into the sprites just before drawing.
 */
#include "puzzles/telescope/dreamtelescope.h"

#include <cmath>

#include "base/supercommanderscript.h"
#include "core/math/vec3.h"
#include "core/render/begin2d.h"
#include "core/sprite/sprite.h"
#include "core/widgets/image.h"
#include "core/window/windowanim.h"
#include "core/window/windowmanager.h"
#include "puzzles/frame/binocular.h"
#include "puzzles/frame/coordprovider.h"
#include "puzzles/frame/puzzle_gui.h"
#include "puzzles/frame/puzzleplaystate.h"
#include "puzzles/frame/puzzleregistry.h"
#include "puzzles/telescope/telescopeart.h"
#include "soundsystem/soundsystem.h"

namespace {

char const* const kDreamTelescopeName = "Dream_Telescope";

// Where the room and the crosshair sit: the field seen through a 1.6 zoom anchored at (188, 0).
TVec2 const kDreamRoomPlace(323.33f, 240.0f);
// The room's pixel that stays fixed at kDreamRoomPlace while it grows. At scale 0.625 the room's
// corner lies at field (323.33 - 264.58, 240 - 240) = (58.75, 0); at scale 1 it lies at (-100,
// -144), which is screen (188, 0).
TVec2 const kDreamRoomCentre(423.33f, 384.0f);
TVec2 const kDreamCrosshairPlace(323.33f, 240.0f);

// Scale s on both axes about the sprite's centre, at its place.
void DreamTelescopeScale(TSprite& sprite, float s, TVec2 const& place) {
    // Starts from a fresh matrix, so calling this on every draw sets the scale instead of
    // multiplying it up. The place goes in last and does not depend on s.
    sprite.mDrawSpec.mMatrix = TMat3();
    sprite.mDrawSpec.mMatrix.Scale(s);
    sprite.mDrawSpec.mMatrix[2] = TVec3(place.x, place.y, 1.0f);
}

}  // namespace

// The window covers the screen; its field stands where the framed puzzles' stands.
TDreamTelescope::TDreamTelescope()
    : TPuzzleWindow(kDreamTelescopeName, TPoint(0, 0), TPoint(1024, 768), TVec2(288.0f, 144.0f)) {
    UseZoom(TVec2(305.0f, 166.0f));
    Root()->mDrawSpec.mMatrix[2] = TVec3(FieldOffset().x, FieldOffset().y, 1.0f);
    mBinocular = std::make_unique<TBinocular>();
    mBinocular->AddWrong(TRect(0, 0, 360, 360),
                         TSprite::Create(0, TTelescopeArt::Picture(kDreamTelescopeName, "puzzle.eye.jpg")));
    mBinocular->AddSight(
        TRect(-4, 176, 4, 184),
        TSprite::Create(0, TTelescopeArt::Picture(kDreamTelescopeName, "puzzle.crystal.jpg")));
    mOptics = std::make_unique<TTelescopeOptics>(kDreamTelescopeName, kDreamCrosshairPlace);
    // Centre and place are the same point, so at scale 1 the crosshair's corner is at the field's
    // (0, 0), and scaling leaves the aiming point where it is.
    mOptics->GetCrosshair()->mDrawSpec.mCenter = kDreamCrosshairPlace;

    // Layer 665 is one below the crosshair's 666. The room hangs under the root hidden from the
    // start, and Solve only has to make it visible.
    mRoom = TTelescopeArt::Corner(665, TTelescopeArt::Picture(kDreamTelescopeName, "puzzle.room.jpg"),
                                  kDreamRoomPlace);
    mRoom->mDrawSpec.mCenter = kDreamRoomCentre;
    DreamTelescopeScale(*mRoom, mRoomScale, kDreamRoomPlace);
    mRoom->SetVisible(false);
    Root()->AddChild(mRoom);
    mOptics->AddTo(*Root());

    AddFrameAt(TPoint(-34, -29), true, 30.0f, "telescope.help", 0, 999);
    // The view and finder have no source rectangle until the first aim.
    mOptics->Aim();
}

TDreamTelescope::~TDreamTelescope() {
    Root()->RemoveChildren();
    mBinocular.reset();
    mOptics.reset();
}

void TDreamTelescope::CInit() {
    // The backdrop is fetched after this call; until then mBackdrop is null, hence the tests
    // wherever it is used.
    StartOnBackdrop();
    mBackdrop = Backdrop();
}

// A press that solves adds the crosshair in OnMouseDown; the skip does not pass there, so it adds
// the crosshair itself.
void TDreamTelescope::Skip() {
    if (mPictureShown && mShownPicture) Root()->RemoveChild(mShownPicture);
    Solve();
    Root()->AddChild(mOptics->GetCrosshair());
}

// Only marks the state and shows the room; the next tick of OnTaskAnimate sees IsSolved and starts
// the fade.
void TDreamTelescope::Solve() {
    mRoom->SetVisible(true);
    PlayStates()->Solve();
}

bool TDreamTelescope::OnMouseDown(TPoint const& point) {
    if (Zoom()->IsOpening() || Zoom()->IsClosing() || mFrameFading || IsSolved()) return true;
    TPoint const q = ToField(point);
    // The frame comes before the picture, so its buttons still work while a picture is shown.
    if (PressFrame(q)) return true;
    // With a picture up, a press anywhere else only takes it down; it neither turns a knob nor
    // looks again.
    if (mPictureShown) {
        if (mShownPicture) Root()->RemoveChild(mShownPicture);
        Root()->RemoveChild(mOptics->GetCrosshair());
        mPictureShown = false;
        return true;
    }
    if (mOptics->GetProvider()->OnMouseDown(q)) return true;
    if (!mOptics->HitsView(q)) return true;
    TVec2 const c = mOptics->GetProvider()->GetCoord();
    mShownPicture = mBinocular->GetPicture(c);
    // Without a picture for the direction the press does nothing, even on the target.
    if (!mShownPicture) return true;
    float const dx = c.x - kTargetX;
    float const dy = c.y - kTargetY;
    // A round target with its edge outside: (93, 272) is about 3.6 degrees off and solves, (94,
    // 270) is exactly 4 off and shows the picture.
    if (std::sqrt(dx * dx + dy * dy) >= kTargetRadius) {
        DreamTelescopeScale(*mShownPicture, 1.0f, TVec2(0, 0));
        mShownPicture->mDrawSpec.mCenter = TVec2(0, 0);
        mShownPicture->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
        Root()->AddChild(mShownPicture);
    } else {
        // The target's picture is dropped, so mPictureShown below can be true with no sprite; Skip
        // tests both.
        mShownPicture.reset();
        Solve();
    }
    Root()->AddChild(mOptics->GetCrosshair());
    mPictureShown = true;
    return true;
}

bool TDreamTelescope::OnMouseUp(TPoint const& point) {
    TPoint const q = ToField(point);
    GetFrame()->OnMouseUp(q);
    mOptics->OnMouseUp(q);
    return true;
}

bool TDreamTelescope::OnMouseMove(TPoint const& point) {
    TPoint const q = ToField(point);
    GetFrame()->OnMouseMove(q);
    mOptics->OnMouseMove(q);
    return false;
}

bool TDreamTelescope::OnMouseHover(TPoint const&) {
    mOptics->OnMouseHover();
    return false;
}

void TDreamTelescope::Teleport() {
    // ZoomIntoRoom calls this on every tick from scale 0.8 on; the flag lets one message through.
    if (mTeleported) return;
    mTeleported = true;
    SuperCommanderScript::Send("FadeAndSetScene('bg4');", "");
}

void TDreamTelescope::ZoomIntoRoom(float seconds) {
    // The level starts at 0.7 and is full after 0.3 s, so the 2 s timer decides when the zoom
    // begins.
    if (mWaitTimer < 2.0f || mBackdropLevel < 1.0f) {
        mWaitTimer += seconds;
        mBackdropLevel += seconds;
        return;
    }
    mWaitTimer = 4.0f;
    // From 0.625 at 0.2 a second the room reaches 0.8 after 0.875 s, where the scene change is
    // sent, and 1.0 after 1.875 s. The crosshair then takes one more second to fade.
    mRoomScale += seconds * mZoomSpeed;
    mCrosshairBase += seconds * mZoomSpeed;
    if (mRoomScale >= 0.8f) Teleport();
    if (mRoomScale >= 1.0f) {
        mRoomScale = 1.0f;
        mCrosshairAlpha -= seconds;
    }
    // The base starts at 0.625, so the crosshair starts at scale 1. Its base is not capped with
    // the room's, so it goes on growing during its fade, to about 1.2 / 0.625 = 1.92.
    if (mCrosshairScale < 2.0f) mCrosshairScale = mCrosshairBase / 0.625f;
    if (mCrosshairAlpha <= 0.0f) {
        mCrosshairAlpha = 0.0f;
        mRoomScale = 1.0f;
        mZooming = false;
        Zoom()->Finish();
        if (mBackdrop) mBackdrop->SetAlpha(0.0f);
    }
}

bool TDreamTelescope::OnTaskAnimate() {
    float const seconds = TickClock();
    if (!StepFrame(seconds)) return true;
    mOptics->OnSoundControl(seconds);
    Zoom()->StepIn(seconds);
    Zoom()->StepOut(seconds);
    // Closing ends the ticks: a solved puzzle would otherwise start its frame fade again.
    if (Zoom()->IsClosed()) {
        Close();
        return true;
    }
    // At speed 2 the frame is gone in half a second.
    if (mFrameFading) {
        mFrameAlpha -= seconds * mFadeSpeed;
        if (mFrameAlpha <= 0.0f) {
            mFrameAlpha = 0.0f;
            // Written here because DrawPuzzle stops setting the frame's alpha once mFrameFading is
            // false.
            FrameHolder()->mDrawSpec.mAlpha = 0.0f;
            mFrameFading = false;
            // The zoom stage begins in this same tick, since the test below now falls through to
            // ZoomIntoRoom.
            mZooming = true;
            if (TSoundSystem* sounds = TSoundSystem::GetInstance())
                sounds->PlaySoundA("teleport_to_location", false);
        }
    }
    if (!mZooming) {
        if (IsSolved() && !mFrameFading) {
            Zoom()->Halt();
            mFrameFading = true;
        }
        return true;
    }
    ZoomIntoRoom(seconds);
    return true;
}

void TDreamTelescope::ReportResults() {
    if (IsSolved()) ReportState("Telescope_puzzle_solved", "solved");
}

void TDreamTelescope::DrawPuzzle() {
    if (mFrameFading) FrameHolder()->mDrawSpec.mAlpha = mFrameAlpha;
    if (mZooming) {
        DreamTelescopeScale(*mRoom, mRoomScale, kDreamRoomPlace);
        mOptics->GetCrosshair()->mDrawSpec.mAlpha = mCrosshairAlpha;
        DreamTelescopeScale(*mOptics->GetCrosshair(), mCrosshairScale, kDreamCrosshairPlace);
        Root()->mDrawSpec.mAlpha = Zoom()->GetScale();
        if (mBackdrop) mBackdrop->SetAlpha(mBackdropLevel);
    }
    TBegin2d scope;
    mOptics->AimView();
    GetFrame()->Draw();
    Root()->Draw(TDrawSpec(), -1);
}

void TDreamTelescope::Register(TPuzzleRegistry& registry) {
    // No state reader: the puzzle opens the same way each time.
    registry.Add("Dream_Telescope", nullptr,
                 {[](TPuzzleInputs const&) -> TWindow* { return new TDreamTelescope(); }});
}
