/*
 * Runs a wall puzzle in which a flame leans toward open draught holes and a press with the torch
 * in hand bricks them up. The constructor sets the places, the stored hole digits and the
 * chapter's flags; CInit then builds the sprites and sound loops from them. The mouse handlers
 * record the pointer and mark holes as plugged, and OnTaskAnimate turns that into pictures, flame,
 * draught, sound and the win check on each tick once the zoom has opened. StartClosing reports the
 * plugged flags before the base class goes on closing.
 */
#include "puzzles/torch/torch_puzzle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "base/gametime.h"
#include "base/supercommanderscript.h"
#include "core/base/debug.h"
#include "core/math/vec3.h"
#include "core/render/begin2d.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/widgets/image.h"
#include "core/window/windowanim.h"
#include "cursor/overlaycursor.h"
#include "effects/fxsprite.h"
#include "effects/fxspriteanimtask.h"
#include "puzzles/frame/digitrow.h"
#include "puzzles/frame/puzzle_gui.h"
#include "puzzles/frame/puzzle_skip_button.h"
#include "puzzles/frame/puzzleart.h"
#include "puzzles/frame/puzzleregistry.h"
#include "puzzles/holder/duck_holder.h"
#include "scene/chapter.h"
#include "soundsystem/soundsystem.h"
#include "soundsystem/soundwrapper.h"

namespace {

boost::shared_ptr<TTexture> TorchPicture(str const& name) {
    return TPuzzleArt::Picture("Torch", name);
}

// A loop's own volume from the sound list (1 without an entry, which the sound system logs)
// times the effects volume.
float TorchLoopVolume(TSoundSystem& sounds, str const& id) {
    TSoundWrapper const* record = sounds.FindSoundRecord(id);
    return (record ? record->mVolume : 1.0f) * TSoundSystem::GroupVolume(TSoundSystem::kSoundGroup);
}

char const* const kTorchFireEffect = "images/puzzles/torch_puzzle/torch_fire.lua";
char const* const kTorchSolvedReport = "SetGlobalState('hide_out_puzzle_solved','true');";

}  // namespace

// The room shows right of the HUD's column (from x 184), 840 pixels wide: less than the large
// frame, whose help button (at 19) and skip button (to 872) lie 853 apart. Like every other
// puzzle window the frame keeps its buttons off the column: the help button starts at its edge,
// and the skip button's plain right end runs 13 pixels past the screen's, its label and charge
// on the screen.
TTorch_Puzzle::TTorch_Puzzle(str holeStates, chapter* room)
    : TPuzzleWindow("torch_puzzle", TPoint(184 - 19, 41 - 35), TPoint(874, 674), TVec2(34.0f, 35.0f)) {
    UsePlayStates(kTorchSolvedReport, 0.5f);
    mSlowPointer = true;
    mTorchInHand = InHandItemCheck();
    mDraughtStrength = 8.0f;
    mLastDraught = TVec2(1.0f, 1.0f);
    mTorchOffset = TVec2(15.0f, 20.0f);
    UseZoom(TVec2(620.0f, 260.0f));
    mTorchLoopName = "torch_loop";
    mBlowingLoopName = "torch_blow_off_loop";

    // Index 0 is a filler, so holes, bricks and signs count from 1 to kHoles like the numbers in
    // their picture names. Each point is a top left corner in field coordinates.
    TVec2 const holes[kHoles + 1] = {{0.0f, 0.0f}, {369.0f, 283.0f}, {208.0f, 510.0f}, {586.0f, 481.0f}};
    TVec2 const signs[kHoles + 1] = {{0.0f, 0.0f}, {296.0f, 43.0f}, {389.0f, 43.0f}, {481.0f, 38.0f}};
    for (int i = 0; i <= kHoles; ++i) {
        mHolePlaces[i] = holes[i];
        mSignPlaces[i] = signs[i];
    }
    // GenerateLevel copies mHolePlaces into the holes, so the places must be filled before this
    // call.
    GenerateLevel(holeStates);

    mBackground = TPuzzleArt::Corner(1, TorchPicture("torch_puzzle_back"), 0.0f, 0.0f);
    Root()->AddChild(mBackground);

    mFirstRemark = "Overlay_Message(\"chapter2_level3_scene4_dialog_torch_puzzle_first_enter\",6000,false);";
    mSecondRemark = "Overlay_Message(\"chapter2_level3_scene4_dialog_torch_puzzle_clue_dialog\",6000,false);";
    mSecondRemarkPending = true;
    mSecondRemarkTimer = 0.0f;
    mChapter = room;
    // Without a chapter to ask, the first remark counts as not yet spoken.
    mFirstRemarkPending =
        !(mChapter && mChapter->GetGlobalState("bg2.torch_puzzle.firstdialog", "") == str("spoken"));
    // Having picked the torch up is kept apart from holding it: this flag governs the skip button,
    // while mTorchInHand governs the flame and the presses on holes.
    mTorchPicked = mChapter && mChapter->GetGlobalState("Torch", "") == str("picked");

    // The frame is drawn over the holder, from a root of its own.
    mFrameRoot = TSprite::Create(0);
    AddFrame(mTorchPicked, 30.0f, "torch.help", 1, 666, mFrameRoot);
    mBlowing = false;
    mFarthestRatio = 0.0f;

    mHolder = new TDuck_Holder();
    mHolder->SetWindowSize(800, 600);
    // The holder starts at the field's offset, so the torch can be placed in field points once it
    // belongs to the holder.
    mHolder->SetWindowPos(static_cast<int>(FieldOffset().x), static_cast<int>(FieldOffset().y));
    AdoptChild(mHolder, true);
    mFlameAlpha = 0.0f;
}

// Both loops are stopped under the names CInit started them with. The task pointer is compared
// with the current animation task before it is used, and it is still null if CInit never ran.
TTorch_Puzzle::~TTorch_Puzzle() {
    if (TSoundSystem* sounds = TSoundSystem::PeekInstance()) {
        sounds->KillPlayingSoundByName(mTorchLoopName);
        sounds->KillPlayingSoundByName(mBlowingLoopName);
    }
    // The clock this window's animation ran on goes with it.
    if (mReclockedTask && TFxSprite::PeekAnimTask() == mReclockedTask)
        mReclockedTask->SetClock(mTaskClockBefore);
}

void TTorch_Puzzle::CInit() {
    StartOnBackdrop();

    // Sign k lights for the k-th plugged hole.
    for (int k = 1; k <= kHoles; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "sign_%d", k);
        mSigns[k] = TPuzzleArt::Corner(3, TorchPicture(name), mSignPlaces[k].x, mSignPlaces[k].y);
        mSigns[k]->SetVisible(false);
        Root()->AddChild(mSigns[k]);
    }
    for (int i = 1; i <= kHoles; ++i) {
        sHole& hole = mHoles[i];
        char name[32];
        std::snprintf(name, sizeof name, "brick_%d_on", i);
        boost::shared_ptr<TTexture> picture = TorchPicture(name);
        mBricks[i] = TPuzzleArt::Corner(3, picture, static_cast<float>(hole.x), static_cast<float>(hole.y));
        mBricks[i]->SetVisible(false);
        Root()->AddChild(mBricks[i]);
        // Without its picture the hole still takes presses, so the puzzle can be solved.
        int const width = picture ? static_cast<int>(picture->GetWidth()) : kMissingBrickSize;
        int const height = picture ? static_cast<int>(picture->GetHeight()) : kMissingBrickSize;
        if (!picture)
            WriteDbg("Torch: hole %d takes presses on a %d x %d square without its brick", i,
                     kMissingBrickSize, kMissingBrickSize);
        // The hit area and the centre depend on the brick picture's size, so they are set here and
        // not in GenerateLevel. Hole 1 at (369, 283) with the 64 pixel fallback takes presses from
        // there to (433, 347) and has its centre at (401, 315).
        hole.hitRect = TRect(hole.x, hole.y, hole.x + width, hole.y + height);
        hole.centreX = hole.x + width / 2;
        hole.centreY = hole.y + height / 2;
    }
    // The stored holes are shown here because PictureControl does not run until the zoom has
    // finished opening.
    int lit = 0;
    for (int i = 1; i <= kHoles; ++i) {
        if (!mHoles[i].plugged) continue;
        mBricks[i]->SetVisible(true);
        mSigns[++lit]->SetVisible(true);
    }

    // The torch sprite has no texture of its own: it carries the flame, which is its child and
    // moves with it.
    mTorch = TPuzzleArt::Corner(6, boost::shared_ptr<TTexture>(), static_cast<float>(mLastPointer.x),
                                static_cast<float>(mLastPointer.y));
    mFlame = TFxSprite::Create(6, kTorchFireEffect, nullptr);
    mFlame->mDrawSpec.mMatrix[2] = TVec3(0.0f, 0.0f, 1.0f);
    mFlame->GetSystem().SetAlpha(0.0f);
    mFlame->mScreenSpace = true;
    // The old clock must be read before SetClock replaces it, since the destructor puts it back.
    mReclockedTask = TFxSprite::GetAnimTask();
    mTaskClockBefore = mReclockedTask->GetClock();
    if (TWindowAnim* anim = GetWindowAnim()) mReclockedTask->SetClock(anim->GetClock());
    mReclockedTask->SetDelay(kGameTickMs, true, true, false);
    mTorch->AddChild(mFlame);
    Root()->AddChild(mTorch);

    if (TSoundSystem* sounds = TSoundSystem::GetInstance()) {
        // Both loops are started once and paused at once; later code only unpauses them and sets
        // their volume by name.
        sounds->PlayNamedSound(mTorchLoopName, "torch_loop", true);
        mTorchLoopBaseVolume = TorchLoopVolume(*sounds, "torch_loop");
        sounds->PauseSound(mTorchLoopName, true);
        sounds->PlayNamedSound(mBlowingLoopName, "torch_blow_off_loop", true);
        mLastBlowingVolume = 0.0f;
        sounds->PauseSound(mBlowingLoopName, true);
    }
}

void TTorch_Puzzle::GenerateLevel(str holeStates) {
    std::vector<int> const plugs = TDigitRow::Read(holeStates, kHoles, 0);
    for (int i = 1; i <= kHoles; ++i) {
        sHole& hole = mHoles[i];
        hole.x = static_cast<int>(mHolePlaces[i].x);
        hole.y = static_cast<int>(mHolePlaces[i].y);
        hole.radius = 200;
        // The list counts from 0 and the holes from 1, so the values 1, 0, 1 plug holes 1 and 3.
        // Values other than 1 leave a hole open.
        hole.plugged = plugs[i - 1] == 1;
    }
}

// Writes the holes in the order GenerateLevel reads them, so a stored state restores the same
// plugs.
str TTorch_Puzzle::HoleStates() const {
    std::vector<int> plugs;
    for (int i = 1; i <= kHoles; ++i) plugs.push_back(mHoles[i].plugged ? 1 : 0);
    return TDigitRow::Write(plugs);
}

bool TTorch_Puzzle::InHandItemCheck() const {
    OverlayCursor* cursor = OverlayCursor::GetInstance();
    return cursor && cursor->IsItemInHand() && cursor->GetItemInHand() == str("Torch");
}

// Rebuilds the visible bricks and signs from the plugged flags on each tick of open play, so a
// press needs to change nothing but the flag. Signs go by count and not by hole number: with holes
// 1 and 3 plugged, bricks 1 and 3 show but signs 1 and 2 light.
void TTorch_Puzzle::PictureControl() {
    for (int k = 1; k <= kHoles; ++k)
        if (mSigns[k]) mSigns[k]->SetVisible(false);
    int lit = 0;
    for (int i = 1; i <= kHoles; ++i) {
        if (!mBricks[i]) continue;
        if (mHoles[i].plugged) {
            mBricks[i]->SetVisible(true);
            mSigns[++lit]->SetVisible(true);
        } else {
            mBricks[i]->SetVisible(false);
        }
    }
}

// Fades the flame in at 2 per unit of dt and out at 8, so a full rise takes 0.5 and a full fall
// 0.125. Closing counts as a fall even with the torch still in hand.
void TTorch_Puzzle::AlphaCalculation(float dt) {
    if (!mTorchInHand || Zoom()->IsClosing()) {
        mFlameAlpha -= 8.0f * dt;
    } else {
        // The exact comparison works because the clamp below brings a faded flame to exactly 0. A
        // tick with dt 0 must not pass: alpha would stay 0 and the ignite sound would play again
        // on the next tick.
        if (mFlameAlpha == 0.0f && dt > 0.0f) {
            mIgnitePending = true;
            SuperCommanderScript::Send("PlaySound('torch_ignite');", "");
        }
        mFlameAlpha += 2.0f * dt;
    }
    mFlameAlpha = std::clamp(mFlameAlpha, 0.0f, 1.0f);
    TSoundSystem* sounds = TSoundSystem::PeekInstance();
    // The loop is unpaused on ignition and not paused again when the flame fades; its volume then
    // simply follows alpha down to 0.
    if (mIgnitePending) {
        mIgnitePending = false;
        if (sounds) sounds->PauseSound(mTorchLoopName, false);
    }
    if (mFlame) mFlame->GetSystem().SetAlpha(mFlameAlpha);
    // The sound system multiplies by the loop's own and the effects volume: the factor alone
    // makes the loop's volume its base volume times the flame's alpha.
    if (sounds) sounds->SetPlayingSoundVolume(mTorchLoopName, mFlameAlpha);
}

// A calm pointer lets the draught grow and a quick one breaks it. From 0 to the full 8 takes a dt
// total of 4, the way back a total of 1.
void TTorch_Puzzle::DraughtStrengthStep(float dt) {
    mDraughtStrength += mSlowPointer ? 2.0f * dt : -8.0f * dt;
    mDraughtStrength = std::clamp(mDraughtStrength, 0.0f, 8.0f);
}

// Adds up the pull of each open hole within reach on the flame, then sets the blowing loop from
// the farthest of them. It runs before OnTaskAnimate moves the torch, so it measures from the
// position set on the tick before.
void TTorch_Puzzle::WindMath() {
    mFarthestRatio = 0.0f;
    bool inRange = false;
    TVec3 const torch = mTorch ? mTorch->mDrawSpec.mMatrix[2] : TVec3(0.0f, 0.0f, 1.0f);
    for (int i = 1; i <= kHoles; ++i) {
        sHole const& hole = mHoles[i];
        if (hole.plugged) continue;
        TVec2 d(static_cast<float>(hole.centreX) - torch.x, static_cast<float>(hole.centreY) - torch.y);
        float dist = std::sqrt(d.x * d.x + d.y * d.y);
        float const radius = static_cast<float>(hole.radius);
        // The edge itself is out of reach, which keeps the pull above zero for a hole in range
        // whenever the strength is.
        if (!(dist < radius)) continue;
        inRange = true;
        mFarthestRatio = std::max(mFarthestRatio, dist / radius);
        // On the exact centre there is no direction and the division below would be by zero, so
        // the last draught's direction is used with a distance of 1. The ratio above has already
        // been taken from the true distance 0.
        if (dist == 0.0f) {
            d = mLastDraught;
            dist = 1.0f;
        }
        // The pull is strongest near the centre: at distance 50 of radius 200 with strength 8 it
        // is 150 / 200 * 8 = 6 pixels for this tick.
        float const pull = (radius - dist) / radius * mDraughtStrength;
        TVec2 const v(d.x / dist * pull, d.y / dist * pull);
        if (mFlame) {
            mFlame->mDrawSpec.mMatrix[2].x += v.x;
            mFlame->mDrawSpec.mMatrix[2].y += v.y;
            // The draw offset takes the opposite of what the position gained, so the sum of the
            // two stays the same.
            TVec3 offset = mFlame->GetDrawOffset();
            offset.x -= v.x;
            offset.y -= v.y;
            mFlame->SetDrawOffset(offset);
        }
        mLastDraught = d;
    }
    TSoundSystem* sounds = TSoundSystem::PeekInstance();
    // The sound needs the torch in hand as well as an open hole in reach. mBlowing remembers the
    // loop's state, so it is paused or unpaused only on a change.
    if (inRange && mTorchInHand) {
        if (!mBlowing) {
            mBlowing = true;
            if (sounds) sounds->PauseSound(mBlowingLoopName, false);
        }
        // With holes at distances 50 and 150 of 200 in reach, the farthest ratio is 0.75 and the
        // factor 0.25: the farther hole sets the loudness.
        float const factor = 1.0f - mFarthestRatio;
        float const volume = sounds ? factor * TorchLoopVolume(*sounds, "torch_blow_off_loop") : factor;
        if (volume != mLastBlowingVolume) {
            mLastBlowingVolume = volume;
            // The sound system applies the loop's own and the effects volume itself.
            if (sounds) sounds->SetPlayingSoundVolume(mBlowingLoopName, factor);
        }
    } else if (mBlowing) {
        mBlowing = false;
        if (sounds) sounds->PauseSound(mBlowingLoopName, true);
    }
}

// A true answer also sends the script that empties the hand and removes the torch, so this is not
// a plain query; OnTaskAnimate asks only while the play states are unsolved.
bool TTorch_Puzzle::CheckWin() {
    for (int i = 1; i <= kHoles; ++i)
        if (!mHoles[i].plugged) return false;
    SuperCommanderScript::Send("ClearHand();RemoveObjectFromInventory('Torch');", "");
    return true;
}

// Sends the remark once the wall is open and reports it as spoken, which is the value the
// constructor looks for on the next visit.
void TTorch_Puzzle::FirstDialog() {
    if (!mFirstRemarkPending) return;
    mFirstRemarkPending = false;
    SuperCommanderScript::Send(mFirstRemark, "");
    ReportState("bg2.torch_puzzle.firstdialog", "spoken", TPuzzleStates::TForm::kScript);
}

// The clue comes after a dt total of 10 without the torch in hand. Taking the torch in hand before
// that cancels it for the life of this window.
void TTorch_Puzzle::SecondDialog(float dt) {
    if (!mSecondRemarkPending) return;
    mSecondRemarkTimer += dt;
    if (mTorchInHand) {
        mSecondRemarkPending = false;
    } else if (mSecondRemarkTimer >= 10.0f) {
        mSecondRemarkPending = false;
        SuperCommanderScript::Send(mSecondRemark, "");
    }
}

// The hole states are reported first, while the window is still whole, and the base class then
// carries on with the close.
void TTorch_Puzzle::StartClosing() {
    ReportState("hole.states", HoleStates(), TPuzzleStates::TForm::kScript);
    TPuzzleWindow::StartClosing();
}

bool TTorch_Puzzle::OnMouseDown(TPoint const& point) {
    TPoint const f = ToField(point);
    // Once solved the puzzle reports and closes by itself: a close taken before the report
    // would leave the solve unreported with the torch already gone from the bag.
    if (!Zoom()->IsClosing() && !IsSolved() && PressFrame(f)) return true;
    // Presses are taken as handled even when they do nothing.
    if (!mTorchInHand) return true;
    // While the wall grows or shrinks, or once the holes are stored for the close, no brick goes in.
    if (Zoom()->IsOpening() || Zoom()->IsClosing() || Zoom()->IsClosed() || PlayStates()->IsSolved())
        return true;
    TSoundSystem* sounds = TSoundSystem::GetInstance();
    for (int i = 1; i <= kHoles; ++i) {
        sHole& hole = mHoles[i];
        if (!hole.plugged && hole.hitRect.Contains(f)) {
            if (sounds) sounds->PlaySoundA("puzzle_button_press", false);
            // Setting the flag is enough: the next open tick shows the brick and sign through
            // PictureControl, drops the hole from WindMath and lets CheckWin count it.
            hole.plugged = true;
            if (sounds) sounds->PlaySoundA("puzzle_brick_fall", false);
        } else if (sounds) {
            sounds->PlaySoundA("puzzle_button_wrong_press", false);
        }
    }
    return true;
}

bool TTorch_Puzzle::OnMouseUp(TPoint const& point) {
    GetFrame()->OnMouseUp(ToField(point));
    return true;
}

bool TTorch_Puzzle::OnMouseMove(TPoint const& point) {
    TPoint const f = ToField(point);
    GetFrame()->OnMouseMove(f);
    int const dx = f.x - mLastPointer.x;
    int const dy = f.y - mLastPointer.y;
    // A move of at most 19 field pixels on each axis counts as slow: (19, -19) is slow, (20, 0) is
    // not. DraughtStrengthStep reads the result on the next tick.
    mSlowPointer = dx >= -19 && dx <= 19 && dy >= -19 && dy <= 19;
    mLastPointer = f;
    return false;
}

void TTorch_Puzzle::FollowZoom() {
    mFrameRoot->mDrawSpec.mMatrix = Root()->mDrawSpec.mMatrix;
}

// One tick goes through frame, opening zoom, closing zoom, closed window and open play, and an
// earlier stage ends the tick before the later ones run.
bool TTorch_Puzzle::OnTaskAnimate() {
    float const dt = TickClock();

    // The torch can be picked up while the window is open, so the state is asked again until it is
    // set, and the skip button is then allowed.
    if (!mTorchPicked && mChapter && mChapter->GetGlobalState("Torch", "") == str("picked")) {
        mTorchPicked = true;
        if (TPuzzle_Skip_Button* skip = GetFrame()->GetSkipButton()) skip->mSkipAllowed = true;
    }
    if (!StepFrame(dt)) return true;

    if (Zoom()->StepIn(dt)) {
        FollowZoom();
        if (Zoom()->IsOpen()) {
            // The torch was added to the wall's root in CInit; from the end of the opening on it
            // belongs to the holder drawn over the wall.
            if (mTorch) mHolder->AddChild(mTorch);
            FirstDialog();
        }
        return true;
    }

    SecondDialog(dt);
    // While closing, only the flame's fade and the zoom go on; the holes have been reported by
    // then, so play must not change them.
    if (Zoom()->IsClosing()) {
        AlphaCalculation(dt);
        Zoom()->StepOut(dt);
        FollowZoom();
        return true;
    }
    if (Zoom()->IsClosed()) {
        Close();
        return true;
    }

    PictureControl();
    // The hand is checked before the flame and the draught, as both depend on the answer.
    mTorchInHand = InHandItemCheck();
    AlphaCalculation(dt);
    DraughtStrengthStep(dt);
    WindMath();
    if (mTorch) {
        mTorch->mDrawSpec.mMatrix[2].x = static_cast<float>(mLastPointer.x) + mTorchOffset.x;
        mTorch->mDrawSpec.mMatrix[2].y = static_cast<float>(mLastPointer.y) + mTorchOffset.y;
    }
    StepPlayStates(dt);
    // The win check comes after the play states have stepped, so a win found now is first stepped
    // on the next tick.
    if (!PlayStates()->IsSolved() && CheckWin()) PlayStates()->Win();
    return true;
}

void TTorch_Puzzle::DrawPuzzle() {
    // The frame's root copies the wall's placing again right before drawing, so both are drawn
    // with the same zoom.
    FollowZoom();
    TPuzzleWindow::DrawPuzzle();
}

void TTorch_Puzzle::PostDraw() {
    // Nothing of the frame is drawn while the zoom is still pending.
    if (Zoom()->IsPending()) return;
    TBegin2d scope;
    mFrameRoot->Draw(TDrawSpec(), -1);
}

void TTorch_Puzzle::Register(TPuzzleRegistry& registry) {
    registry.Add(
        "torch_puzzle",
        [](TPuzzleStateReader const& states, TPuzzleInputs& in) { in.texts = {states.Text("hole.states")}; },
        {[](TPuzzleInputs const& in) -> TWindow* {
            // The reader above fills texts with the stored hole states; without any, an empty
            // string reaches GenerateLevel.
            return new TTorch_Puzzle(in.texts.empty() ? str() : in.texts[0], in.room);
        }});
}
