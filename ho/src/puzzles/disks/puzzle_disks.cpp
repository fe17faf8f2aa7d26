/*
 * Turns mouse drags into disk rotation and lets the room's light decide when the result counts.
 * CInit shows the disks by their states, so these have to be set before it. A drag turns the
 * sprite and its wheel by opposite angles; the tick then reads the room's light phase and, while
 * the light is strong enough, asks the wheels whether they are in place. A win starts the zoom
 * out, and the tick closes the window once that has ended. Drags and ticks share mLastTime, which
 * times the move sound's pause.
 */
#include "puzzles/disks/puzzle_disks.h"

#include <algorithm>
#include <cmath>

#include "base/gametime.h"
#include "base/supercommanderscript.h"
#include "core/math/vec3.h"
#include "core/render/renderer.h"
#include "core/script/luatext.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/widgets/image.h"
#include "core/window/windowanim.h"
#include "core/window/windowmanager.h"
#include "cursor/overlaycursor.h"
#include "puzzles/frame/puzzle_gui.h"
#include "puzzles/frame/puzzle_skip_button.h"
#include "puzzles/frame/puzzleart.h"
#include "puzzles/frame/puzzleclock.h"
#include "puzzles/frame/puzzleplaystate.h"
#include "puzzles/frame/puzzleregistry.h"
#include "scene/chapter.h"
#include "soundsystem/soundsystem.h"

namespace {

boost::shared_ptr<TTexture> DisksPicture(str const& name) {
    return TPuzzleArt::Picture("Disks puzzle", name);
}

// A sprite made without a picture, then given its texture, its middle on the mechanism's centre.
boost::shared_ptr<TSprite> DisksCentredSprite(str const& picture) {
    boost::shared_ptr<TSprite> sprite = TSprite::Create(0);
    sprite->SetTexture(DisksPicture(picture));
    sprite->mDrawSpec.mMatrix[2] = TVec3(TPuzzle_disks::kCentre.x, TPuzzle_disks::kCentre.y, 1.0f);
    return sprite;
}

void DisksSound(char const* id) {
    TSoundSystem::GetInstance()->PlaySoundA(id, false);
}

}  // namespace

TVec2 const TPuzzle_disks::kCentre(600.0f, 330.0f);

// The window covers the screen; the mechanism grows from its point (405, 659).
TPuzzle_disks::TPuzzle_disks(chapter* room)
    : TPuzzleWindow("disks", TPoint(0, 0), TPoint(1024, 768), TVec2(0.0f, 0.0f)),
      mFrameOffset(34.0f, 29.0f),
      mChapter(room) {
    UseZoom(TVec2(405.0f, 659.0f));
    mMoveSound = kMoveSoundName;
    // Read once: a mirror solved while the window is open changes nothing here, though
    // TrySendLightNeedMessage reads the state afresh.
    mMirrorSolved = State("bg2.puzzle_mirror.state") == str("solved");
    mFirstDialogPending = State("bg2.puzzle_mirror.firstdialog") != str("spoken");
    mFirstDialogText = "Overlay_Message(\"chapter2_level1_scene1_disk_puzzle_first_enter\",6000,false);";
    mSecondDialogPending = true;
    mSecondDialogText = "Overlay_Message(\"chapter2_level1_scene1_disk_puzzle_second_dialog\",6000,false);";
    mLightNeededText = "Overlay_Message(\"chapter2_level1_scene1_disk_puzzle_lnd\",6000,false);";
}

// Noise_check only pauses the move sound, so it is ended here. The focus is cleared only if this
// window still holds it, or the manager would keep a pointer to a destroyed window.
TPuzzle_disks::~TPuzzle_disks() {
    if (TSoundSystem* sounds = TSoundSystem::PeekInstance()) sounds->KillPlayingSoundByName(mMoveSound);
    TWindowManager* windows = TWindowManager::GetInstance();
    if (windows && windows->GetFocusWindow() == this) windows->SetFocusWindow(nullptr);
}

// Without a room each state reads as empty: the mirror counts as unsolved, the first dialog as not
// yet spoken and the light's velocity as 0.
str TPuzzle_disks::State(char const* name) const {
    return mChapter ? mChapter->GetGlobalState(name, "") : str();
}

void TPuzzle_disks::SetDiskState(int n, int state) {
    if (n >= 1 && n <= kDisks) mDiskStates[n - 1] = state;
}

// Durations of 3000 and 2000 ms give a cycle of 5 seconds, 3 of them light.
void TPuzzle_disks::SetDurations(int lightMs, int darkMs) {
    mCycleSeconds = static_cast<float>(lightMs + darkMs) / 1000.0f;
    mLightSeconds = static_cast<float>(lightMs) / 1000.0f;
}

void TPuzzle_disks::CInit() {
    StartOnBackdrop();
    mLastTime = Clock().Now();
    if (TWindowManager* windows = TWindowManager::GetInstance()) {
        TWindow* previous = windows->GetFocusWindow();
        windows->SetFocusWindow(this);
        OnSetFocus(previous);
    }
    Init_self();
}

void TPuzzle_disks::Init_self() {
    mBackground = DisksCentredSprite("disks_bg");
    Root()->AddChild(mBackground);
    for (int n = 1; n <= kDisks; ++n) {
        mDisks[n - 1] = DisksCentredSprite(str::getFormatted("disk%d", n));
        // A missing disk gets its sprite too, hidden, so that HandCheck only has to show it.
        mDisks[n - 1]->SetVisible(mDiskStates[n - 1] != 0);
        Root()->AddChild(mDisks[n - 1]);
    }
    mLight = DisksCentredSprite("disks_light");
    mLight->mDrawSpec.mAlpha = 0.0f;
    mLight->mDrawSpec.mBlendMode = TRenderer::kBlendAdditiveAlpha;
    mLight->SetVisible(mMirrorSolved);
    Root()->AddChild(mLight);

    // The sprites are not turned to match: an unturned picture stands for its wheel's starting
    // angle, a quarter turn for disk 1. From here on both change only together, in OnMouseMove.
    for (int n = 1; n <= kDisks; ++n) mWheels[n - 1].Init(n);
    TSoundSystem* sounds = TSoundSystem::GetInstance();
    // Started and paused at once, because dragging and Noise_check only lift and set the pause.
    sounds->PlayNamedSound(mMoveSound, "disks_move", true);
    sounds->PauseSound(mMoveSound, true);
    mQuietMs = 50;
    mLightStarted = false;

    // The frame's hole lies on the background. Without the plate's picture the frame still sits
    // where the plate would be, so its close and skip buttons stay on the screen.
    boost::shared_ptr<TTexture> const& back = mBackground->mTexture;
    int const w = back ? static_cast<int>(back->GetWidth()) : kPlateWidth;
    int const h = back ? static_cast<int>(back->GetHeight()) : kPlateHeight;
    // With a plate of 640 x 480 the frame's corner comes to (600 - 320 - 34, 330 - 240 - 29) =
    // (246, 61).
    TPoint const framePlace(static_cast<int>(kCentre.x) - w / 2 - static_cast<int>(mFrameOffset.x),
                            static_cast<int>(kCentre.y) - h / 2 - static_cast<int>(mFrameOffset.y));
    AddFrameAt(framePlace, false, 30.0f, "discs.help", 0);
}

bool TPuzzle_disks::AllDisksIn() const {
    return std::all_of(std::begin(mDiskStates), std::end(mDiskStates), [](int s) { return s != 0; });
}

// No item fills place 3, so disk 3 has to be in already through SetDiskState.
int TPuzzle_disks::Check_DiskInHand(str const& item) {
    if (item == str("disk2")) return 2;
    if (item == str("disk3")) return 1;
    return 0;
}

int TPuzzle_disks::HandCheck() {
    str const item = OverlayCursor::GetInstance()->GetItemInHand();
    // Forgotten as soon as the hand holds anything else, so the same item can be put in again if
    // it is picked up anew.
    if (item != mItemPut) mItemPut = str();
    int const n = Check_DiskInHand(item);
    if (n == 0 || item == mItemPut) return 0;
    mItemPut = item;
    DisksSound("disks_insert");
    // The place is filled at once, ahead of the script that empties the hand; the state reported
    // below has the prefix Register reads the disks by.
    mDiskStates[n - 1] = 1;
    if (mDisks[n - 1]) mDisks[n - 1]->SetVisible(true);
    SuperCommanderScript::Send("ClearHand();RemoveObjectFromInventory(" + LuaQuoted(item, '\'') + ");", "");
    ReportState(str::getFormatted("bg1.puzzle.disk.%d.state", n), "1", TPuzzleStates::TForm::kScript);
    TrySendLightNeedMessage();
    return n;
}

void TPuzzle_disks::TrySendLightNeedMessage() {
    if (State("bg2.puzzle_mirror.state") == str("solved")) return;
    // Stricter than AllDisksIn, which takes any state but 0: here each disk must stand at exactly
    // 1.
    for (int state : mDiskStates)
        if (state != 1) return;
    SuperCommanderScript::Send(mLightNeededText, "");
}

void TPuzzle_disks::SecondDialog() {
    if (!mSecondDialogPending) return;
    // The first grab uses this up even when all disks are in, so the message can come only with
    // that grab.
    mSecondDialogPending = false;
    if (!AllDisksIn()) SuperCommanderScript::Send(mSecondDialogText, "");
}

TVec2 TPuzzle_disks::PointToCentralVec(TPoint const& point) {
    return TVec2(static_cast<float>(point.x) - kCentre.x, static_cast<float>(point.y) - kCentre.y);
}

float TPuzzle_disks::AngleBetweenVecs(TVec2 a, TVec2 b) {
    float const la = std::sqrt(a.x * a.x + a.y * a.y);
    float const lb = std::sqrt(b.x * b.x + b.y * b.y);
    if (la == 0.0f || lb == 0.0f) return 0.0f;
    float const dx = b.x - a.x;
    float const dy = b.y - a.y;
    // The law of cosines, with the side between the two tips taken from dx and dy. For (1, 0) and
    // (0, 1) it gives (1 + 1 - 2) / 2 = 0, a quarter turn.
    float const cosine = (la * la + lb * lb - (dx * dx + dy * dy)) / (2.0f * la * lb);
    // Rounding can push the cosine of two nearly parallel vectors just past 1, where acos gives
    // NaN and would spoil the sprite's matrix.
    return std::acos(std::max(-1.0f, std::min(1.0f, cosine)));
}

// Follows the room's phase anew on each tick; a phase not named here leaves the level as it was.
// At a velocity of 0.5 a tick of 0.1 seconds moves the level by 0.05.
void TPuzzle_disks::Process_light(float seconds) {
    float const velocity = static_cast<float>(std::atof(State("bg1.vel").c_str()));
    str const phase = State("bg1.light_from_lustra.state");
    if (phase == str("BeginGoUP")) {
        mLightStarted = true;
        mLightLevel = 0.0f;
    } else if (phase == str("GoUP")) {
        // A window opened in the middle of the rise never saw "BeginGoUP", so its light starts
        // from half instead of from dark.
        if (!mLightStarted) {
            mLightLevel = 0.5f;
            mLightStarted = true;
        }
        mLightLevel += velocity * seconds;
    } else if (phase == str("SHOWN") || phase == str("BeginGoDOWN")) {
        mLightLevel = 1.0f;
    } else if (phase == str("GoDOWN")) {
        mLightLevel -= velocity * seconds;
    } else if (phase == str("HIDE")) {
        mLightLevel = 0.0f;
    }
    // Asked on each tick, not when a disk is let go, so disks set right in the dark solve the
    // puzzle as soon as the light passes half.
    if (mLightLevel > 0.5f && mMirrorSolved) Check_puzzle_solved();
    if (mLight) mLight->mDrawSpec.mAlpha = mLightLevel;
}

void TPuzzle_disks::Check_puzzle_solved() {
    if (mSolvedLatch) return;
    // Stays set after a win, so the ticks during the zoom out do not win again; a wheel out of
    // place clears it for the next try. Missing disks need no test: they cannot be grabbed, so
    // their wheels stay at their starts, well off the target.
    mSolvedLatch = true;
    for (TPD_wheel const& wheel : mWheels) {
        if (!wheel.Check_solved()) {
            mSolvedLatch = false;
            return;
        }
    }
    DisksSound("puzzle_disks_win");
    PlayStates()->Solve();
    StartClosing();
}

void TPuzzle_disks::Noise_check() {
    // Both times are tick times: after a move stamped 1000 the sound pauses at the first tick
    // later than 1050.
    if (mLastMoveTime + mQuietMs < mLastTime) TSoundSystem::GetInstance()->PauseSound(mMoveSound, true);
}

bool TPuzzle_disks::OnTaskAnimate() {
    float const seconds = TickClock();
    mLastTime = Clock().Now();
    if (!GetFrame()) return true;

    // Set on each tick because the last disk may go in while the window is open.
    if (AllDisksIn() && mMirrorSolved) GetFrame()->GetSkipButton()->mSkipAllowed = true;
    // The help picture does not hold the mechanism up.
    StepFrame(seconds);
    Process_light(seconds);
    Noise_check();

    if (Zoom()->StepIn(seconds) && Zoom()->IsOpen() && mFirstDialogPending) {
        mFirstDialogPending = false;
        SuperCommanderScript::Send(mFirstDialogText, "");
        ReportState("bg2.puzzle_mirror.firstdialog", "spoken");
    }
    if (Zoom()->IsOpen()) StepPlayStates(seconds);
    Zoom()->StepOut(seconds);
    // Looked at after StepOut, so the window closes on the same tick that ends the zoom.
    if (Zoom()->IsClosed()) Close();
    return true;
}

// Takes the same two steps as a win, without asking the wheels.
void TPuzzle_disks::Skip() {
    PlayStates()->Solve();
    StartClosing();
}

void TPuzzle_disks::ReportResults() {
    if (IsSolved()) {
        ReportState("gs_puzzle_disks", "solved");
        DisksSound("puzzle_disks_win");
    }
    // Taken out of the window tree, the window has no parent to hand the focus to; it gives it
    // up only if it still holds it.
    TWindowManager* windows = TWindowManager::GetInstance();
    if (windows && windows->GetFocusWindow() == this) windows->SetFocusWindow(nullptr);
}

bool TPuzzle_disks::OnMouseDown(TPoint const& point) {
    if (!GetFrame()) return false;
    if (!Zoom()->IsClosing() && PressFrame(point)) return true;
    mDragging = false;
    // A disk in hand takes the press whether or not it goes in now, so no disk can be grabbed
    // until the hand is empty of it.
    if (Check_DiskInHand(OverlayCursor::GetInstance()->GetItemInHand()) != 0) {
        HandCheck();
        return false;
    }
    int grabbed = 0;
    // The loop runs down without stopping, so where several disks are hit the lowest number wins.
    for (int n = kDisks; n >= 1; --n) {
        boost::shared_ptr<TSprite> const& disk = mDisks[n - 1];
        if (mDiskStates[n - 1] != 0 && disk && disk->HitTest(point, TDrawSpec(), 10, -1)) grabbed = n;
    }
    if (grabbed != 0) {
        SecondDialog();
        mDraggedNumber = grabbed;
        mDraggedSprite = mDisks[grabbed - 1];
        mDraggedWheel = &mWheels[grabbed - 1];
        mDragging = true;
        mLastDrag = PointToCentralVec(point);
    }
    return false;
}

bool TPuzzle_disks::OnMouseMove(TPoint const& point) {
    if (!GetFrame()) return false;
    GetFrame()->OnMouseMove(point);
    if (!mDragging || !mDraggedSprite || !mDraggedWheel) return false;
    TVec2 const v = PointToCentralVec(point);
    float a = AngleBetweenVecs(mLastDrag, v);
    // The angle comes unsigned; the cross product gives its direction. A drag from (100, 0) to (0,
    // 100) has the product 10000, so a stays a positive quarter turn, and the wheel, taking -a,
    // brings disk 1 from its start to 0.
    if (mLastDrag.x * v.y - mLastDrag.y * v.x < 0.0f) a = -a;
    // Each move is measured from the one before, so a drag can add up to more than the half turn a
    // single angle can express.
    mLastDrag = v;
    mDraggedSprite->mDrawSpec.mMatrix.Rotate(a);
    mDraggedWheel->AddAngle(-a);
    mLastMoveTime = mLastTime;
    TSoundSystem::GetInstance()->PauseSound(mMoveSound, false);
    return false;
}

bool TPuzzle_disks::OnMouseUp(TPoint const& point) {
    mDragging = false;
    if (GetFrame()) GetFrame()->OnMouseUp(point);
    // A release puts the disk in too; mItemPut keeps it from repeating what the press has done.
    HandCheck();
    return false;
}

bool TPuzzle_disks::OnKeyDown(char, unsigned) {
    return false;
}

bool TPuzzle_disks::OnExtendedMouseEvent(TPoint const&, TPlatform::ExtendedMouseEvents event) {
    return event == TPlatform::kWheelAway || event == TPlatform::kWheelToward;
}

void TPuzzle_disks::Register(TPuzzleRegistry& registry) {
    registry.Add("disks",
                 [](TPuzzleStateReader const& states, TPuzzleInputs& in) {
                     in.pieces = states.Pieces("bg1.puzzle.disk.", 3);
                     in.lightDuration = states.Number("bg2.light.dur");
                     in.darkDuration = states.Number("bg2.dark.dur");
                 },
                 {[](TPuzzleInputs const& in) -> TWindow* { return new TPuzzle_disks(in.room); },
                  [](TWindow* w, TPuzzleInputs const& in) {
                      auto* disks = static_cast<TPuzzle_disks*>(w);
                      for (int n = 1; n <= static_cast<int>(in.pieces.size()); ++n)
                          disks->SetDiskState(n, in.pieces[n - 1]);
                      // The states and durations go in before CInit, which decides from the states
                      // which disks to show.
                      disks->SetDurations(in.lightDuration, in.darkDuration);
                      disks->CInit();
                  }});
}
