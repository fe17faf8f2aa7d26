// The lock pick ("picklock"): the player takes the pick that sits in a lock by its upper part
// and works it with the mouse; moving the pointer sideways turns the pick, moving it down or up
// slides the pick through the frames of its animation. Each move that drives the pick against
// one of four stops (turned left or right to the limit, slid all the way in or out) is a
// click. The lock opens when the clicks come in the order the scripts stored in
// "puzzle.picklock.click", one digit per click; a right click straightens the pick and lets it
// go 10 pixels deeper, a wrong one shakes it, starts the sequence over and sends it back to
// its rest place. Opened (or skipped), the puzzle reports
// "SetGlobalState('puzzle.picklock.condition','solved')" and closes with "Blank_puzzle".
//
// The window covers the screen; the play field's origin is the screen point (280, 150), and
// every pointer point is turned into a field point before any use. The lock grows out of a
// point below its place in half a second, fading its black backdrop (its parent) with it.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/str.h"
#include "core/math/point.h"
#include "core/math/vec2.h"
#include "puzzles/frame/puzzleplaystate.h"
#include "puzzles/frame/puzzlewindow.h"
#include "puzzles/frame/puzzlezoom.h"

class TAnimatedSprite;
class TSprite;

class TPuzzleRegistry;

class TPicklock : public TPuzzleWindow {
    VELMORA_IDENTITY(TPicklock, TPuzzleWindow)

public:
    // Adds the puzzle "picklock" to the registry: the states it reads, how it is made and started.
    static void Register(TPuzzleRegistry& registry);

    // Play states.
    static constexpr int kPlaying = TPuzzlePlayState::kPlaying;
    static constexpr int kWon = TPuzzlePlayState::kWon;
    static constexpr int kReporting = TPuzzlePlayState::kReporting;
    // Pick animations.
    static constexpr int kShake = 1;
    static constexpr int kReturn = 2;
    static constexpr int kSlide = 3;
    static constexpr int kFinished = 4;
    // The pick's rest place in field coordinates.
    static constexpr float kPickX = 316.0f;
    static constexpr float kPickRestY = 373.0f;

    // The click sequence as stored, one digit per click.
    explicit TPicklock(str clicks);
    ~TPicklock() override;

    // Starts the 13 ms animation, takes the parent as its backdrop, builds the pick and the lock
    // cover and starts the creaking loop paused.
    void CInit() override;
    // The sequence: one click per character, each read as a number and kept within 1 to 4.
    void GenerateLevel(str clicks);

    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseUp(TPoint const& point) override;
    bool OnMouseMove(TPoint const& point) override;

    // What tests look at.
    int GetState() const { return PlayStates()->Get(); }
    int GetClickCount() const { return mClickCount; }
    int GetClickIndex() const { return mClickIndex; }
    int GetClickKind(int index) const;
    float GetTurnLimit() const { return mTurnLimitBase - static_cast<float>(mClickIndex) * mTurnLimitStep; }
    float GetAngle() const { return mAngle; }
    float GetExtension() const { return mExtension; }
    float GetPickY() const;
    bool IsHeld() const { return mHeld; }
    bool IsAnimating() const { return mAnimating; }
    int GetAnimationKind() const { return mAnimationKind; }
    bool IsStopFlagSet(int kind) const { return mStopFlags[kind - 1]; }
    bool IsStopHit() const { return mStopHit; }
    bool IsOpened() const { return mOpened; }
    boost::shared_ptr<TAnimatedSprite> GetPick() const { return mPick; }
    boost::shared_ptr<TSprite> GetRoot() const { return Root(); }
    boost::shared_ptr<TSprite> GetLockCover() const { return mLockCover; }
    str const& GetSoundName() const { return mSoundName; }

private:
    void Play(float seconds) override;
    void ResetPick();
    // The overlay cursor's show flag.
    void ShowCursor(bool shown);

    void Grab_Picklock();
    void Release_Picklock();
    void Picklock_move();
    void Picklock_Control();
    void Picklock_Move_Control(float dt);
    void Click();
    void NextClick();
    void BeginAnimation(int kind, float slideDistance);
    void Begin_Right_Animation();
    void Begin_Error_Animation();
    float ShakeOffset(float t) const;
    void SetPickY(float y);

    // The pick's animation.
    int mAnimationKind = kFinished;
    float mAnimationT = 0.0f;
    float mStartAngle = 0.0f;
    float mExtensionOffset = 0.0f;
    float mReturnAngle = 0.0f;
    float mSlideDistance = 0.0f;
    float mSlideStartY = 0.0f;
    boost::shared_ptr<TSprite> mBackground;
    boost::shared_ptr<TAnimatedSprite> mPick;
    boost::shared_ptr<TSprite> mLockCover;
    bool mOpened = false;
    bool mStopFlags[4] = {false, false, false, false};
    bool mStopHit = false;
    bool mAnimating = false;
    bool mAnimationActive = false;
    int mClickIndex = 0;
    int mClickCount = 0;
    float mTurnLimitBase = 0.35f;
    float mTurnLimitStep = 0.2f;
    TPoint mLastPointer;
    TPoint mGrabPoint;
    float mAngle = 0.0f;
    float mExtension = 0.5f;
    std::vector<int> mSequence;
    bool mHeld = false;
    str mSoundName;
    // Shake keyframes: angle offset (radians) and time.
    TVec2 mShakeKeys[9];
    // The pick's frames were found missing (logged once).
    bool mMissingPickLogged = false;
    bool mCursorHidden = false;
};
