/*
 * Turns mouse movement into the turn and depth of a lock pick and compares the stops it is driven
 * against with a stored sequence. While the pick is held, OnMouseMove calls Picklock_move, which
 * sets mAngle, mExtension and the stop flags; Play then puts the pose on the sprite, advances a
 * running animation and lets Click judge the flags. A right stop advances mClickIndex and a wrong
 * one resets it, and an animation then takes the pick over unless the lock has opened. The
 * constructor sets the sequence; CInit must follow, since it makes the pick.
 */
#include "puzzles/picklock/picklock.h"

#include <algorithm>
#include <cmath>

#include "base/resourcemanager.h"
#include "base/supercommanderscript.h"
#include "core/anim/animatedsprite.h"
#include "core/anim/animatedtexture.h"
#include "core/base/debug.h"
#include "core/math/mat3.h"
#include "core/math/vec3.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/window/windowanim.h"
#include "cursor/overlaycursor.h"
#include "puzzles/frame/puzzle_gui.h"
#include "puzzles/frame/puzzleart.h"
#include "puzzles/frame/puzzleregistry.h"
#include "soundsystem/soundsystem.h"

namespace {

boost::shared_ptr<TTexture> PicklockPicture(str const& name) {
    return TPuzzleArt::Picture("Lock pick", name);
}

TVec2 const kPicklockOrigin(280.0f, 150.0f);
char const* const kPicklockSolvedReport = "SetGlobalState('puzzle.picklock.condition','solved')";
float const kPicklockFullTurn = 6.2831855f;

}  // namespace

TPicklock::TPicklock(str clicks)
    : TPuzzleWindow("picklock", TPoint(0, 0), TPoint(1024, 768), kPicklockOrigin) {
    // The root stands by its corner at the field's origin.
    Root()->mDrawSpec.mMatrix[2] = TVec3(kPicklockOrigin.x, kPicklockOrigin.y, 1.0f);
    Root()->mDrawSpec.mCenter = TVec2(0, 0);
    Root()->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
    UseZoom(TVec2(11.0f, 120.0f));
    UsePlayStates(kPicklockSolvedReport, 0.0f);
    mSoundName = "puzzle_piclock_screetch_sound";
    GenerateLevel(clicks);

    mBackground = TPuzzleArt::Corner(1, PicklockPicture("picklock_bg"), 0.0f, 0.0f);
    Root()->AddChild(mBackground);

    // The frame stands at the usual place round a 640 x 480 field, not at the screen's corner.
    AddFrameAt(TPoint(-34, -29), true, 30.0f, "picklock.help", 0);
    mAnimationActive = false;

    // 0, -5, +10, -5, -5, +5, -5, -5, 0 degrees: wide enough that the grip is seen to jerk
    // (about 25 pixels at the top of the pick), so a wrong stop shows.
    float const degree = 5.0f * 0.017453292f;
    TVec2 const keys[9] = {{0.0f, 0.0f},    {-degree, 0.1f},  {2.0f * degree, 0.3f},
                           {-degree, 0.4f}, {-degree, 0.55f}, {degree, 0.7f},
                           {-degree, 0.8f}, {-degree, 0.9f},  {0.0f, 1.0f}};
    for (int i = 0; i < 9; ++i) mShakeKeys[i] = keys[i];
}

TPicklock::~TPicklock() {
    if (TSoundSystem* sounds = TSoundSystem::PeekInstance()) sounds->KillPlayingSoundByName(mSoundName);
    ShowCursor(true);
}

void TPicklock::ShowCursor(bool shown) {
    // Shown again only where this puzzle hid it: a puzzle going at shutdown makes no cursor.
    if (shown && !mCursorHidden) return;
    if (OverlayCursor* cursor = OverlayCursor::GetInstance()) cursor->mVisible = shown;
    mCursorHidden = !shown;
}

void TPicklock::CInit() {
    StartOnBackdrop();

    mPick = TAnimatedSprite::Create(4);
    mPick->SetLayer(2);
    TResourceManager* resources = TResourceManager::GetInstance();
    boost::shared_ptr<TAnimatedTexture> animation =
        resources ? resources->GetAnimatedTexture("picklock") : boost::shared_ptr<TAnimatedTexture>();
    if (animation)
        mPick->SetTexture(animation);
    else
        WriteDbg(
            "Lock pick: no animation \"picklock\" in the loaded resource groups; the pick keeps its frame");
    // Placed by its frame's registration point, the middle of the picture.
    mPick->mDrawSpec.mMatrix[2] = TVec3(kPickX, kPickRestY, 1.0f);
    mPick->mDrawSpec.mFlags = 0;
    if (TWindowAnim* anim = GetWindowAnim()) mPick->SetClock(anim->GetClock());
    Root()->AddChild(mPick);

    mLockCover = TPuzzleArt::Corner(mPick->mLayer + 1, PicklockPicture("lock_cover"), 251.0f, 373.0f);
    mLockCover->SetVisible(true);
    Root()->AddChild(mLockCover);

    if (TSoundSystem* sounds = TSoundSystem::GetInstance()) {
        sounds->PlayNamedSound(mSoundName, "creaking", true);
        sounds->PauseSound(mSoundName, true);
    }
}

void TPicklock::ResetPick() {
    mAngle = 0.0f;
    mExtension = 0.5f;
    mClickIndex = 0;
    mHeld = false;
    mStopHit = false;
    std::fill(std::begin(mStopFlags), std::end(mStopFlags), false);
}

// A character's number outside 1 to 4 is pulled to the nearer end, so "1724" becomes 1, 4, 2, 4.
// With an empty string no stop is ever the expected one.
void TPicklock::GenerateLevel(str clicks) {
    ResetPick();
    mClickCount = static_cast<int>(clicks.length());
    mSequence.assign(static_cast<size_t>(mClickCount), 0);
    for (int i = 0; i < mClickCount; ++i)
        mSequence[static_cast<size_t>(i)] =
            std::clamp(clicks.substr(static_cast<unsigned>(i), 1).to_int(), 1, 4);
    mTurnLimitBase = 0.35f;
    // The turn limit narrows by this step with each right click: four clicks give a step of 0.04
    // and limits of 0.35, 0.31, 0.27 and 0.23. The + 1 keeps the divisor above 0 for an empty
    // sequence.
    mTurnLimitStep = 0.2f / static_cast<float>(mClickCount + 1);
}

int TPicklock::GetClickKind(int index) const {
    // An index past the sequence expects no stop.
    return index >= 0 && index < mClickCount ? mSequence[static_cast<size_t>(index)] : 0;
}

float TPicklock::GetPickY() const {
    return mPick ? mPick->mDrawSpec.mMatrix[2].y : kPickRestY;
}

void TPicklock::SetPickY(float y) {
    if (mPick) mPick->mDrawSpec.mMatrix[2].y = y;
}

void TPicklock::Grab_Picklock() {
    if (TSoundSystem* sounds = TSoundSystem::PeekInstance()) sounds->PauseSound(mSoundName, false);
    mHeld = true;
}

// Straightens the pick at once, without an animation. The place in the sequence and the height are
// left alone, so a player who lets go carries on from the same click.
void TPicklock::Release_Picklock() {
    if (TSoundSystem* sounds = TSoundSystem::PeekInstance()) sounds->PauseSound(mSoundName, true);
    ShowCursor(true);
    mHeld = false;
    std::fill(std::begin(mStopFlags), std::end(mStopFlags), false);
    mAngle = 0.0f;
    mExtension = 0.5f;
}

bool TPicklock::OnMouseDown(TPoint const& point) {
    TPoint const p = ToField(point);
    if (!Zoom()->IsClosing() && PressFrame(p)) return true;
    if (!mPick || mAnimating) return true;
    // The pick can be grabbed just by the part more than 93 above its registration point: at rest
    // that is y below 280. The bound moves down with the pick as it goes deeper.
    if (!(GetPickY() - 93.0f > static_cast<float>(p.y))) return true;
    if (!mPick->HitTest(p, TDrawSpec(), 10, -1)) return true;
    ShowCursor(false);
    mGrabPoint = p;
    Grab_Picklock();
    return true;
}

bool TPicklock::OnMouseUp(TPoint const& point) {
    GetFrame()->OnMouseUp(ToField(point));
    // During an animation the release is held back: it would set the extension to 0.5 at once,
    // while the shake leaves the extension as it was.
    if (!mAnimationActive) Release_Picklock();
    ShowCursor(true);
    return true;
}

bool TPicklock::OnMouseMove(TPoint const& point) {
    TPoint const p = ToField(point);
    if (mHeld)
        Picklock_move();
    else
        GetFrame()->OnMouseMove(p);
    mLastPointer = p;
    return false;
}

// Records the stops reached along with the pose. Stop flags are set but not cleared here, so they
// last until the pick is released or an animation begins, while mStopHit tells of the latest move
// alone.
void TPicklock::Picklock_move() {
    mStopHit = false;
    float const px = mPick ? mPick->mDrawSpec.mMatrix[2].x : kPickX;
    float const py = GetPickY();
    // The turn follows the pointer's last place; the height is measured from the grab point.
    float const dx = px - static_cast<float>(mLastPointer.x);
    float const dy = py - static_cast<float>(mGrabPoint.y);
    float const d = std::sqrt(dx * dx + dy * dy);
    if (d > 0.0f) {
        // The angle from the vertical, divided by 1.7 and made negative. With dx = 200 and dy =
        // 200 it is -0.785 / 1.7 = -0.46, past the first limit of -0.35, so it is held at -0.35
        // and stop 1 is flagged.
        float angle = -(std::acos(std::clamp(dy / d, -1.0f, 1.0f)) / 1.7f);
        float const limit = -(mTurnLimitBase - static_cast<float>(mClickIndex) * mTurnLimitStep);
        bool const stop = limit > angle;
        if (stop) angle = limit;
        // The pointer right of the pick turns it the other way.
        int const kind = dx < 0.0f ? 2 : 1;
        // Mirrored to just above a full turn: -0.35 becomes 6.63. BeginAnimation takes the full
        // turn off again.
        if (dx < 0.0f) angle = 6.28f - angle;
        if (stop) {
            mStopFlags[kind - 1] = true;
            mStopHit = true;
        }
        mAngle = angle;
    }
    // The grab point stands for the middle, 0.5, and 300 pixels for the whole range: 60 down gives
    // 0.7, more than 150 down flags stop 3 and more than 147 up flags stop 4.
    mExtension = static_cast<float>(mGrabPoint.y - mLastPointer.y) / -300.0f + 0.5f;
    if (mExtension > 1.0f) {
        mExtension = 1.0f;
        mStopFlags[2] = true;
        mStopHit = true;
    } else if (mExtension < 0.01f) {
        mExtension = 0.01f;
        mStopFlags[3] = true;
        mStopHit = true;
    }
}

void TPicklock::Picklock_Control() {
    if (!mPick) return;
    TVec3 const place = mPick->mDrawSpec.mMatrix[2];
    // The rotation replaces the whole matrix, position included, so the place is kept beforehand
    // and put back.
    mPick->mDrawSpec.mMatrix = TMat3::GetRotation(mAngle);
    mPick->mDrawSpec.mMatrix[2] = place;
    boost::shared_ptr<TAnimatedTexture> const animation = mPick->GetAnimatedTexture();
    int const frames = animation ? animation->GetNumFrames() : 0;
    // Without frames the pick keeps what it shows rather than showing nothing.
    if (frames <= 0) {
        if (!mMissingPickLogged) WriteDbg("Lock pick: the pick has no frames to slide through");
        mMissingPickLogged = true;
        return;
    }
    // Extensions from 0.01 to 1 map to frames 0 to frames - 1: with 20 frames, 0.5 shows frame 9
    // and 1.0 frame 19. An extension of 0 would give -1, which is why Picklock_move stops at 0.01.
    mPick->SetCurrentFrame(static_cast<int>(std::ceil(static_cast<float>(frames) * mExtension)) - 1);
}

// Looks for the expected stop before any error, so when the pick reaches two stops at once the
// expected one wins. A wrong stop counts while mStopHit is still set: if a later move before this
// tick has left the stop, nothing happens.
void TPicklock::Click() {
    int const expected = GetClickKind(mClickIndex);
    for (int kind = 1; kind <= 4; ++kind) {
        if (mStopFlags[kind - 1] && expected == kind) {
            NextClick();
            SuperCommanderScript::Send("PlaySound('picklock_success');", "");
            return;
        }
    }
    if (!mStopHit) return;
    mStopHit = false;
    Begin_Error_Animation();
    mClickIndex = 0;
    mAnimating = true;
    SuperCommanderScript::Send("PlaySound('picklock_fail');", "");
}

void TPicklock::NextClick() {
    mStopHit = false;
    ++mClickIndex;
    if (mClickIndex < mClickCount) {
        Begin_Right_Animation();
        mAnimating = true;
    } else {
        // The last click starts no animation. The release clears the flags so the click is not
        // counted twice, and Play sees mOpened and declares the win in the same tick.
        mOpened = true;
        Release_Picklock();
    }
}

void TPicklock::BeginAnimation(int kind, float slideDistance) {
    mAnimationActive = true;
    mAnimationKind = kind;
    mAnimationT = 0.0f;
    mReturnAngle = mAngle <= 0.0f ? mAngle : mAngle - kPicklockFullTurn;
    mExtensionOffset = mExtension - 0.5f;
    mSlideStartY = GetPickY();
    mSlideDistance = slideDistance;
    ShowCursor(true);
    mHeld = false;
    std::fill(std::begin(mStopFlags), std::end(mStopFlags), false);
}

void TPicklock::Begin_Right_Animation() {
    BeginAnimation(kReturn, 10.0f);
}

void TPicklock::Begin_Error_Animation() {
    // The slide takes back the depth gained by right clicks: with the pick at 393 the distance is
    // -20.
    BeginAnimation(kShake, kPickRestY - GetPickY());
    mStartAngle = mAngle;
}

float TPicklock::ShakeOffset(float t) const {
    for (int i = 1; i <= 7; ++i) {
        if (mShakeKeys[i].y > t) {
            TVec2 const& from = mShakeKeys[i - 1];
            TVec2 const& to = mShakeKeys[i];
            return from.x + (to.x - from.x) * (t - from.y) / (to.y - from.y);
        }
    }
    return 0.0f;
}

// Runs shake, return and slide in turn; a right click enters at the return. Shake and return take
// two thirds of a second each, the slide up to a second. mAnimating stays set until the slide
// ends, which blocks a new grab.
void TPicklock::Picklock_Move_Control(float dt) {
    if (!mAnimationActive) return;
    switch (mAnimationKind) {
        case kShake:
            mAnimationT += 1.5f * dt;
            if (mAnimationT > 1.0f) {
                mAngle = mStartAngle;
                mAnimationKind = kReturn;
                mAnimationT = 0.0f;
            } else {
                mAngle = mStartAngle + ShakeOffset(mAnimationT);
            }
            break;
        case kReturn:
            mAnimationT += 1.5f * dt;
            if (mAnimationT > 1.0f) {
                mAngle = 0.0f;
                mExtension = 0.5f;
                mAnimationKind = kSlide;
                mAnimationT = 0.0f;
            } else {
                mAngle = mReturnAngle * (1.0f - mAnimationT);
                mExtension = mExtensionOffset * (1.0f - mAnimationT) + 0.5f;
            }
            break;
        case kSlide:
            mAnimationT += dt;
            if (mAnimationT > 1.0f) {
                mAnimationKind = kFinished;
                mAnimationT = 0.0f;
                mAnimating = false;
                Release_Picklock();
                mAnimationActive = false;
            } else {
                if (GetPickY() == mSlideStartY + mSlideDistance) mAnimationT = 1.0f;
                SetPickY(mSlideStartY + mSlideDistance * mAnimationT);
            }
            break;
        default:
            break;
    }
}

void TPicklock::Play(float dt) {
    StepPlayStates(dt);

    Picklock_Control();
    if (mAnimating) Picklock_Move_Control(dt);
    Click();
    if (!IsSolved() && mOpened) PlayStates()->Win();
}

void TPicklock::Register(TPuzzleRegistry& registry) {
    registry.Add("picklock",
                 [](TPuzzleStateReader const& states, TPuzzleInputs& in) {
                     in.texts = {states.Text("puzzle.picklock.click")};
                 },
                 {[](TPuzzleInputs const& in) -> TWindow* {
                     return new TPicklock(in.texts.empty() ? str() : in.texts[0]);
                 }});
}
