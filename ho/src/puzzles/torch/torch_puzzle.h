// The torch ("torch_puzzle"): a stone wall with three hidden draught holes. With the item "Torch"
// in hand a flame follows the pointer; near an open hole the draught pulls the flame toward it
// while a blowing sound rises. A press on an open hole with the torch plugs it with a brick,
// and each plugged hole lights one of three signs. All three plugged, the torch leaves the bag,
// the puzzle reports "SetGlobalState('hide_out_puzzle_solved','true');" and closes with
// "Blank_puzzle". Which holes are plugged is kept in "hole.states" on every close.
//
// The window is 874 x 674 at (150, 6) inside the large frame, its right edge on the screen's; its
// play field starts at the window point (34, 35), and every pointer point is turned into a field
// point before any use.
// The wall is drawn by the window, the torch and its flame by a sprite holder over the field,
// and the frame over both.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <memory>

#include "core/base/str.h"
#include "core/math/point.h"
#include "core/math/rect.h"
#include "core/math/vec2.h"
#include "puzzles/frame/puzzleplaystate.h"
#include "puzzles/frame/puzzlewindow.h"
#include "puzzles/frame/puzzlezoom.h"

class chapter;
class TClock;
class TDuck_Holder;
class TFxSprite;
class TFxSpriteAnimTask;
class TPuzzle_Gui;
class TSprite;

class TPuzzleRegistry;

class TTorch_Puzzle : public TPuzzleWindow {
    VELMORA_IDENTITY(TTorch_Puzzle, TPuzzleWindow)

public:
    // Adds the puzzle "torch_puzzle" to the registry: the states it reads, how it is made and started.
    static void Register(TPuzzleRegistry& registry);

    static constexpr int kHoles = 3;
    // Play states.
    static constexpr int kPlaying = TPuzzlePlayState::kPlaying;
    static constexpr int kWon = TPuzzlePlayState::kWon;
    static constexpr int kReporting = TPuzzlePlayState::kReporting;
    // The hit rectangle's size at a hole whose brick has no picture.
    static constexpr int kMissingBrickSize = 64;

    struct sHole {
        int x = 0;
        int y = 0;
        int radius = 200;
        bool plugged = false;
        TRect hitRect;
        int centreX = 0;
        int centreY = 0;
    };

    // The stored "hole.states" ("" when unset) and the chapter whose states it reads.
    TTorch_Puzzle(str holeStates, chapter* room);
    ~TTorch_Puzzle() override;

    // Starts the 13 ms animation, takes the parent as its backdrop, builds the signs, the
    // bricks, the torch and its flame, and starts both loops paused.
    void CInit() override;
    // The holes from a stored state: "0" and then one digit per hole, "1" plugged; an empty
    // state is "000000".
    void GenerateLevel(str holeStates);
    // Which holes are plugged, as "hole.states" stores them: "0" and then one digit per hole.
    str HoleStates() const;

    void PostDraw() override;
    bool OnTaskAnimate() override;
    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseUp(TPoint const& point) override;
    bool OnMouseMove(TPoint const& point) override;

    // What tests look at.
    int GetState() const { return PlayStates()->Get(); }
    bool IsTorchPicked() const { return mTorchPicked; }
    bool IsTorchInHand() const { return mTorchInHand; }
    bool IsBlowing() const { return mBlowing; }
    float GetFlameAlpha() const { return mFlameAlpha; }
    float GetDraughtStrength() const { return mDraughtStrength; }
    float GetLastBlowingVolume() const { return mLastBlowingVolume; }
    float GetTorchLoopBaseVolume() const { return mTorchLoopBaseVolume; }
    sHole const& GetHole(int i) const { return mHoles[i]; }
    boost::shared_ptr<TSprite> const& GetBrick(int i) const { return mBricks[i]; }
    boost::shared_ptr<TSprite> const& GetSign(int k) const { return mSigns[k]; }
    boost::shared_ptr<TSprite> const& GetTorch() const { return mTorch; }
    boost::shared_ptr<TFxSprite> const& GetFlame() const { return mFlame; }
    TDuck_Holder* GetHolder() const { return mHolder; }
    // The wall's root (the one the zoom places) and the frame's root drawn over the holder.
    boost::shared_ptr<TSprite> const& GetWallRoot() const { return Root(); }
    boost::shared_ptr<TSprite> const& GetFrameRoot() const { return mFrameRoot; }

private:
    void DrawPuzzle() override;
    bool InHandItemCheck() const;
    void PictureControl();
    void AlphaCalculation(float dt);
    void DraughtStrengthStep(float dt);
    void WindMath();
    bool CheckWin();
    void FirstDialog();
    void SecondDialog(float dt);
    void StartClosing() override;
    // The frame's root takes the wall root's placing, which the zoom sets.
    void FollowZoom();

    TDuck_Holder* mHolder = nullptr;
    boost::shared_ptr<TSprite> mFrameRoot;
    str mTorchLoopName;
    str mBlowingLoopName;
    bool mTorchPicked = false;
    bool mTorchInHand = false;
    bool mSlowPointer = true;
    bool mIgnitePending = false;
    TPoint mLastPointer;
    TVec2 mLastDraught;
    float mTorchLoopBaseVolume = 1.0f;
    float mLastBlowingVolume = 0.0f;
    TVec2 mTorchOffset;
    TVec2 mHolePlaces[kHoles + 1];
    TVec2 mSignPlaces[kHoles + 1];
    sHole mHoles[kHoles + 1];
    boost::shared_ptr<TSprite> mBricks[kHoles + 1];
    boost::shared_ptr<TSprite> mSigns[kHoles + 1];
    float mDraughtStrength = 8.0f;
    float mFlameAlpha = 0.0f;
    boost::shared_ptr<TSprite> mBackground;
    boost::shared_ptr<TSprite> mTorch;
    boost::shared_ptr<TFxSprite> mFlame;
    bool mFirstRemarkPending = false;
    str mFirstRemark;
    bool mSecondRemarkPending = false;
    str mSecondRemark;
    float mSecondRemarkTimer = 0.0f;
    chapter* mChapter = nullptr;
    bool mBlowing = false;
    float mFarthestRatio = 0.0f;
    // The shared particle task runs on this window's clock while the puzzle lives; it gets back
    // the clock it had, so no effect after the puzzle reads a clock that went with it.
    TFxSpriteAnimTask* mReclockedTask = nullptr;
    TClock* mTaskClockBefore = nullptr;
};
