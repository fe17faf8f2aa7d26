// The shooting gallery ("Tir"): ducks, planes and clouds ride across a 640 x 480 field on poles
// and the player shoots by clicking. A duck adds a point, a plane takes two away, a cloud
// swallows the shot. Ten points within 60 seconds win: the targets withdraw, a prize stand comes
// down with a handle, and a shot on the handle gives the item and closes the gallery. When the
// time runs out a try-again sign shows and a new attempt starts with the same targets (the
// layout comes from a generator with a fixed seed).
//
// The window is 714 x 552 at (254, 115) with the field at (34, 29) inside; it grows out of the
// window's point (337, 630) in half a second, the music "tir_begin" starting once it is in and
// fading out with it.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <list>
#include <memory>

#include "core/base/str.h"
#include "core/math/vec2.h"
#include "puzzles/frame/puzzlewindow.h"

class TDuckTabloid;
class TDuckTimer;
class TDuck_Holder;
class TFo;
class TFxSprite;
class TImage;
class TPrize;
class TPuzzle_Gui;
class TSprite;
class TTablet;

TWindow* TTirPuzzleDynamicCreate();

class TGui;
class TPuzzleRegistry;
struct TPuzzleInputs;

class TTirPuzzle : public TPuzzleWindow {
    VELMORA_IDENTITY_WITH_FACTORY(TTirPuzzle, TPuzzleWindow)

public:
    // Adds the puzzle "Tir" to the registry: the states it reads, whether it opens, how it is
    // made and started.
    static void Register(TPuzzleRegistry& registry);
    // The gallery opens armed ("tir_armed"): bullets in the bag arm it and are used up; with
    // neither, it stays shut and an overlay message says why.
    static bool Arm(TPuzzleInputs const& in, TGui& hud);

    enum STATES {
        kTirNewAttempt = 0,
        kTirPlay = 1,
        kTirRestart = 2,
        kTirWon = 4,
        kTirWonDone = 6,
        kTirLeave = 7,
        kTirGoSign = 9,
        kTirTimeUpSign = 10,
        kTirReadySign = 11,
        kTirTryAgainSign = 12,
    };
    static constexpr int kStateCount = 13;
    // The signs by kind.
    enum ESign { kGo = 0, kTimeUp = 1, kReady = 2, kTryAgain = 3 };
    static constexpr int kTargetCount = 60;
    static constexpr float kAttemptSeconds = 60.0f;
    static constexpr int kWinningScore = 10;

    TTirPuzzle();
    ~TTirPuzzle() override;

    // Starts the 13 ms animation and takes the parent as its backdrop.
    void CInit() override;

    void Draw() override;
    void PostDraw() override;
    bool OnTaskAnimate() override;
    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseUp(TPoint const& point) override;
    bool OnMouseMove(TPoint const& point) override;
    bool OnMouseLeave() override { return true; }

    // The 60 targets of an attempt, the same every time; the last attempt's go first.
    void GenerateLevel();
    void UpdateLevel(float seconds);
    // Every target goes up; true when none is still active (always, as no kind is).
    bool AllGoUp(float seconds);
    // A shot at the field point: its sound and a burst of sparks there.
    void Fire(TVec2 point);
    // One sign state: the sign drops in, hangs its time, rises out; then the state moves on.
    void ProcessTablet(STATES state, STATES next, float seconds);
    void StartClosing() override;
    // Won without the victory sound.
    void Skip() override;

    // What tests and the benchmark look at.
    int GetState() const { return mState; }
    void SetState(int state) { mState = state; }
    float GetStateTimer(int state) const { return mStateTimers[state]; }
    std::list<TFo*> const& GetTargets() const { return mTargets; }
    TDuckTabloid* GetScoreboard() const { return mScoreboard.get(); }
    TDuckTimer* GetTimer() const { return mTimer.get(); }
    TTablet* GetSign(int kind) const { return mSigns[kind].get(); }
    TPrize* GetPrize() const { return mPrize.get(); }
    boost::shared_ptr<TSprite> const& GetTargetsLayer() const { return mTargetsLayer; }
    boost::shared_ptr<TFxSprite> const& GetSparks() const { return mSparks; }
    str const& GetMusicName() const { return mMusicName; }
    float GetMusicVolume() const { return mMusicVolume; }
    bool IsOpen() const { return !mOpening && !mFadingIn && !mClosing && !mClosed; }
    bool IsClosing() const { return mClosing; }
    bool IsClosed() const { return mClosed; }

private:
    // The score reached or the skip: the prize comes down, the puzzle is solved.
    void Win();
    void SetFieldSpecs(float scale, float x, float y);
    void ClearTargets();

    std::unique_ptr<TTablet> mSigns[4];
    str mMusicName;
    float mMusicVolume = 1.0f;
    boost::shared_ptr<TSprite> mTopSprite;
    TDuck_Holder* mHolder = nullptr;
    boost::shared_ptr<TSprite> mBackground;
    TVec2 mFieldOrigin;
    int mState = kTirReadySign;
    float mStateTimers[kStateCount];
    boost::shared_ptr<TSprite> mTargetsLayer;
    bool mOpening = true;
    bool mFadingIn = false;
    bool mClosing = false;
    bool mClosed = false;
    float mFade = 0.0f;
    float mFadeSpeed = 2.0f;
    TImage* mBackdrop = nullptr;
    std::list<TFo*> mTargets;
    std::unique_ptr<TDuckTimer> mTimer;
    std::unique_ptr<TDuckTabloid> mScoreboard;
    boost::shared_ptr<TFxSprite> mSparks;
    std::unique_ptr<TPrize> mPrize;
};
