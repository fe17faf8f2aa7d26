/*
 * Runs the telescope puzzle, whose view is restored from stored degrees and written back on
 * closing. A press on the view fetches the picture for the knobs' direction, reports the solve if
 * the target is hit, and shows the picture; the next press outside the frame's controls hides it
 * and, once solved, starts closing. The skip joins the same path by showing the target's picture
 * itself. mPictureShown decides which of the two a press does.
 */
#include "puzzles/telescope/telescopepuzzle.h"

#include <algorithm>
#include <cmath>

#include "base/supercommanderscript.h"
#include "core/base/debug.h"
#include "core/render/begin2d.h"
#include "core/script/luatext.h"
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

namespace {

char const* const kTelescopeName = "Telescope";

// A stored degree as the knobs can take it.
float TelescopeStoredDegree(float value, char const* axis) {
    // Must come before the clamp: std::clamp hands a NaN back unchanged. Infinities also end here
    // and start at 180, the middle of 90..270.
    if (!std::isfinite(value)) {
        WriteDbg("Telescope: the stored view's %s is not a number; the knob starts in the middle", axis);
        return 180.0f;
    }
    // A stored 300 becomes 270 and is logged.
    float const kept = std::clamp(value, 90.0f, 270.0f);
    if (kept != value)
        WriteDbg("Telescope: the stored view's %s (%g) is past the knob's limits", axis, value);
    return kept;
}

}  // namespace

// The window's corner (254, 115) plus the field offset (34, 29) puts the field at screen (288,
// 144).
TTelescopePuzzle::TTelescopePuzzle(float x, float y, bool skipAllowed)
    : TPuzzleWindow(kTelescopeName, TPoint(288 - 34, 144 - 29), TPoint(714, 552), TVec2(34.0f, 29.0f)),
      mSkipAllowed(skipAllowed) {
    UseZoom(TVec2(305.0f, 166.0f));
    mBinocular = std::make_unique<TBinocular>();
    struct TEntry {
        bool sight;
        TRect rect;
        char const* picture;
    };
    // Areas in knob degrees. The four wrong ones split 0..360 at 170 on both axes; the sights are
    // 6 degree squares that overlap them, such as the last one, centred on the target (100, 190).
    // When moving the target, move that square and kTargetX and kTargetY together.
    static TEntry const entries[] = {
        {false, TRect(170, 0, 360, 170), "puzzle.trees.jpg"},
        {false, TRect(0, 170, 170, 360), "puzzle.sky.jpg"},
        {false, TRect(0, 0, 170, 170), "puzzle.sea.jpg"},
        {false, TRect(170, 170, 360, 360), "puzzle.mountains.jpg"},
        {true, TRect(139, 139, 145, 145), "puzzle.mayak.jpg"},
        {true, TRect(177, 187, 183, 193), "puzzle.house.jpg"},
        {true, TRect(257, 167, 263, 173), "puzzle.banner.jpg"},
        {true, TRect(97, 187, 103, 193), "puzzle.fotka6.png"},
    };
    for (TEntry const& entry : entries) {
        boost::shared_ptr<TSprite> picture =
            TSprite::Create(0, TTelescopeArt::Picture(kTelescopeName, entry.picture));
        if (entry.sight)
            mBinocular->AddSight(entry.rect, picture);
        else
            mBinocular->AddWrong(entry.rect, picture);
    }
    mOptics = std::make_unique<TTelescopeOptics>(kTelescopeName, TVec2(0, 0));
    // The stored view must be in the knobs before Aim below, or the first picture would show
    // another direction.
    mOptics->GetProvider()->SetCoord(TVec2(TelescopeStoredDegree(x, "x"), TelescopeStoredDegree(y, "y")));
    mOptics->AddTo(*Root());

    AddFrame(mSkipAllowed, 30.0f, "telescope.help", 0, 999);
    mOptics->Aim();
}

TTelescopePuzzle::~TTelescopePuzzle() {
    // The sprites come off the root before the objects that own them go.
    Root()->RemoveChildren();
    mBinocular.reset();
    mOptics.reset();
}

// A null picture still brings up the crosshair and sets mPictureShown, so the next press has
// something to take down.
void TTelescopePuzzle::ShowPicture(boost::shared_ptr<TSprite> picture) {
    mShownPicture = std::move(picture);
    if (mShownPicture) {
        TTelescopeArt::PlaceScaled(*mShownPicture, 1.0f, TVec2(0, 0));
        mShownPicture->mDrawSpec.mCenter = TVec2(0, 0);
        mShownPicture->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
        Root()->AddChild(mShownPicture);
    }
    Root()->AddChild(mOptics->GetCrosshair());
    mPictureShown = true;
}

void TTelescopePuzzle::HidePicture() {
    mPictureShown = false;
    if (mShownPicture) Root()->RemoveChild(mShownPicture);
    Root()->RemoveChild(mOptics->GetCrosshair());
}

// Reported at the moment of solving, not in ReportResults, so the result is out even while the
// picture is still being looked at.
void TTelescopePuzzle::ReportSolved() {
    PlayStates()->Solve();
    ReportState("Telescope_puzzle_solved", "solved");
}

bool TTelescopePuzzle::OnMouseDown(TPoint const& point) {
    TPoint const q = ToField(point);
    if (!Zoom()->IsClosing() && PressFrame(q)) return true;
    if (mPictureShown) {
        HidePicture();
        // A solved puzzle closes from here, after the player has seen the picture, whether it was
        // solved by a press or by the skip.
        if (IsSolved()) StartClosing();
        return true;
    }
    if (mOptics->GetProvider()->OnMouseDown(q)) return true;
    if (!mOptics->HitsView(q)) return true;
    TVec2 const c = mOptics->GetProvider()->GetCoord();
    boost::shared_ptr<TSprite> picture = mBinocular->GetPicture(c);
    // A square test with its edges included, unlike the dream telescope's circle: (103, 193)
    // solves though it is about 4.2 degrees away. IsSolved keeps the result from being reported
    // twice.
    if (picture && !IsSolved() && mSkipAllowed && std::fabs(c.x - kTargetX) <= 3.0f &&
        std::fabs(c.y - kTargetY) <= 3.0f)
        ReportSolved();
    ShowPicture(picture);
    return true;
}

bool TTelescopePuzzle::OnMouseUp(TPoint const& point) {
    TPoint const q = ToField(point);
    GetFrame()->OnMouseUp(q);
    mOptics->OnMouseUp(q);
    return true;
}

bool TTelescopePuzzle::OnMouseMove(TPoint const& point) {
    TPoint const q = ToField(point);
    GetFrame()->OnMouseMove(q);
    mOptics->OnMouseMove(q);
    return false;
}

bool TTelescopePuzzle::OnMouseHover(TPoint const&) {
    mOptics->OnMouseHover();
    return false;
}

bool TTelescopePuzzle::OnTaskAnimate() {
    float const seconds = TickClock();
    if (!StepFrame(seconds)) return true;
    // Sound and zoom steps run only on ticks that StepFrame lets through.
    mOptics->OnSoundControl(seconds);
    Zoom()->StepIn(seconds);
    Zoom()->StepOut(seconds);
    if (Zoom()->IsClosed()) Close();
    return true;
}

void TTelescopePuzzle::Skip() {
    // Takes down the old picture and crosshair first, because ShowPicture adds the crosshair
    // again.
    if (mPictureShown) HidePicture();
    ShowPicture(mBinocular->GetPicture(TVec2(kTargetX, kTargetY)));
    ReportSolved();
}

// Sent whether or not the puzzle is solved; the names are those Register reads back.
void TTelescopePuzzle::ReportResults() {
    TVec2 const c = mOptics->GetProvider()->GetCoord();
    ReportState("bg4.telescope.x", LuaNumber(c.x, 2));
    ReportState("bg4.telescope.y", LuaNumber(c.y, 2));
}

void TTelescopePuzzle::DrawPuzzle() {
    TBegin2d scope;
    mOptics->AimView();
    GetFrame()->Draw();
    Root()->Draw(TDrawSpec(), -1);
}

void TTelescopePuzzle::Register(TPuzzleRegistry& registry) {
    registry.Add(
        "Telescope",
        [](TPuzzleStateReader const& states, TPuzzleInputs& in) {
            // The order matters: the maker below takes x from index 0 and y from index 1. With
            // nothing stored, both start in the middle.
            in.reals = {states.Real("bg4.telescope.x", "180"), states.Real("bg4.telescope.y", "180")};
            // This flag becomes mSkipAllowed, which enables the skip and also lets a press on the
            // target solve.
            in.flags = {states.Is("chestzoom.paper.seen", "true")};
        },
        {[](TPuzzleInputs const& in) -> TWindow* {
            // Inputs that were not filled fall back to the middle, and a missing flag counts as
            // not allowed.
            float const x = in.reals.size() > 0 ? in.reals[0] : 180.0f;
            float const y = in.reals.size() > 1 ? in.reals[1] : 180.0f;
            return new TTelescopePuzzle(x, y, !in.flags.empty() && in.flags[0]);
        }});
}
